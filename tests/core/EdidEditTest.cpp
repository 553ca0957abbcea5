// The editing units of the data library on the EDID blobs of tests/data:
// each writes what it is asked, fixes the checksums of the blocks it
// changed, and refuses without touching the data what it cannot do.

#include "DataTestSupport.h"

#include "data/edid/CvtTiming.h"
#include "data/edid/DetailedTiming.h"
#include "data/edid/EdidBaseSummary.h"
#include "data/edid/EdidDescriptorText.h"
#include "data/edid/EdidSerialNumber.h"
#include "data/edid/ExtensionBlockSummary.h"
#include "data/edits/EdidExtensionDrop.h"
#include "data/edits/EdidModeEdit.h"
#include "data/edits/EdidProductIdEdit.h"
#include "data/edits/EdidRangeLimitsEdit.h"
#include "data/edits/EdidRgbOnly.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace DataTestSupport;

namespace {

// Descriptors of edid-no-ext-valid.bin: timing, range limits, name, serial text.
constexpr std::size_t rangeDescriptor = 72;
// The base block's descriptors lie 18 bytes apart after the first one at byte 54, which holds the
// preferred timing: 72 + 18 = 90 and 90 + 18 = 108.
constexpr std::size_t nameDescriptor = 90;
constexpr std::size_t serialDescriptor = 108;
// Byte 3 is the descriptor tag; tag 0x10 with every other byte zero is the form these tests write
// to free a descriptor so that an edit can take it over.
const Bytes unusedDescriptor = {0, 0, 0, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Each call loads a fresh copy, so a test can edit one result and compare it with another, as the
// dropAll check does.
DisplayData edid()
{
    return blobData("edid-no-ext-valid.bin");
}

// The blob's CTA-861 block with the offset of its timings where its data
// blocks end (the blob gives 15 where they end at 17).
DisplayData withExtension()
{
    DisplayData data = blobData("edid-1ext-valid.bin");
    // Byte 2 of a CTA-861 block gives where its detailed timings begin, counted from the block's
    // own start, so the first timing sits at byte 128 + 17 of the blob.
    data.bytes[128 + 2] = 17;
    // The changed byte leaves the extension's checksum wrong, so the checksums are recomputed
    // before any test uses the blob.
    data.fixEdidChecksums();
    return data;
}

// Takes the data by value, overwrites the 18 bytes at descriptor with the unused form, then
// recomputes the checksums so the result reads as sound.
DisplayData freed(DisplayData data, std::size_t descriptor)
{
    data = DisplayData(with(data.bytes, descriptor, unusedDescriptor));
    data.fixEdidChecksums();
    return data;
}

EdidBaseSummary summary(const DisplayData& data)
{
    return *EdidBaseSummary::decode(data);
}

// The edit raises the message and leaves the data as they were.
void expectRefused(DisplayData data, const std::function<void(DisplayData&)>& edit, const std::wstring& message)
{
    // data is the helper's own copy, handed to the edit by reference, so comparing it with before
    // shows whether the edit wrote anything before it refused.
    const Bytes before = data.bytes;
    // Refusals arrive as thrown wide C strings; an exception of another type passes out of the
    // helper and fails the test there.
    try {
        edit(data);
        ADD_FAILURE() << "no refusal";
    } catch (const wchar_t* raised) {
        EXPECT_EQ(std::wstring(raised), message);
    }
    EXPECT_EQ(data.bytes, before);
}

TEST(EdidSerialNumberTest, WritesLittleEndianAndFixesTheChecksum)
{
    DisplayData data = edid();
    // Bytes 12 to 15 hold the serial number, lowest byte first: 0x12345678 becomes 78 56 34 12.
    EdidSerialNumber::write(data, 0x12345678);
    EXPECT_EQ(Bytes(data.bytes.begin() + 12, data.bytes.begin() + 16), (Bytes{0x78, 0x56, 0x34, 0x12}));
    EXPECT_EQ(EdidSerialNumber::read(data), 0x12345678u);
    EXPECT_TRUE(data.edidChecksumValid());
    // A serial number of zero decodes as none rather than as the number 0.
    EdidSerialNumber::write(data, 0);
    EXPECT_EQ(summary(data).serialNumber, std::nullopt);
}

TEST(EdidDescriptorTextTest, ReplacesTheNameEndingItWithLineFeedAndSpaces)
{
    DisplayData data = edid();
    EdidDescriptorText::write(data, 0xFC, "LEFT");
    // Bytes 0 to 4 keep the header, with tag 0xFC at byte 3. The text takes bytes 5 to 17, so LEFT
    // fills 5 to 8, the line feed byte 9 and eight spaces bytes 10 to 17.
    EXPECT_EQ(Bytes(data.bytes.begin() + nameDescriptor, data.bytes.begin() + nameDescriptor + 18),
              (Bytes{0, 0, 0, 0xFC, 0, 'L', 'E', 'F', 'T', 0x0A, ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '}));
    EXPECT_TRUE(data.edidChecksumValid());
}

TEST(EdidDescriptorTextTest, ThirteenCharactersFillTheTextWithoutLineFeed)
{
    DisplayData data = edid();
    // Thirteen characters take all of bytes 5 to 17, leaving no byte for a line feed; tag 0xFF
    // writes into the serial text descriptor already at 108.
    EdidDescriptorText::write(data, 0xFF, "ABCDEFGHIJK 3");
    EXPECT_EQ(summary(data).serialText, "ABCDEFGHIJK 3");
    EXPECT_EQ(data.bytes[serialDescriptor + 17], '3');
}

TEST(EdidDescriptorTextTest, TakesOverAnUnusedDescriptorWhenThereIsNone)
{
    // Freeing the name descriptor leaves the slot at 90 as the base block's only unused
    // descriptor, so that is where the new name must land.
    DisplayData data = freed(edid(), nameDescriptor);
    ASSERT_EQ(summary(data).monitorName, std::nullopt);
    EdidDescriptorText::write(data, 0xFC, "NEW NAME");
    EXPECT_EQ(summary(data).monitorName, "NEW NAME");
    EXPECT_EQ(data.bytes[nameDescriptor + 3], 0xFC);
    EXPECT_TRUE(data.edidChecksumValid());
}

TEST(EdidDescriptorTextTest, RefusesWhatDoesNotFit)
{
    const auto name = [](const std::string& text) {
        return [text](DisplayData& data) { EdidDescriptorText::write(data, 0xFC, text); };
    };
    expectRefused(edid(), name("FOURTEEN CHARS"), L"The text is longer than the 13 characters a descriptor holds.");
    // A tab is ASCII but not printable; the next case is a byte above 0x7F, which is not ASCII at
    // all.
    expectRefused(edid(), name("TAB\tHERE"), L"The text holds a character that is not printable ASCII.");
    expectRefused(edid(), name("\xE4"), L"The text holds a character that is not printable ASCII.");
    DisplayData full = freed(edid(), nameDescriptor);
    // Tag 0xFE makes the freed slot another text descriptor, so the block has neither a name
    // descriptor to rewrite nor an unused one to take.
    full.bytes[nameDescriptor + 3] = 0xFE;
    full.fixEdidChecksums();
    expectRefused(full, name("X"), L"No unused descriptor is left in the base block.");
}

TEST(EdidProductIdEditTest, WritesLettersAndCodeInEitherCase)
{
    DisplayData data = edid();
    EdidProductIdEdit::write(data, "abc12ef");
    std::string id;
    ASSERT_TRUE(data.productId(id));
    EXPECT_EQ(id, "ABC12EF");
    EXPECT_TRUE(data.edidChecksumValid());
    // AB1234 has two letters, ABC123 three digits, A1C1234 a digit among the letters, ABC123G a
    // non-hexadecimal digit, ABC12345 one digit too many and the empty string nothing; each must
    // leave the blob as it was.
    for (const std::string bad : {"AB1234", "ABC123", "A1C1234", "ABC123G", "ABC12345", ""}) {
        SCOPED_TRACE(bad);
        expectRefused(
            edid(), [bad](DisplayData& d) { EdidProductIdEdit::write(d, bad); },
            L"A product ID is three letters and four hexadecimal digits, e.g. ABC1234.");
    }
}

// limits is what the edit is asked, flags the expected byte 4 of the descriptor, rates its bytes 5
// to 9, and decoded what the summary then reads, with the clock in kHz.
struct RangeCase {
    std::string name;
    EdidRangeLimitsEdit::Limits limits;
    std::uint8_t flags;
    Bytes rates;
    EdidBaseSummary::RangeLimits decoded;
};

TEST(EdidRangeLimitsEditTest, UsesTheOffsetFlagsOfVersion14WhereNeeded)
{
    // Rates above 255 are stored less 255 with an offset flag: 360 gives 105 and flag 0x02; 300
    // and 500 give 45, 245 and 0x03; 256 and 510 give 1, 255 and 0x0C. The clock is stored in 10
    // MHz steps rounded up, so 595 becomes 60. An empty clock keeps the blob's own value, stored
    // as 17.
    const std::vector<RangeCase> cases = {
        {"NoOffsets", {48, 144, 30, 160, 600}, 0x00, {48, 144, 30, 160, 60}, {48, 144, 30, 160, 600000}},
        {"MaxVerticalOffset", {48, 360, 30, 160, {}}, 0x02, {48, 105, 30, 160, 17}, {48, 360, 30, 160, 170000}},
        {"BothVerticalOffsets", {300, 500, 30, 160, {}}, 0x03, {45, 245, 30, 160, 17}, {300, 500, 30, 160, 170000}},
        {"HorizontalOffsets", {1, 255, 256, 510, 2550}, 0x0C, {1, 255, 1, 255, 255}, {1, 255, 256, 510, 2550000}},
        {"ClockRoundsUp", {56, 76, 30, 83, 595}, 0x00, {56, 76, 30, 83, 60}, {56, 76, 30, 83, 600000}},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        DisplayData data = edid();
        EdidRangeLimitsEdit::write(data, c.limits, EdidRangeLimitsEdit::ModeCheck::skip);
        EXPECT_EQ(data.bytes[rangeDescriptor + 4], c.flags);
        // Bytes 5 to 9 are the minimum and maximum vertical rate, the minimum and maximum
        // horizontal rate, and the clock in 10 MHz steps.
        EXPECT_EQ(Bytes(data.bytes.begin() + rangeDescriptor + 5, data.bytes.begin() + rangeDescriptor + 10), c.rates);
        EXPECT_EQ(summary(data).rangeLimits, c.decoded);
        EXPECT_TRUE(data.edidChecksumValid());
    }
}

TEST(EdidRangeLimitsEditTest, CreatesTheDescriptorInAnUnusedOne)
{
    DisplayData data = freed(edid(), rangeDescriptor);
    // A clock must be given here, since the freed descriptor has none to keep; 700 MHz is stored
    // as 70 and reads back as 700000 kHz.
    EdidRangeLimitsEdit::write(data, {40, 144, 30, 200, 700}, EdidRangeLimitsEdit::ModeCheck::skip);
    EXPECT_EQ(summary(data).rangeLimits, (EdidBaseSummary::RangeLimits{40, 144, 30, 200, 700000}));
    // Limits alone, then the padding of an unused descriptor body.
    EXPECT_EQ(Bytes(data.bytes.begin() + rangeDescriptor + 10, data.bytes.begin() + rangeDescriptor + 18),
              (Bytes{0x01, 0x0A, ' ', ' ', ' ', ' ', ' ', ' '}));
}

TEST(EdidRangeLimitsEditTest, CvtDescriptorGetsTheClockToTheMegahertz)
{
    // Bytes 10 to 12 of the descriptor are set before the edit: byte 10 to 0x04, byte 11 to 0x11
    // and byte 12 cleared.
    DisplayData data = DisplayData(with(edid().bytes, rangeDescriptor + 10, {0x04, 0x11, 0x00}));
    EdidRangeLimitsEdit::write(data, {48, 144, 30, 160, 595}, EdidRangeLimitsEdit::ModeCheck::skip);
    // The 10 MHz byte still rounds up: 595 MHz is stored as 60.
    EXPECT_EQ(data.bytes[rangeDescriptor + 9], 60);
    // The upper six bits of byte 12 take back what the rounding added: 600 − 595 = 5 MHz, or 20
    // quarter MHz, so the summary reads 595000 kHz exactly.
    EXPECT_EQ(data.bytes[rangeDescriptor + 12] >> 2, 20) << "5 MHz in quarter MHz steps";
    EXPECT_EQ(summary(data).rangeLimits->maxPixelClockKHz, 595000);
}

TEST(EdidRangeLimitsEditTest, RefusesValuesOutOfRange)
{
    const auto range = [](EdidRangeLimitsEdit::Limits limits) {
        return [limits](DisplayData& data) {
            EdidRangeLimitsEdit::write(data, limits, EdidRangeLimitsEdit::ModeCheck::skip);
        };
    };
    const std::wstring limits14 = L"Range limits go from 1 to 510, the lower one first.";
    expectRefused(edid(), range({0, 60, 30, 80, {}}), limits14);
    expectRefused(edid(), range({61, 60, 30, 80, {}}), limits14);
    expectRefused(edid(), range({50, 511, 30, 80, {}}), limits14);
    expectRefused(edid(), range({50, 60, 30, 80, 2551}), L"The maximum pixel clock goes from 1 to 2550 MHz.");
    // Byte 19 is the EDID revision. Setting it to 3 makes the blob version 1.3, which has no
    // offset flags, so 256 can no longer be stored.
    DisplayData version13 = DisplayData(with(edid().bytes, 19, {3}));
    version13.fixEdidChecksums();
    expectRefused(version13, range({50, 256, 30, 80, {}}),
                  L"Range limits go from 1 to 255, the lower one first; EDID 1.4 allows up to 510.");
    // With the range descriptor freed there is no clock to keep, so limits given without one are
    // refused.
    expectRefused(freed(edid(), rangeDescriptor), range({50, 60, 30, 80, {}}),
                  L"The EDID has no range limits yet: give the maximum pixel clock too.");
}

// Three extension blocks after a block map that lists the two after it.
DisplayData withBlockMap()
{
    DisplayData data = withExtension();
    Bytes map(128, 0);
    // Tag 0xF0 marks a block map. Its byte n gives the tag of block n + 1, here 0x02, the CTA-861
    // tag, for blocks 2 and 3.
    map[0] = 0xF0;
    map[1] = 0x02;
    map[2] = 0x02;
    Bytes bytes(data.bytes.begin(), data.bytes.begin() + 128);
    bytes.insert(bytes.end(), map.begin(), map.end());
    for (int i = 0; i < 2; ++i) {
        bytes.insert(bytes.end(), data.bytes.begin() + 128, data.bytes.end());
    }
    // Byte 126 of the base block counts the extension blocks: the map and both CTA copies make 3.
    bytes[126] = 3;
    DisplayData result(bytes);
    result.fixEdidChecksums();
    return result;
}

TEST(EdidExtensionDropTest, RemovesABlockAndUpdatesCountAndBlockMap)
{
    DisplayData data = withBlockMap();
    // Flipping a bit in block 3 makes the two CTA copies differ, so the test can tell which one
    // survived.
    data.bytes[3 * 128 + 5] ^= 0x01;
    data.fixEdidChecksums();
    const Bytes third(data.bytes.begin() + 3 * 128, data.bytes.end());
    // Dropping block 2 moves block 3 down into its place and leaves 3 × 128 bytes.
    EdidExtensionDrop::drop(data, 2);
    ASSERT_EQ(data.size(), 3 * 128);
    EXPECT_EQ(data.bytes[126], 2);
    EXPECT_EQ(Bytes(data.bytes.begin() + 2 * 128, data.bytes.end()), third);
    // The map's first entry now names the moved block; its second entry, for a block that no
    // longer exists, is cleared.
    EXPECT_EQ(data.bytes[128 + 1], 0x02);
    EXPECT_EQ(data.bytes[128 + 2], 0x00);
    EXPECT_TRUE(data.edidChecksumValid());
}

TEST(EdidExtensionDropTest, ABlockPastTheBlockMapsEntriesLeavesThemAlone)
{
    // 129 extension blocks: the map names blocks 2 to 127, one of them past it.
    DisplayData data = withBlockMap();
    Bytes bytes(data.bytes.begin(), data.bytes.begin() + 2 * 128);
    // Map bytes 1 to 126, stopping short of the checksum in byte 127, all name CTA blocks, which
    // covers blocks 2 to 127.
    std::fill(bytes.begin() + 128 + 1, bytes.begin() + 2 * 128 - 1, std::uint8_t{0x02});
    for (int block = 2; block <= 129; ++block) {
        bytes.insert(bytes.end(), data.bytes.begin() + 2 * 128, data.bytes.begin() + 3 * 128);
    }
    bytes[126] = 129;
    data = DisplayData(bytes);
    data.fixEdidChecksums();
    const Bytes map(data.bytes.begin() + 128, data.bytes.begin() + 2 * 128);
    // Blocks 129 and 128 both lie past the map's last entry, so dropping them must leave the map's
    // bytes as they were.
    for (const std::int32_t block : {129, 128}) {
        SCOPED_TRACE(block);
        EdidExtensionDrop::drop(data, block);
        EXPECT_EQ(Bytes(data.bytes.begin() + 128, data.bytes.begin() + 2 * 128), map);
    }
    EXPECT_EQ(data.bytes[126], 127);
    EXPECT_TRUE(data.edidChecksumValid());
}

TEST(EdidExtensionDropTest, DropsAllOrRefusesABlockNotHeld)
{
    DisplayData data = withExtension();
    expectRefused(
        data, [](DisplayData& d) { EdidExtensionDrop::drop(d, 2); }, L"There is no such extension block.");
    // Block 0 is the base block, which cannot be dropped as an extension.
    expectRefused(
        data, [](DisplayData& d) { EdidExtensionDrop::drop(d, 0); }, L"There is no such extension block.");
    EdidExtensionDrop::dropAll(data);
    // The two blobs share a base block apart from the extension count and checksum, so dropping
    // every extension must give the single-block blob byte for byte.
    EXPECT_EQ(data.bytes, edid().bytes);
}

struct CvtCase {
    int width;
    int height;
    int refresh;
    CvtTiming::Blanking blanking;
    DetailedTiming expected;
};

// Worked examples of the formulas, normal and reduced blanking.
TEST(CvtTimingTest, GivesThePublishedTimings)
{
    const auto timing = [](std::int32_t clock, int ha, int hb, int hf, int hs, int va, int vb, int vf, int vs,
                           bool hPositive, bool vPositive) {
        DetailedTiming t;
        t.pixelClockKHz = clock;
        t.horizontalActive = ha;
        t.horizontalBlank = hb;
        t.horizontalFrontPorch = hf;
        t.horizontalSync = hs;
        t.verticalActive = va;
        t.verticalBlank = vb;
        t.verticalFrontPorch = vf;
        t.verticalSync = vs;
        t.horizontalSyncPositive = hPositive;
        t.verticalSyncPositive = vPositive;
        return t;
    };
    // Normal blanking gives 1920x1080 656 pixels of blanking, with negative horizontal and
    // positive vertical sync. Reduced blanking cuts the blanking to 160 pixels and swaps the
    // polarities.
    const std::vector<CvtCase> cases = {
        {1920, 1080, 60, CvtTiming::Blanking::normal, timing(173000, 1920, 656, 128, 200, 1080, 40, 3, 5, false, true)},
        {1920, 1080, 60, CvtTiming::Blanking::reduced, timing(138500, 1920, 160, 48, 32, 1080, 31, 3, 5, true, false)},
        {1280, 800, 60, CvtTiming::Blanking::reduced, timing(71000, 1280, 160, 48, 32, 800, 23, 3, 6, true, false)},
    };
    for (const CvtCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(CvtTiming::compute(c.width, c.height, c.refresh, c.blanking), c.expected);
    }
}

// Reduced blanking version 2 has fixed figures: 80 pixels of blanking
// with an 8-pixel front porch and a 32-pixel sync, an 8-line sync, at least
// 460 µs of vertical blanking, and a clock in 1 kHz steps.
TEST(CvtTimingTest, ReducedBlankingV2KeepsItsFixedRules)
{
    struct Mode {
        int width;
        int height;
        int refresh;
    };
    for (const Mode mode : {Mode{1920, 1080, 60}, Mode{2560, 1440, 144}, Mode{3840, 2160, 120}, Mode{1366, 768, 75},
                            Mode{7680, 4320, 60}}) {
        SCOPED_TRACE(std::to_string(mode.width) + "x" + std::to_string(mode.height) + "@"
                     + std::to_string(mode.refresh));
        const DetailedTiming t =
            CvtTiming::compute(mode.width, mode.height, mode.refresh, CvtTiming::Blanking::reducedV2);
        EXPECT_EQ(t.horizontalBlank, 80);
        EXPECT_EQ(t.horizontalFrontPorch, 8);
        EXPECT_EQ(t.horizontalSync, 32);
        EXPECT_EQ(t.verticalSync, 8);
        EXPECT_EQ(t.verticalBlank - t.verticalFrontPorch - t.verticalSync, 6) << "back porch";
        // Microseconds per line are the pixels per line over the clock in kHz, times 1000. For
        // instance, 2000 pixels at 120000 kHz give 16.67 µs per line, so 28 lines cover 460 µs
        // while 27 lines give only 450.
        const double lineUs = 1000.0 * (t.horizontalActive + t.horizontalBlank) / t.pixelClockKHz;
        EXPECT_GE(t.verticalBlank * lineUs, 460.0);
        EXPECT_LT((t.verticalBlank - 1) * lineUs, 460.0 + lineUs) << "no more lines than needed";
        // The clock is the largest whole kHz that does not exceed the rate asked.
        const std::int64_t total = std::int64_t{t.horizontalActive + 80} * (t.verticalActive + t.verticalBlank);
        // Together with the next check, this pins the clock to the floor of the frame size times
        // the refresh rate over 1000.
        EXPECT_LE(std::int64_t{t.pixelClockKHz} * 1000, total * mode.refresh);
        EXPECT_GT(std::int64_t{t.pixelClockKHz + 1} * 1000, total * mode.refresh);
    }
}

TEST(DetailedTimingTest, EncodesWhatItDecodesAndRefusesWhatDoesNotFit)
{
    const DisplayData data = edid();
    // Byte 54 holds the first detailed timing; in this blob it runs at 148.5 MHz and 60 Hz.
    const DetailedTiming preferred = DetailedTiming::decode(data, 54);
    EXPECT_EQ(preferred.pixelClockKHz, 148500);
    EXPECT_EQ(preferred.refreshHz(), 60);
    DisplayData copy = data;
    // Encoding into the range descriptor's slot of a copy and decoding it back must give the same
    // timing.
    preferred.encode(copy, 72);
    EXPECT_EQ(DetailedTiming::decode(copy, 72), preferred);
    DetailedTiming fast = preferred;
    // The clock field holds 10 kHz steps in 16 bits, at most 65535 × 10 = 655350 kHz, so 655360
    // does not fit.
    fast.pixelClockKHz = 655360;
    expectRefused(
        data, [fast](DisplayData& d) { fast.encode(d, 72); },
        L"The pixel clock does not fit a detailed timing, which holds at most 655.35 MHz.");
    DetailedTiming tall = preferred;
    // The vertical front porch gets six bits, so 64 is one past the largest value it can hold.
    tall.verticalFrontPorch = 64;
    expectRefused(
        data, [tall](DisplayData& d) { tall.encode(d, 72); },
        L"The mode is larger than a detailed timing can describe.");
}

DetailedTiming cvt(int width, int height, int refresh)
{
    return CvtTiming::compute(width, height, refresh, CvtTiming::Blanking::reduced);
}

// A new timing goes right after the base block's timings, the display
// descriptors moving down into the unused one, and the range limits widen
// to take it in.
TEST(EdidModeEditTest, AddsAfterTheBaseTimingsThenToTheCtaBlock)
{
    // Freeing the serial descriptor at 108 gives the base block one unused slot for the first new
    // timing.
    DisplayData data = freed(withExtension(), serialDescriptor);
    EdidModeEdit::add(data, cvt(2560, 1440, 60));
    // The new timing takes slot 72; the range limits move to 90 and the name to 108, taking the
    // freed slot.
    EXPECT_EQ(DetailedTiming::decode(data, rangeDescriptor).horizontalActive, 2560);
    EXPECT_EQ(data.bytes[nameDescriptor + 3], 0xFD);
    EXPECT_EQ(summary(data).monitorName, "OSKAL TEST");
    // The maximum horizontal rate and the clock rise so that the range covers the new mode.
    EXPECT_EQ(summary(data).rangeLimits, (EdidBaseSummary::RangeLimits{56, 76, 30, 89, 250000}));
    // The base block has no unused slot left now, so this mode goes to the CTA block.
    EdidModeEdit::add(data, cvt(1280, 1024, 75));
    // cta is where the CTA block's first detailed timing begins; the new one follows it 18 bytes
    // later.
    const auto cta = 128 + data.bytes[128 + 2];
    EXPECT_EQ(DetailedTiming::decode(data, cta + 18).horizontalActive, 1280);
    EXPECT_TRUE(data.edidChecksumValid());
    const Bytes before = data.bytes;
    EdidModeEdit::add(data, cvt(1280, 1024, 75));
    EXPECT_EQ(data.bytes, before) << "a mode already there";
}

TEST(EdidModeEditTest, RefusesWhenThereIsNoRoom)
{
    expectRefused(
        edid(), [](DisplayData& d) { EdidModeEdit::add(d, cvt(2560, 1440, 60)); },
        L"No room for another detailed timing: the base block has no unused descriptor and no CTA-861 "
        L"block has 18 bytes free.");
}

TEST(EdidModeEditTest, RemovesAModeFromEachPlace)
{
    DisplayData data = withExtension();
    EdidModeEdit::remove(data, {1920, 1080, 60});
    // The base block's only timing stays; the CTA block's goes.
    EXPECT_EQ(DetailedTiming::decode(data, 54).horizontalActive, 1920);
    // A zero byte where the CTA block's timings begin shows that no timing is left there.
    EXPECT_EQ(data.bytes[128 + data.bytes[128 + 2]], 0);
    EXPECT_TRUE(data.edidChecksumValid());
    expectRefused(
        edid(),
        [](DisplayData& d) {
            EdidModeEdit::remove(d, {1920, 1080, 60});
        },
        L"The mode is the base block's only detailed timing, which must stay.");
    expectRefused(
        edid(),
        [](DisplayData& d) {
            EdidModeEdit::remove(d, {1280, 720, 60});
        },
        L"No detailed or standard timing has this mode.");
}

TEST(EdidModeEditTest, RemovesStandardTimingsAndFreesADescriptor)
{
    // Bytes 38 to 53 hold two-byte standard timings. D1 C0 gives (0xD1 + 31) × 8 = 1920 pixels at
    // 16:9 and 60 Hz; 81 80 gives 1280 pixels at 5:4 and 60 Hz. The checksum this breaks is
    // recomputed by freed.
    DisplayData data = DisplayData(with(edid().bytes, 38, {0xD1, 0xC0, 0x81, 0x80}));
    data = freed(data, serialDescriptor);
    EdidModeEdit::add(data, cvt(1920, 1200, 60));
    EdidModeEdit::remove(data, {1920, 1080, 60});
    // The 1920x1080 standard timing becomes 01 01, the unused marker, and the 1280x1024 one stays.
    EXPECT_EQ(Bytes(data.bytes.begin() + 38, data.bytes.begin() + 42), (Bytes{0x01, 0x01, 0x81, 0x80}));
    EXPECT_EQ(DetailedTiming::decode(data, 54).verticalActive, 1200) << "the other timing moved first";
    // The slot the 1920x1200 timing left is marked unused, rather than the descriptors below it
    // moving up.
    EXPECT_EQ(data.bytes[rangeDescriptor + 3], 0x10);
    EXPECT_EQ(summary(data).monitorName, "OSKAL TEST");
    EXPECT_TRUE(data.edidChecksumValid());
}

TEST(EdidModeEditTest, MakesAMatchingTimingThePreferredOne)
{
    DisplayData data = freed(withExtension(), serialDescriptor);
    EdidModeEdit::add(data, cvt(3840, 2160, 30));
    EdidModeEdit::prefer(data, {3840, 2160, 30});
    EXPECT_EQ(summary(data).preferredTiming->width, 3840);
    // The former first timing takes the slot the preferred one left, 72.
    EXPECT_EQ(DetailedTiming::decode(data, rangeDescriptor).horizontalActive, 1920);
    EXPECT_TRUE(data.edidChecksumValid());
    expectRefused(
        data,
        [](DisplayData& d) {
            EdidModeEdit::prefer(d, {800, 600, 60});
        },
        L"No detailed timing has this mode.");
}

TEST(EdidRgbOnlyTest, RemovesYCbCrAndKeepsTheRest)
{
    // A YCbCr 4:2:0 capability map block between the video and audio blocks.
    DisplayData data = withExtension();
    Bytes bytes = data.bytes;
    // A CTA data block: header 0xE2 gives extended tag code 7 and length 2, followed by extended
    // tag 0x0F and one map byte.
    const Bytes map = {0xE2, 0x0F, 0x01};
    bytes.insert(bytes.begin() + 128 + 4, map.begin(), map.end());
    // The three inserted bytes push everything after them down, so three bytes are taken out near
    // the end. This keeps the block at 128 bytes with its checksum last.
    bytes.erase(bytes.begin() + 128 + 124, bytes.begin() + 128 + 127);
    // The timings moved down three bytes with the data blocks, so their offset grows by 3.
    bytes[128 + 2] = static_cast<std::uint8_t>(bytes[128 + 2] + 3);
    data = DisplayData(bytes);
    data.fixEdidChecksums();
    const auto blocksBefore = ExtensionBlockSummary::decode(data, 1)->ctaDataBlocks;
    EdidRgbOnly::apply(data);
    // Bits 3 and 4 of byte 24 give the colour encodings beyond RGB; both must be cleared.
    EXPECT_EQ(data.bytes[24] & 0x18, 0);
    // In byte 3 of the CTA block, bits 4 and 5 announce YCbCr 4:2:2 and 4:4:4, and bit 6 announces
    // basic audio.
    EXPECT_EQ(data.bytes[128 + 3] & 0x30, 0);
    EXPECT_EQ(data.bytes[128 + 3] & 0x40, 0x40) << "basic audio stays";
    const auto blocksAfter = ExtensionBlockSummary::decode(data, 1)->ctaDataBlocks;
    // Exactly one data block goes: the inserted map.
    ASSERT_EQ(blocksAfter.size() + 1, blocksBefore.size());
    EXPECT_EQ(blocksAfter, ExtensionBlockSummary::decode(withExtension(), 1)->ctaDataBlocks);
    // The timings are found again at the offset in byte 2, so that offset followed the removed
    // bytes.
    EXPECT_EQ(DetailedTiming::decode(data, 128 + data.bytes[128 + 2]).horizontalActive, 1920);
    EXPECT_TRUE(data.edidChecksumValid());
    const Bytes done = data.bytes;
    // A second apply, with no YCbCr left to remove, must change nothing.
    EdidRgbOnly::apply(data);
    EXPECT_EQ(data.bytes, done);
}

} // namespace
