/*
 * Builds the byte images of the generated EDID test cases: a 128-byte base block, sometimes
 * followed by one 128-byte extension block, each paired with a case name. base lays out a base
 * block from a BaseShape whose defaults make the standard case. Each entry of baseCases takes
 * those defaults through changed and alters one field or descriptor. Extension cases append one
 * block, made by cta, extension or withDisplayIdExtension, to a default base whose extension count
 * is set to 1. Every block and every DisplayID section ends in a checksum byte set by
 * withChecksum, so a byte changed after that call would leave the sum wrong.
 */
#include "GeneratedEdids.h"

#include <array>
#include <numeric>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Descriptor = std::array<std::uint8_t, 18>;

// Size of every EDID block; extension pads each extension block to it.
constexpr std::size_t blockSize = 128;

// Sets the last byte so that all bytes sum to zero modulo 256: the other bytes are summed as int,
// negated and truncated, so a sum of 0x1234 gives 0xCC, and 0x34 + 0xCC = 0x100. The last byte's
// old value is ignored, so callers append a placeholder byte first.
Bytes withChecksum(Bytes bytes)
{
    bytes.back() = static_cast<std::uint8_t>(-std::accumulate(bytes.begin(), bytes.end() - 1, 0));
    return bytes;
}

// Appends second to a copy of first, keeping the order; it joins both byte vectors and lists of
// cases.
template <class Item>
std::vector<Item> joined(std::vector<Item> first, const std::vector<Item>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Fields of a detailed timing in the units the descriptor stores: the clock in 10 kHz steps,
// widths in pixels and lines in lines. Only 12 bits of the widths, lines and blankings reach the
// descriptor, so they must stay below 4096, and the clock must stay below 65536.
struct TimingShape {
    int clock10kHz;
    int width;
    int horizontalBlanking;
    int lines;
    int verticalBlanking;
    bool interlaced = false;
};

// Builds an 18-byte detailed timing descriptor: the clock little-endian in bytes 0 and 1, then,
// for each axis, the low 8 bits of active and blanking and one byte holding both upper nibbles.
// For the standard shape, 14850 (0x3A02) gives 0x02, 0x3A, and width 1920 (0x780) with blanking
// 280 (0x118) gives 0x80, 0x18, 0x71. The last byte is 0x9E or 0x1E, which differ only in the top
// bit that interlaced sets.
Descriptor timing(const TimingShape& shape)
{
    const auto low = [](int value) { return static_cast<std::uint8_t>(value & 0xFF); };
    const auto high = [](int first, int second) {
        // Bits 8 to 11 of first go to the upper nibble and those of second to the lower nibble, so
        // 3840 (0xF00) with 160 (0xA0) gives 0xF0.
        return static_cast<std::uint8_t>((first >> 8) << 4 | (second >> 8));
    };
    // Sync 88/44 and 4/5, image 598 x 336 mm, digital separate sync.
    return {low(shape.clock10kHz),
            static_cast<std::uint8_t>(shape.clock10kHz >> 8),
            low(shape.width),
            low(shape.horizontalBlanking),
            high(shape.width, shape.horizontalBlanking),
            low(shape.lines),
            low(shape.verticalBlanking),
            high(shape.lines, shape.verticalBlanking),
            88,
            44,
            0x45,
            0x00,
            0x56,
            0x50,
            0x21,
            0x00,
            0x00,
            static_cast<std::uint8_t>(shape.interlaced ? 0x9E : 0x1E)};
}

// Builds a text descriptor: three zero bytes, the tag, a zero, then 13 text bytes from offset 5.
// The value must have at most 13 characters. "OSKAL GEN" fills bytes 5 to 13, gets 0x0A at byte 14
// and spaces at bytes 15 to 17, while a 13-character value fills the field and gets no 0x0A.
Descriptor text(std::uint8_t tag, const std::string& value)
{
    Descriptor descriptor{0, 0, 0, tag, 0};
    std::fill(descriptor.begin() + 5, descriptor.end(), ' ');
    std::copy(value.begin(), value.end(), descriptor.begin() + 5);
    if (value.size() < 13) {
        descriptor[5 + value.size()] = 0x0A;
    }
    return descriptor;
}

// Range limits descriptor with tag 0xFD: flags at byte 4, the vertical and horizontal minimum and
// maximum at bytes 5 to 8 and the clock at byte 9, followed by 0x00, 0x0A and six spaces.
Descriptor rangeLimits(std::uint8_t flags, std::uint8_t minV, std::uint8_t maxV, std::uint8_t minH, std::uint8_t maxH,
                       std::uint8_t clock10MHz)
{
    return {0, 0, 0, 0xFD, flags, minV, maxV, minH, maxH, clock10MHz, 0x00, 0x0A, ' ', ' ', ' ', ' ', ' ', ' '};
}

// CVT support: version 1.1, the clock 3 quarter MHz below the coarse one,
// 3072 pixels a line, the usual aspect ratios and blankings.
Descriptor cvtRangeLimits()
{
    // Bytes 0 to 9 equal those of rangeLimits(0x00, 48, 120, 30, 160, 60); only the tail from byte
    // 10 on differs.
    return {0, 0, 0, 0xFD, 0x00, 48, 120, 30, 160, 60, 0x04, 0x11, 0x0D, 0x80, 0x1E, 0x18, 0x00, 0x3C};
}

// Tag 0x10 with every other byte zero; a case puts it in a slot to leave that descriptor out.
const Descriptor dummy{0, 0, 0, 0x10, 0};
// 148.5 MHz over 2200 total pixels by 1125 total lines comes to 60 Hz; cta appends this same
// descriptor.
const Descriptor standardTiming = timing({14850, 1920, 280, 1080, 45});
const Descriptor standardRanges = rangeLimits(0x00, 56, 76, 30, 83, 17);
// Nine characters long, so text ends the name with 0x0A.
const Descriptor name = text(0xFC, "OSKAL GEN");
const Descriptor serial = text(0xFF, "GEN-0042");

// The fields the base cases vary, defaulting to the standard case. descriptors fill the four
// 18-byte slots in order, and extensions is the count written at byte 126.
struct BaseShape {
    std::uint8_t revision = 4;
    std::uint8_t input = 0xA5;
    std::uint8_t widthCm = 60;
    std::uint8_t heightCm = 34;
    std::uint8_t week = 12;
    std::uint8_t year = 34;
    std::uint32_t serialNumber = 0x01020304;
    std::array<Descriptor, 4> descriptors{standardTiming, standardRanges, name, serial};
    std::uint8_t extensions = 0;
};

// Lays out the 128 bytes in order: 8 header bytes, 4 bytes of manufacturer and product code, the
// serial number, 22 bytes from week through the fixed bytes, 16 bytes of standard timings, 72
// bytes of descriptors, then the extension count and the checksum: 12 + 4 + 22 + 16 + 72 + 2 =
// 128.
Bytes base(const BaseShape& shape)
{
    // Manufacturer GEN, product code 0x5A17.
    Bytes bytes = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x1C, 0xAE, 0x17, 0x5A};
    for (int shift = 0; shift < 32; shift += 8) {
        // Little-endian, so 0x01020304 is stored as 04 03 02 01.
        bytes.push_back(static_cast<std::uint8_t>(shape.serialNumber >> shift));
    }
    const Bytes rest = {shape.week, shape.year, 0x01, shape.revision, shape.input, shape.widthCm, shape.heightCm, 0x78,
                        0x3A,       0xEE,       0x95, 0xA3,           0x54,        0x4C,          0x99,           0x26,
                        0x0F,       0x50,       0x54, 0x21,           0x08,        0x00};
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    // Eight standard timing slots, each 0x01 0x01, the value EDID gives an unused slot.
    for (int i = 0; i < 8; ++i) {
        bytes.insert(bytes.end(), {0x01, 0x01});
    }
    for (const Descriptor& descriptor : shape.descriptors) {
        bytes.insert(bytes.end(), descriptor.begin(), descriptor.end());
    }
    // The extension count, then a zero placeholder that the checksum overwrites.
    bytes.insert(bytes.end(), {shape.extensions, 0x00});
    return withChecksum(bytes);
}

