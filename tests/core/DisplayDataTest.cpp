/*
 * Tests DisplayData, a block of display bytes that may hold an EDID or a DisplayID structure. Each
 * group is a table of cases run through a parameterised test. The groups cover recognition and
 * expected size, checksums over ranges and over the structure's blocks or sections,
 * extension-block validity, checksum and header repairs, removal of invalid extension blocks, size
 * limits and prefix matching. Cases come from the blobs in tests/data or from helpers here that
 * change a byte and redo the checksums around it. Queries are checked to leave the bytes as they
 * were, and repairs to change only the bytes they own.
 */
#include "DataTestSupport.h"

#include "data/block/DisplayData.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

using namespace DataTestSupport;

namespace {

// The eight-byte header that every EDID starts with. ChangesNoChecksum expects repairHeader to
// write exactly these bytes.
const Bytes edidHeader = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};

// Each change goes through at(), so an offset past the end throws rather than writing outside the
// copy.
Bytes with(Bytes bytes, std::initializer_list<std::pair<std::size_t, std::uint8_t>> changes)
{
    for (const auto& [offset, value] : changes) {
        bytes.at(offset) = value;
    }
    return bytes;
}

// The bytes with one of them inverted: a damage that surely changes it.
Bytes damaged(Bytes bytes, std::size_t offset)
{
    // Applying the XOR twice to the same offset brings the byte back.
    bytes.at(offset) ^= 0xFF;
    return bytes;
}