// Pads content with zeros to 128 bytes and sets the checksum in the last byte. content must be at
// most 127 bytes long, since resize drops anything past 128 and byte 127 is overwritten.
Bytes extension(Bytes content)
{
    content.resize(blockSize, 0x00);
    return withChecksum(content);
}

// The default base with an extension count of 1, followed by block; that makes 256 bytes when
// block is a finished extension block.
Bytes withExtension(const Bytes& block)
{
    BaseShape shape;
    shape.extensions = 1;
    return joined(base(shape), block);
}

// Builds a CTA-861 extension block: a 4-byte header, the data blocks back to back, then
// standardTiming. Byte 2 is 4 plus the size of the data blocks, the offset where the detailed
// timing starts: 4 with no blocks, and 38 for the 34 bytes of CtaRevision3DataBlocks. The data
// blocks may total at most 105 bytes, so that 4 + blocks + 18 stays within 127.
Bytes cta(std::uint8_t revision, const std::vector<Bytes>& dataBlocks)
{
    Bytes collection;
    for (const Bytes& block : dataBlocks) {
        collection.insert(collection.end(), block.begin(), block.end());
    }
    Bytes block = {0x02, revision, static_cast<std::uint8_t>(4 + collection.size()), 0x70};
    block.insert(block.end(), collection.begin(), collection.end());
    // A detailed timing after the collection, as a television would carry.
    block.insert(block.end(), standardTiming.begin(), standardTiming.end());
    return extension(block);
}

// Section: version, bytes of data blocks, product type, extension count,
// the blocks, padding to the given payload size, checksum.
Bytes displayIdSection(std::uint8_t version, std::uint8_t productType, const std::vector<Bytes>& dataBlocks,
                       std::size_t payload = 0)
{
    Bytes blocks;
    for (const Bytes& block : dataBlocks) {
        blocks.insert(blocks.end(), block.begin(), block.end());
    }
    // Zero padding raises the blocks to payload when payload is larger; a smaller payload, such as
    // the default 0, changes nothing. DisplayId12Padded pads 6 bytes to 40, so byte 1 is 40 and
    // the section is 4 + 40 + 1 = 45 bytes.
    blocks.resize(std::max(payload, blocks.size()), 0x00);
    Bytes section = {version, static_cast<std::uint8_t>(blocks.size()), productType, 0x00};
    section.insert(section.end(), blocks.begin(), blocks.end());
    // Placeholder for the section checksum, which makes the section alone sum to zero.
    section.push_back(0x00);
    return withChecksum(section);
}

GeneratedEdid baseCase(const std::string& caseName, const BaseShape& shape)
{
    return {caseName, base(shape)};
}

// Returns the default shape after change has edited it, so each case states only what differs from
// the standard case.
template <class Change>
BaseShape changed(Change change)
{
    BaseShape shape;
    change(shape);
    return shape;
}

// Cases made of the base block alone, each with an extension count of zero.
std::vector<GeneratedEdid> baseCases()
{
    return {
        baseCase("Digital14DisplayPort8Bits", {}),
        baseCase("Digital14Hdmi10Bits", changed([](BaseShape& s) { s.input = 0xB2; })),
        baseCase("Digital14Dvi16Bits", changed([](BaseShape& s) { s.input = 0xE1; })),
        baseCase("Digital14Undefined", changed([](BaseShape& s) { s.input = 0x80; })),
        baseCase("Digital13", changed([](BaseShape& s) {
                     s.revision = 3;
                     s.input = 0x81;
                 })),
        baseCase("Analog13", changed([](BaseShape& s) {
                     s.revision = 3;
                     s.input = 0x0E;
                 })),
        baseCase("Analog14", changed([](BaseShape& s) { s.input = 0x0E; })),
        baseCase("ZeroSize14", changed([](BaseShape& s) { s.widthCm = s.heightCm = 0; })),
        baseCase("ZeroSize13", changed([](BaseShape& s) {
                     s.revision = 3;
                     s.widthCm = s.heightCm = 0;
                 })),
        baseCase("AspectRatioLandscape", changed([](BaseShape& s) { s.heightCm = 0; })),
        baseCase("AspectRatioPortrait", changed([](BaseShape& s) { s.widthCm = 0; })),
        baseCase("ModelYear", changed([](BaseShape& s) { s.week = 0xFF; })),
        baseCase("YearWithoutWeek", changed([](BaseShape& s) { s.week = 0; })),
        baseCase("NoSerialNumber", changed([](BaseShape& s) { s.serialNumber = 0; })),
        baseCase("LargeSerialNumber", changed([](BaseShape& s) { s.serialNumber = 0xFEDCBA98; })),
        baseCase("Interlaced", changed([](BaseShape& s) {
                     // 540 active lines, with the interlaced bit set in the descriptor's last
                     // byte.
                     s.descriptors[0] = timing({7425, 1920, 280, 540, 22, true});
                 })),
        baseCase("InterlacedPal", changed([](BaseShape& s) {
                     s.descriptors[0] = timing({7425, 1920, 720, 540, 22, true});
                 })),
        baseCase("RefreshWithFraction", changed([](BaseShape& s) {
                     // 85.5 MHz over 1792 total pixels by 798 total lines gives about 59.79 Hz, a
                     // refresh rate with a fraction.
                     s.descriptors[0] = timing({8550, 1366, 426, 768, 30});
                 })),
        baseCase("TimingWithHighBits", changed([](BaseShape& s) {
                     // Width 3840 and 2160 lines need the upper nibbles, giving 0xF0 and 0x80, and
                     // the clock 53325 is stored as 0x4D, 0xD0.
                     s.descriptors[0] = timing({53325, 3840, 160, 2160, 62});
                 })),
        baseCase("NoTimingNameFirst", changed([](BaseShape& s) {
                     // No slot holds a detailed timing, and the name comes first.
                     s.descriptors = {name, standardRanges, serial, dummy};
                 })),
        baseCase("TimingInSecondPlace", changed([](BaseShape& s) {
                     s.descriptors = {name, standardTiming, dummy, dummy};
                 })),
        baseCase("NoName", changed([](BaseShape& s) { s.descriptors[2] = dummy; })),
        baseCase("NoSerialText", changed([](BaseShape& s) { s.descriptors[3] = dummy; })),
        baseCase("NoRangeLimits", changed([](BaseShape& s) { s.descriptors[1] = dummy; })),
        baseCase("OnlyTiming", changed([](BaseShape& s) {
                     s.descriptors = {standardTiming, dummy, dummy, dummy};
                 })),
        baseCase("DescriptorsReordered", changed([](BaseShape& s) {
                     s.descriptors = {standardTiming, serial, name, standardRanges};
                 })),
        baseCase("NameFillsDescriptor", changed([](BaseShape& s) { s.descriptors[2] = text(0xFC, "OSKAL GEN 13C"); })),
        baseCase("RangeMaxOffsets",
                 changed([](BaseShape& s) { s.descriptors[1] = rangeLimits(0x0A, 56, 90, 30, 40, 60); })),
        baseCase("RangeAllOffsets",
                 changed([](BaseShape& s) { s.descriptors[1] = rangeLimits(0x0F, 10, 90, 5, 40, 60); })),
        baseCase("RangeCvtClock", changed([](BaseShape& s) { s.descriptors[1] = cvtRangeLimits(); })),
    };
}