Bytes concat(Bytes first, const Bytes& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

Bytes cut(const Bytes& bytes, std::size_t size)
{
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
}

// The sum modulo 256 of length bytes from offset: accumulate adds in unsigned int, and the cast
// keeps the low byte. A range checks out when this is 0; for rangeBytes, 01 + 02 + 03 + FA = 0x100
// gives 0.
std::uint8_t sum(const Bytes& bytes, std::size_t offset, std::size_t length)
{
    return static_cast<std::uint8_t>(std::accumulate(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                                                     bytes.begin() + static_cast<std::ptrdiff_t>(offset + length), 0u));
}

// The damaged-header blob with one byte changed and byte 127 redone, so
// that the block would still checksum right with the header put back.
Bytes damagedHeaderWith(std::size_t offset, std::uint8_t value)
{
    Bytes bytes = with(blob("edid-damaged-header.bin"), {{offset, value}});
    // The header's six 0xFF bytes sum to 0xFA modulo 256. The block therefore sums to 0 with the
    // header put back when bytes 8 to 127 sum to 6. Adding 6 minus their present sum to byte 127
    // makes that sum exactly 6, whatever byte was changed.
    bytes[127] = static_cast<std::uint8_t>(bytes[127] + 6 - sum(bytes, 8, 120));
    return bytes;
}

Bytes section(std::uint8_t version, std::uint8_t payloadLength, std::uint8_t extensions, const Bytes& payload)
{
    // Four header bytes (version, payload length, 0x03, extension count), then the payload, then
    // one checksum byte: payloadLength + 5 bytes in all, padded with zeros. The last byte makes
    // the section sum to 0. For section(0x12, 0, 0, {}) the bytes are 12 00 03 00, and 0 − 0x15
    // gives 0xEB.
    Bytes bytes = {version, payloadLength, 0x03, extensions};
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    bytes.resize(payloadLength + 5u, 0x00);
    bytes.back() = static_cast<std::uint8_t>(0 - sum(bytes, 0, bytes.size() - 1));
    return bytes;
}

// A DisplayID structure of two sections: a full first one and a five-byte
// second one.
Bytes twoSections()
{
    // 256 bytes from the blob plus the 5-byte second section make 261, the expected size in the
    // held case.
    return concat(blob("displayid-2sections-256-held.bin"), section(0x12, 0, 0, {}));
}

Bytes edidWithExtensions(std::uint8_t declared, const std::vector<Bytes>& blocks)
{
    // Byte 126 declares the extension count, and byte 127 is redone so the base block stays valid.
    // The blocks are then appended as given, so the declared and held counts may differ.
    Bytes bytes = with(blob("edid-no-ext-valid.bin"), {{126, declared}});
    bytes[127] = static_cast<std::uint8_t>(0 - sum(bytes, 0, 127));
    for (const Bytes& block : blocks) {
        bytes = concat(bytes, block);
    }
    return bytes;
}

Bytes ctaBlock()
{
    // The second 128 bytes of the valid one-extension blob, a block that counts as a valid
    // extension.
    const Bytes edid = blob("edid-1ext-valid.bin");
    return Bytes(edid.begin() + 128, edid.end());
}

Bytes filled(std::size_t size, std::uint8_t value)
{
    return Bytes(size, value);
}

// Recognition -------------------------------------------------------------

struct RecognitionCase {
    std::string name;
    Bytes bytes;
    bool hasEdidHeader;
    bool isEdid;
    bool isDisplayId;
    std::int32_t expectedSize;
};

std::vector<RecognitionCase> recognitionCases()
{
    // For an EDID the expected size is 128 per declared block, base included. 0xFF extensions give
    // 256 × 128 = 32768, and three give 512 even with 256 held. When nothing is recognised, the
    // expected size is what is held. A damaged header is still taken as EDID at revision 3, but
    // not at revision 5, not at version 2, and not with a checksum that would fail once the header
    // is back.
    return {
        {"EdidNoExtension", blob("edid-no-ext-valid.bin"), true, true, false, 128},
        {"EdidOneExtension", blob("edid-1ext-valid.bin"), true, true, false, 256},
        {"EdidHeaderWithBadChecksum", blob("edid-bad-checksums.bin"), true, true, false, 256},
        {"EdidHeaderAnyVersion", with(blob("edid-no-ext-valid.bin"), {{18, 0x07}, {19, 0x09}}), true, true, false, 128},
        {"EdidDeclaresMoreThanHeld", blob("edid-3ext-256-held.bin"), true, true, false, 512},
        {"EdidMaxExtensions", with(blob("edid-no-ext-valid.bin"), {{126, 0xFF}}), true, true, false, 32768},
        {"DamagedHeaderRecognised", blob("edid-damaged-header.bin"), false, true, false, 128},
        {"DamagedHeaderRevision3", damagedHeaderWith(19, 3), false, true, false, 128},
        {"DamagedHeaderRevision5", damagedHeaderWith(19, 5), false, false, false, 128},
        {"DamagedHeaderVersion2", damagedHeaderWith(18, 2), false, false, false, 128},
        {"DamagedHeaderWrongSum", damaged(blob("edid-damaged-header.bin"), 127), false, false, false, 128},
        {"HeaderIn127Bytes", cut(blob("edid-no-ext-valid.bin"), 127), false, false, false, 127},
        {"Empty", {}, false, false, false, 0},
        {"DisplayIdEmptySection", blob("displayid-empty-section.bin"), false, false, true, 5},
        {"DisplayIdFourBytes", {0x12, 0x00, 0x03, 0x00}, false, false, false, 4},
        {"DisplayIdVersionTooLow", {0x0F, 0x00, 0x03, 0x00, 0xEE}, false, false, false, 5},
        {"DisplayIdProductBlock", blob("displayid-v12-product-block.bin"), false, false, true, 29},
        {"DisplayIdTrailingBytesTrimmed", concat(blob("displayid-v12-product-block.bin"), filled(10, 0xAB)), false,
         false, true, 29},
        {"DisplayIdSectionNotWhollyHeld", cut(blob("displayid-v12-product-block.bin"), 28), false, false, false, 28},
        {"DisplayIdBlockRunsPastChecksum", blob("displayid-overrun-block.bin"), false, false, false, 27},
        {"DisplayIdBlockEndsAtChecksum", section(0x12, 3, 0, {0x00, 0x00, 0x00}), false, false, true, 8},
        {"DisplayIdBlockCoversChecksum", section(0x12, 3, 0, {0x00, 0x00, 0x01}), false, false, false, 8},
        {"DisplayIdPayload252", blob("displayid-payload-252.bin"), false, false, false, 257},
        {"DisplayIdLastSectionNotHeld", blob("displayid-2sections-256-held.bin"), false, false, true, 512},
        {"DisplayIdLastSectionHeld", twoSections(), false, false, true, 261},
        {"UnrecognisedData", blob("data-300-bytes.bin"), false, false, false, 300},
    };
}

class RecognitionTest : public testing::TestWithParam<RecognitionCase> {};

TEST_P(RecognitionTest, RecognisesAndSizes)
{
    const RecognitionCase& c = GetParam();
    const DisplayData data(c.bytes);
    // In every case size() is the count of bytes held; recognition changes only expectedSize.
    EXPECT_EQ(data.size(), static_cast<std::int32_t>(c.bytes.size()));
    EXPECT_EQ(data.hasEdidHeader(), c.hasEdidHeader);
    EXPECT_EQ(data.isEdid(), c.isEdid);
    EXPECT_EQ(data.isDisplayId(), c.isDisplayId);
    // For DisplayID the expected size follows the sections. It is 29 for the product-block blob
    // even with 10 bytes added. It is 512 when the first section declares more than the 256 bytes
    // held, and 261 once the second section is there.
    EXPECT_EQ(data.expectedSize(), c.expectedSize);
    EXPECT_EQ(data.bytes, c.bytes) << "queries must not change the block";
}

INSTANTIATE_TEST_SUITE_P(Blocks, RecognitionTest, testing::ValuesIn(recognitionCases()), CaseName());

// Checksum ranges ---------------------------------------------------------

struct RangeCase {
    std::string name;
    std::int32_t offset;
    std::int32_t length;
    bool inBounds;
    bool valid;
};

// Bytes 01 02 03 FA 10 20: bytes 0-3 sum to 0, so do bytes 1-3 not.
const Bytes rangeBytes = {0x01, 0x02, 0x03, 0xFA, 0x10, 0x20};

// A range is in bounds only when offset ≥ 0, length ≥ 1 and offset + length ≤ 6. The huge cases,
// whose end such as INT32_MAX + 1 does not fit in int32, must still come out of bounds, and
// INT32_MIN + INT32_MAX is −1. Out of bounds is never valid. Bytes 4–5 are in bounds but sum to
// 0x30.
std::vector<RangeCase> rangeCases()
{
    return {
        {"WholeValidRange", 0, 4, true, true},
        {"InnerRangeInvalid", 1, 3, true, false},
        {"LastByteOfBlock", 4, 2, true, false},
        {"SingleZeroFreeByte", 5, 1, true, false},
        {"LengthZero", 0, 0, false, false},
        {"NegativeLength", 0, -1, false, false},
        {"NegativeOffset", -1, 4, false, false},
        {"LastByteAtSize", 0, 7, false, false},
        {"StartsAtSize", 6, 1, false, false},
        {"HugeOffset", INT32_MAX, 1, false, false},
        {"HugeLength", 1, INT32_MAX, false, false},
        {"BothHuge", INT32_MAX, INT32_MAX, false, false},
        {"MostNegative", INT32_MIN, INT32_MAX, false, false},
    };
}

class ChecksumRangeTest : public testing::TestWithParam<RangeCase> {};

TEST_P(ChecksumRangeTest, VerifiesRange)
{
    const RangeCase& c = GetParam();
    EXPECT_EQ(DisplayData(rangeBytes).rangeChecksumValid(c.offset, c.length), c.valid);
}

TEST_P(ChecksumRangeTest, FixesOnlyTheLastByteOfARangeInBounds)
{
    const RangeCase& c = GetParam();
    DisplayData data(rangeBytes);
    // fixChecksum returns whether the range is in bounds and writes nothing when it is not.
    // Otherwise it sets only the last byte: for range 1–3, 02 + 03 = 05, so byte 3 becomes 0x100 −
    // 5 = 0xFB.
    EXPECT_EQ(data.fixChecksum(c.offset, c.length), c.inBounds);
    if (!c.inBounds) {
        EXPECT_EQ(data.bytes, rangeBytes);
        return;
    }
    EXPECT_TRUE(data.rangeChecksumValid(c.offset, c.length));
    for (std::size_t i = 0; i < rangeBytes.size(); ++i) {
        // The range's last byte is the one fixChecksum may rewrite.
        if (static_cast<std::int32_t>(i) != c.offset + c.length - 1) {
            EXPECT_EQ(data.bytes[i], rangeBytes[i]) << "byte " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, ChecksumRangeTest, testing::ValuesIn(rangeCases()), CaseName());

// Extension blocks ------------------------------------------------------

struct ExtensionCase {
    std::string name;
    Bytes bytes;
    std::int32_t index;
    bool valid;
};

std::vector<ExtensionCase> extensionCases()
{
    // A single 0xFE in an otherwise all-0xFF block is enough to make it a real block.
    const Bytes almostBlank = with(filled(128, 0xFF), {{126, 0xFE}});
    // Validity rests on the content, not the checksum: a block with a bad checksum counts, while
    // blocks of all 0xFF or all zero do not, whatever their last byte. Index 0 is the base block.
    // An index past the held blocks, a 255-byte cut and a partial block are invalid. The
    // header-copy block is refused, but changing its byte 135 alone makes it valid.
    return {
        {"CtaBlock", blob("edid-1ext-valid.bin"), 1, true},
        {"BadChecksumStillValid", blob("edid-bad-checksums.bin"), 1, true},
        {"BaseBlockIsNoExtension", blob("edid-1ext-valid.bin"), 0, false},
        {"NegativeIndex", blob("edid-1ext-valid.bin"), -1, false},
        {"BeyondData", blob("edid-1ext-valid.bin"), 2, false},
        {"HugeIndex", blob("edid-1ext-valid.bin"), INT32_MAX, false},
        {"AllFF", blob("edid-1ext-blank-ff.bin"), 1, false},
        {"AllFFButChecksum", with(blob("edid-1ext-blank-ff.bin"), {{255, 0x00}}), 1, false},
        {"AllZero", blob("edid-1ext-blank-zero.bin"), 1, false},
        {"AllZeroButChecksum", with(blob("edid-1ext-blank-zero.bin"), {{255, 0x42}}), 1, false},
        {"OneByteNotFF", edidWithExtensions(1, {almostBlank}), 1, true},
        {"Partial", blob("edid-1ext-partial.bin"), 1, false},
        {"OneByteShort", cut(blob("edid-1ext-valid.bin"), 255), 1, false},
        {"HeaderCopy", blob("edid-1ext-header-copy.bin"), 1, false},
        {"HeaderCopyWithOneByteChanged", with(blob("edid-1ext-header-copy.bin"), {{135, 0xFE}}), 1, true},
    };
}

class ExtensionBlockTest : public testing::TestWithParam<ExtensionCase> {};

TEST_P(ExtensionBlockTest, TellsValidBlocks)
{
    const ExtensionCase& c = GetParam();
    EXPECT_EQ(DisplayData(c.bytes).isValidExtensionBlock(c.index), c.valid);
}

INSTANTIATE_TEST_SUITE_P(Blocks, ExtensionBlockTest, testing::ValuesIn(extensionCases()), CaseName());

// Block checksums -------------------------------------------------------

struct BlockChecksumCase {
    std::string name;
    Bytes bytes;
    bool edidValid;
    bool displayIdValid;
};

// A section without a usable header is skipped, not failed: an EDID has no
// DisplayID checksum that could be wrong.
std::vector<BlockChecksumCase> blockChecksumCases()
{
    // edidChecksumValid covers the base block and the declared extensions that are valid blocks.
    // Damage in a blank, partial, header-copy or undeclared block is ignored, while a damaged
    // header or a 127-byte cut fails. An EDID passes displayIdChecksumValid because it has no
    // section, but an empty block fails both.
    return {
        {"EdidValid", blob("edid-no-ext-valid.bin"), true, true},
        {"EdidWithExtensionValid", blob("edid-1ext-valid.bin"), true, true},
        {"EdidBothDamaged", blob("edid-bad-checksums.bin"), false, true},
        {"EdidExtensionDamaged", damaged(blob("edid-1ext-valid.bin"), 255), false, true},
        {"EdidBlankExtensionIgnored", blob("edid-1ext-blank-ff.bin"), true, true},
        {"EdidPartialExtensionIgnored", blob("edid-1ext-partial.bin"), true, true},
        {"EdidHeaderCopyIgnored", damaged(blob("edid-1ext-header-copy.bin"), 255), true, true},
        {"EdidUndeclaredBlockIgnored", damaged(blob("edid-no-ext-256-held.bin"), 255), true, true},
        {"EdidDamagedHeader", blob("edid-damaged-header.bin"), false, true},
        {"EdidTooShort", cut(blob("edid-no-ext-valid.bin"), 127), false, true},
        {"Empty", {}, false, false},
        {"DisplayIdValid", blob("displayid-v12-product-block.bin"), false, true},
        {"DisplayIdDamaged", damaged(blob("displayid-v12-product-block.bin"), 28), false, false},
        {"DisplayIdFourBytes", {0x12, 0x00, 0x03, 0x00}, false, false},
        {"DisplayIdUnusableSectionSkipped", {0x0F, 0x00, 0x03, 0x00, 0x99}, false, true},
        {"DisplayIdUnheldSectionSkipped", blob("displayid-2sections-256-held.bin"), false, true},
        {"DisplayIdBothSections", twoSections(), false, true},
        {"DisplayIdSecondSectionDamaged", damaged(twoSections(), 260), false, false},
    };
}

class BlockChecksumTest : public testing::TestWithParam<BlockChecksumCase> {};

TEST_P(BlockChecksumTest, VerifiesTheChecksumsThatCount)
{
    const BlockChecksumCase& c = GetParam();
    const DisplayData data(c.bytes);
    EXPECT_EQ(data.edidChecksumValid(), c.edidValid);
    // For DisplayID, four bytes fail. A section with too low a version, or one not held, is
    // skipped. Damage in either held section fails.
    EXPECT_EQ(data.displayIdChecksumValid(), c.displayIdValid);
}

INSTANTIATE_TEST_SUITE_P(Blocks, BlockChecksumTest, testing::ValuesIn(blockChecksumCases()), CaseName());

// The first section's extension count decides how many sections count.
TEST(BlockChecksumTest, SectionsBeyondTheCountAreNotChecked)
{
    // Byte 3 is the first section's extension count. It is set to 0, and byte 255 is redone so the
    // first section, bytes 0 to 255, still sums to 0. Byte 260, the second section's checksum, is
    // then damaged.
    Bytes bytes = with(twoSections(), {{3, 0x00}});
    bytes[255] = static_cast<std::uint8_t>(0 - sum(bytes, 0, 255));
    bytes = damaged(bytes, 260);
    DisplayData data(bytes);
    EXPECT_TRUE(data.displayIdChecksumValid());
    // The fix likewise leaves the second section alone.
    data.fixDisplayIdChecksums();
    EXPECT_EQ(data.bytes, bytes) << "a section beyond the count is left as it is";
}

// Checksum repairs ------------------------------------------------------

TEST(ChecksumRepairTest, FixesBothEdidChecksumsAndNothingElse)
{
    const Bytes damaged = blob("edid-bad-checksums.bin");
    DisplayData data(damaged);
    // The bad-checksums blob differs from the valid one only in its two checksum bytes, 127 and
    // 255, as the whole-block comparison shows.
    data.fixEdidChecksums();
    EXPECT_TRUE(data.edidChecksumValid());
    EXPECT_EQ(data.bytes, blob("edid-1ext-valid.bin"));
}

TEST(ChecksumRepairTest, LeavesInvalidExtensionBlocksAlone)
{
    // The base checksum is broken and the extension is all 0xFF. Only byte 127 is fixed; the blank
    // block is not given a checksum.
    const Bytes blank = damaged(blob("edid-1ext-blank-ff.bin"), 127);
    DisplayData data(blank);
    data.fixEdidChecksums();
    EXPECT_TRUE(data.rangeChecksumValid(0, 128));
    EXPECT_EQ(Bytes(data.bytes.begin() + 128, data.bytes.end()), filled(128, 0xFF));
}

TEST(ChecksumRepairTest, FixesOnlyDeclaredEdidBlocks)
{
    // Byte 126 declares no extension, so the zeroed byte 255 of the held second block stays as it
    // is.
    const Bytes undeclared = with(blob("edid-no-ext-256-held.bin"), {{255, 0x00}});
    DisplayData data(undeclared);
    data.fixEdidChecksums();
    EXPECT_EQ(data.bytes, undeclared);
}

TEST(ChecksumRepairTest, FixesEverySectionHeld)
{
    const Bytes valid = twoSections();
    // Bytes 255 and 260 are the checksum bytes of the two sections, and both are set back.
    DisplayData data(damaged(damaged(valid, 255), 260));
    data.fixDisplayIdChecksums();
    EXPECT_TRUE(data.displayIdChecksumValid());
    EXPECT_EQ(data.bytes, valid);
}

struct TooShortCase {
    std::string name;
    Bytes bytes;
};

class ShortBlockRepairTest : public testing::TestWithParam<TooShortCase> {};

// Repairs of blocks too short for the structure change nothing, and never
// read past the bytes held.
TEST_P(ShortBlockRepairTest, ChangesNothing)
{
    const Bytes& bytes = GetParam().bytes;
    DisplayData data(bytes);
    data.repairHeader();
    data.removeInvalidExtensionBlocks();
    data.fixEdidChecksums();
    data.fixDisplayIdChecksums();
    EXPECT_EQ(data.bytes, bytes);
}

// The four bytes are a DisplayID section header with no checksum byte. The cut block is a
// damaged-header EDID one byte short of 128.
INSTANTIATE_TEST_SUITE_P(Blocks, ShortBlockRepairTest,
                         testing::Values(TooShortCase{"Empty", {}}, TooShortCase{"FourBytes", {0x12, 0x00, 0x03, 0x05}},
                                         TooShortCase{"EdidCut", cut(blob("edid-damaged-header.bin"), 127)}),
                         CaseName());

// Header repair ---------------------------------------------------------

TEST(HeaderRepairTest, RestoresTheHeaderOfARecognisedBlock)
{
    // Putting the header back yields the valid blob byte for byte, so the damaged-header blob
    // differs from it only in the header.
    DisplayData data(blob("edid-damaged-header.bin"));
    data.repairHeader();
    EXPECT_TRUE(data.hasEdidHeader());
    EXPECT_TRUE(data.edidChecksumValid()) << "the damaged header was all that was wrong";
    EXPECT_EQ(data.bytes, blob("edid-no-ext-valid.bin"));
}

TEST(HeaderRepairTest, ChangesNoChecksum)
{
    // Bytes 0 and 7 are overwritten too, so all eight header bytes get rewritten, while checksum
    // bytes 127 and 255 keep their wrong values.
    const Bytes damaged = with(blob("edid-bad-checksums.bin"), {{0, 0x55}, {7, 0x66}});
    DisplayData data(damaged);
    data.repairHeader();
    EXPECT_EQ(Bytes(data.bytes.begin(), data.bytes.begin() + 8), edidHeader);
    EXPECT_EQ(Bytes(data.bytes.begin() + 8, data.bytes.end()), Bytes(damaged.begin() + 8, damaged.end()));
}

// Removal of invalid extension blocks ------------------------------------

struct RemovalCase {
    std::string name;
    Bytes bytes;
    Bytes expectedExtensions;
    std::uint8_t expectedCount;
};

std::vector<RemovalCase> removalCases()
{
    const Bytes cta = ctaBlock();
    const Bytes blankFF = filled(128, 0xFF);
    const Bytes blankZero = filled(128, 0x00);
    // Invalid blocks are dropped and the valid ones move down in order. Byte 126 becomes the count
    // kept and byte 127 is redone; the rest of the base block is unchanged. A block held beyond
    // the declared count is kept and counted even when blank. With three declared and one held,
    // one remains, and a 10-byte tail after a valid block goes.
    return {
        {"BlankFF", blob("edid-1ext-blank-ff.bin"), {}, 0},
        {"BlankZero", blob("edid-1ext-blank-zero.bin"), {}, 0},
        {"Partial", blob("edid-1ext-partial.bin"), {}, 0},
        {"HeaderCopy", blob("edid-1ext-header-copy.bin"), {}, 0},
        {"ValidKept", blob("edid-1ext-valid.bin"), cta, 1},
        {"ValidMovesDown", edidWithExtensions(2, {blankFF, cta}), cta, 1},
        {"AlternatingBlocks", edidWithExtensions(4, {cta, blankZero, cta, blankFF}), concat(cta, cta), 2},
        {"TrailingPartialAfterValid", edidWithExtensions(2, {cta, cut(cta, 10)}), cta, 1},
        {"UndeclaredBlockKeptAndCounted", blob("edid-no-ext-256-held.bin"), cta, 1},
        {"UndeclaredBlankKept", edidWithExtensions(0, {blankFF}), blankFF, 1},
        {"DeclaredButNotHeld", blob("edid-3ext-256-held.bin"), cta, 1},
    };
}

class ExtensionRemovalTest : public testing::TestWithParam<RemovalCase> {};

TEST_P(ExtensionRemovalTest, KeepsValidBlocksAndRedoesTheCount)
{
    const RemovalCase& c = GetParam();
    DisplayData data(c.bytes);
    data.removeInvalidExtensionBlocks();
    // The size is 128 plus the bytes of the blocks kept, for example 384 when two CTA blocks stay.
    ASSERT_EQ(data.size(), static_cast<std::int32_t>(128 + c.expectedExtensions.size()));
    EXPECT_EQ(Bytes(data.bytes.begin(), data.bytes.begin() + 126), cut(c.bytes, 126));
    EXPECT_EQ(data.bytes[126], c.expectedCount);
    EXPECT_TRUE(data.rangeChecksumValid(0, 128));
    EXPECT_EQ(Bytes(data.bytes.begin() + 128, data.bytes.end()), c.expectedExtensions);
}

INSTANTIATE_TEST_SUITE_P(Blocks, ExtensionRemovalTest, testing::ValuesIn(removalCases()), CaseName());

// Size limits -----------------------------------------------------------

struct SizeLimitCase {
    std::string name;
    Bytes bytes;
    std::int32_t size;
    std::int32_t fullSize;
};

std::vector<SizeLimitCase> sizeLimitCases()
{
    // Bytes past the expected size go first, and fullSize records what is left; the block is then
    // cut to 256. 656 bytes declaring 512 give fullSize 512 and size 256. 456 bytes declaring 512
    // are not trimmed, so fullSize is 456. Unrecognised data expects its held size, so 300 bytes
    // give fullSize 300 and size 256, while three bytes stay three.
    return {
        {"Empty", {}, 0, 0},
        {"EdidExact", blob("edid-1ext-valid.bin"), 256, 256},
        {"EdidUndeclaredBlockTrimmed", blob("edid-no-ext-256-held.bin"), 128, 128},
        {"EdidShortOfDeclared", blob("edid-3ext-256-held.bin"), 256, 256},
        {"EdidTrimmedThenLimited", concat(blob("edid-3ext-256-held.bin"), filled(400, 0x5A)), 256, 512},
        {"EdidShortOfDeclaredOverLimit", concat(blob("edid-3ext-256-held.bin"), filled(200, 0x5A)), 256, 456},
        {"DisplayIdTrimmed", concat(blob("displayid-v12-product-block.bin"), filled(10, 0xAB)), 29, 29},
        {"DisplayIdTwoSections", twoSections(), 256, 261},
        {"Unrecognised300", blob("data-300-bytes.bin"), 256, 300},
        {"Unrecognised257", blob("displayid-payload-252.bin"), 256, 257},
        {"UnrecognisedSmall", {0x01, 0x02, 0x03}, 3, 3},
    };
}

class SizeLimitTest : public testing::TestWithParam<SizeLimitCase> {};

TEST_P(SizeLimitTest, TrimsToDeclaredSizeThenLimit)
{
    const SizeLimitCase& c = GetParam();
    DisplayData data(c.bytes);
    data.applySizeLimits();
    EXPECT_EQ(data.size(), c.size);
    EXPECT_EQ(data.fullSize, c.fullSize);
    EXPECT_EQ(data.bytes, cut(c.bytes, static_cast<std::size_t>(c.size))) << "only bytes at the end go";
}

INSTANTIATE_TEST_SUITE_P(Blocks, SizeLimitTest, testing::ValuesIn(sizeLimitCases()), CaseName());

// Comparison ------------------------------------------------------------

struct MatchCase {
    std::string name;
    Bytes first;
    Bytes second;
    bool matches;
};

std::vector<MatchCase> matchCases()
{
    const Bytes edid = blob("edid-1ext-valid.bin");
    // Blocks are compared over the shorter length. An empty block matches anything, and a
    // difference past the end of the shorter one, at byte 200 against 128 held, does not count.
    return {
        {"Equal", edid, edid, true},
        {"ShorterIsBeginning", cut(edid, 128), edid, true},
        {"LongerStartsWithShorter", edid, cut(edid, 128), true},
        {"EmptyMatchesAnything", {}, edid, true},
        {"AnythingMatchesEmpty", edid, {}, true},
        {"DifferInFirstByte", with(edid, {{0, 0x01}}), edid, false},
        {"DifferInLastCommonByte", cut(edid, 128), with(edid, {{127, 0x01}}), false},
        {"DifferOnlyBeyondShorter", cut(edid, 128), with(edid, {{200, 0x01}}), true},
    };
}

class MatchTest : public testing::TestWithParam<MatchCase> {};

TEST_P(MatchTest, ComparesOverTheShorterLength)
{
    const MatchCase& c = GetParam();
    EXPECT_EQ(DisplayData(c.first).matches(DisplayData(c.second)), c.matches);
}

INSTANTIATE_TEST_SUITE_P(Blocks, MatchTest, testing::ValuesIn(matchCases()), CaseName());

TEST(DisplayDataTest, NewBlockIsEmpty)
{
    // A default block holds no bytes and has fullSize 0.
    const DisplayData data;
    EXPECT_EQ(data.size(), 0);
    EXPECT_EQ(data.fullSize, 0);
}

TEST(DisplayDataTest, BlockFromBytesCopiesThemWithFullSizeZero)
{
    Bytes source = blob("edid-no-ext-valid.bin");
    const DisplayData data(source);
    // Changing the source after construction leaves the block's bytes as they were, so the block
    // holds its own copy.
    source[0] = 0x42;
    EXPECT_EQ(data.bytes, blob("edid-no-ext-valid.bin"));
    // fullSize is not taken from the bytes; SizeLimitTest shows applySizeLimits setting it.
    EXPECT_EQ(data.fullSize, 0);
}

} // namespace