// Cases with one extension block after a default base. The blocks built with extension alone carry
// only a tag byte and one or two more bytes before the zero padding, so mainly the tag tells them
// apart.
std::vector<GeneratedEdid> extensionCases()
{
    return {
        {"CtaRevision3DataBlocks",
         withExtension(cta(3,
                           {{0x42, 0x10, 0x04},
                            {0x23, 0x09, 0x07, 0x07},
                            {0x65, 0x03, 0x0C, 0x00, 0x10, 0x00},
                            {0x83, 0x01, 0x00, 0x00},
                            {0xE2, 0x00, 0x0F},
                            {0xE3, 0x05, 0xC0, 0x00},
                            {0xE3, 0x06, 0x05, 0x01},
                            {0xE2, 0x0E, 0x10},
                            {0xE2, 0x30, 0x00}}))},
        {"CtaRevision3NoDataBlocks", withExtension(cta(3, {}))},
        {"CtaRevision2", withExtension(cta(2, {{0x42, 0x10, 0x04}}))},
        {"CtaRevision1", withExtension(extension({0x02, 0x01, 0x00, 0x00}))},
        {"DisplayId12",
         GeneratedEdid::withDisplayIdExtension(
             displayIdSection(0x12, 0x03,
                              {{0x00, 0x00, 0x0C, 'X', 'Y', 'Z', 0xEF, 0xBE, 0x01, 0x00, 0x00, 0x00, 0x01, 0x20, 0x00},
                               {0x03, 0x00, 0x14, 0x8A, 0x39, 0x01, 0x80, 0x07, 0x18, 0x01, 0x58, 0x00,
                                0x2C, 0x00, 0x38, 0x04, 0x2D, 0x00, 0x04, 0x00, 0x05, 0x00, 0x00}}))},
        {"DisplayIdBlockPastSection",
         GeneratedEdid::withDisplayIdExtension(
             displayIdSection(0x12, 0x03, {{0x7F, 0x00, 0x03, 1, 2, 3}, {0x03, 0x00, 0x14}}))},
        {"DisplayId12Padded",
         GeneratedEdid::withDisplayIdExtension(displayIdSection(0x12, 0x03, {{0x7F, 0x00, 0x03, 1, 2, 3}}, 40))},
        {"DisplayId20",
         GeneratedEdid::withDisplayIdExtension(
             displayIdSection(0x20, 0x01, {{0x22, 0x00, 0x00}, {0x7E, 0x00, 0x03, 0x01, 0x02, 0x03}}))},
        {"VideoTimingBlock", withExtension(extension({0x10, 0x01}))},
        {"DisplayInformation", withExtension(extension({0x40, 0x01}))},
        {"LocalizedString", withExtension(extension({0x50, 0x01}))},
        {"BlockMap", withExtension(extension({0xF0, 0x02}))},
        {"VendorSpecific", withExtension(extension({0xFF, 0x12, 0x34}))},
        {"UnknownTag", withExtension(extension({0x33, 0x01}))},
    };
}

} // namespace

// Puts the tag byte 0x70 in front of the section and pads the result to one extension block. The
// section already sums to zero, so the block's checksum only has to cancel 0x70 and comes to 0x90.
std::vector<std::uint8_t> GeneratedEdid::withDisplayIdExtension(const std::vector<std::uint8_t>& section)
{
    return withExtension(extension(joined(Bytes{0x70}, section)));
}

std::vector<GeneratedEdid> GeneratedEdid::all()
{
    // Base cases first, then extension cases, each in the order listed.
    return joined(baseCases(), extensionCases());
}
