/*
 * Checks EdidBaseSummary::decode field by field. Each case takes a stored blob, or the valid blob
 * with a few bytes overwritten, and applies its change to the summary expected from the valid
 * blob. The test compares every field on its own, then the whole summary, which catches fields the
 * single checks omit. A separate test expects no summary for DisplayID data, a 300-byte block, or
 * a base block one byte short.
 */
#include "DataTestSupport.h"

#include "data/edid/EdidBaseSummary.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace DataTestSupport;

namespace {

// Offsets in the base block the cases change.
constexpr std::size_t serialNumberOffset = 12;
constexpr std::size_t weekOffset = 16;
constexpr std::size_t revisionOffset = 19;
constexpr std::size_t inputOffset = 20;
constexpr std::size_t screenSizeOffset = 21;
constexpr std::size_t timingOffset = 54;
// The blobs' range limits descriptor is the second one.
constexpr std::size_t rangesOffset = 72;

// What edid-no-ext-valid.bin says, field by field, as make-blobs.py built it.
EdidBaseSummary blobSummary()
{
    EdidBaseSummary summary;
    summary.manufacturer = "OSK";
    summary.productCode = 0x1234;
    summary.serialNumber = 1;
    summary.serialText = "OSK0001";
    summary.week = 1;
    summary.year = 2020;
    summary.version = 1;
    summary.revision = 4;
    summary.digital = true;
    summary.bitsPerColor = 8;
    summary.digitalInterface = "DisplayPort";
    summary.screenSize = EdidBaseSummary::ScreenSize{60, 34};
    // Refresh is in hundredths of a hertz and the clock in kilohertz: 6000 is 60.00 Hz and 148500
    // is 148.5 MHz.
    summary.preferredTiming = EdidBaseSummary::Timing{1920, 1080, 6000, 148500, false};
    summary.monitorName = "OSKAL TEST";
    summary.rangeLimits = EdidBaseSummary::RangeLimits{56, 76, 30, 83, 170000};
    return summary;
}

struct BaseCase {
    std::string name;
    Bytes bytes;
    // What differs from blobSummary().
    std::function<void(EdidBaseSummary&)> change;
};

Bytes edidBlob()
{
    return blob("edid-no-ext-valid.bin");
}

// 1080i: 74.25 MHz over 2200 x (540 + 22.5) lines per field.
Bytes interlacedTiming()
{
    // Replaces the whole 18-byte first descriptor, which decode reports as preferredTiming.
    return with(
        edidBlob(), timingOffset,
        {0x01, 0x1D, 0x80, 0x18, 0x71, 0x1C, 0x16, 0x20, 0x58, 0x2C, 0x25, 0x00, 0x56, 0x50, 0x21, 0x00, 0x00, 0x9E});
}

// A range limits descriptor: flags, rates, clock, then the CVT bytes.
Bytes withRanges(Bytes bytes, std::uint8_t flags, std::uint8_t timingSupport, std::uint8_t cvtClock)
{
    // Writes nine bytes starting four into the descriptor: flags, rates 10, 90, 5 and 40, clock
    // byte 60, then timingSupport, 0x11 and cvtClock.
    return with(std::move(bytes), rangesOffset + 4, {flags, 10, 90, 5, 40, 60, timingSupport, 0x11, cvtClock});
}

std::vector<BaseCase> baseCases()
{
    // Worked numbers from the expectations: serial bytes 98 BA DC FE read as 0xFEDCBA98. Week 0xFF
    // with year byte 0x21 gives model year 2023 and no week or year. Range flags 0x0A add 255 to
    // the maxima, 90 and 40 becoming 345 and 295. Flags 0x0F add 255 to the minima too, giving 265
    // and 260. CVT clock byte 0x0D lowers 600000 to 599250.
    return {
        {"Blob", edidBlob(), [](EdidBaseSummary&) {}},
        {"ManufacturerZero", blob("edid-manufacturer-zero.bin"), [](EdidBaseSummary& s) { s.manufacturer = "@@@"; }},
        {"DamagedHeaderStillDecoded", blob("edid-damaged-header.bin"), [](EdidBaseSummary&) {}},
        {"SerialNumberLittleEndian", with(edidBlob(), serialNumberOffset, {0x98, 0xBA, 0xDC, 0xFE}),
         [](EdidBaseSummary& s) { s.serialNumber = 0xFEDCBA98; }},
        {"SerialNumberZeroIsNone", with(edidBlob(), serialNumberOffset, {0, 0, 0, 0}),
         [](EdidBaseSummary& s) { s.serialNumber.reset(); }},
        {"WeekZeroIsNone", with(edidBlob(), weekOffset, {0x00}), [](EdidBaseSummary& s) { s.week.reset(); }},
        {"WeekFFGivesModelYear", with(edidBlob(), weekOffset, {0xFF, 0x21}),
         [](EdidBaseSummary& s) {
             s.week.reset();
             s.year.reset();
             // No week and no year: only a model year.
             s.modelYear = 2023;
         }},
        {"Analog", with(edidBlob(), inputOffset, {0x0E}),
         [](EdidBaseSummary& s) {
             s.digital = false;
             s.bitsPerColor.reset();
             s.digitalInterface.reset();
         }},
        {"DigitalOn13HasNoDepthOrInterface", with(edidBlob(), revisionOffset, {0x03, 0xA5}),
         [](EdidBaseSummary& s) {
             s.revision = 3;
             s.bitsPerColor.reset();
             s.digitalInterface.reset();
         }},
        {"Digital16BitsHdmiB", with(edidBlob(), inputOffset, {0xE3}),
         [](EdidBaseSummary& s) {
             s.bitsPerColor = 16;
             s.digitalInterface = "HDMI-b";
         }},
        {"DigitalReservedDepthAndInterface", with(edidBlob(), inputOffset, {0xF6}),
         [](EdidBaseSummary& s) {
             s.bitsPerColor.reset();
             s.digitalInterface.reset();
         }},
        {"ZeroSize", with(edidBlob(), screenSizeOffset, {0, 0}), [](EdidBaseSummary& s) { s.screenSize.reset(); }},
        {"LandscapeAspectRatio", with(edidBlob(), screenSizeOffset, {79, 0}),
         [](EdidBaseSummary& s) {
             s.screenSize.reset();
             // 178 means 1.78; the expected values agree with 79 + 99 = 178 and, for portrait, 100
             // / 1.78 rounded to 56.
             s.aspectRatio = EdidBaseSummary::AspectRatio{178, false};
         }},
        {"PortraitAspectRatio", with(edidBlob(), screenSizeOffset, {0, 79}),
         [](EdidBaseSummary& s) {
             s.screenSize.reset();
             s.aspectRatio = EdidBaseSummary::AspectRatio{56, true};
         }},
        {"NoAspectRatioBefore14", with(with(edidBlob(), screenSizeOffset, {79, 0}), revisionOffset, {0x03}),
         [](EdidBaseSummary& s) {
             // Revision 3 also drops colour depth and interface, as in
             // DigitalOn13HasNoDepthOrInterface.
             s.revision = 3;
             s.screenSize.reset();
             s.bitsPerColor.reset();
             s.digitalInterface.reset();
         }},
        {"Interlaced", interlacedTiming(),
         [](EdidBaseSummary& s) {
             s.preferredTiming = EdidBaseSummary::Timing{1920, 1080, 6000, 74250, true};
         }},
        // 85.5 MHz over 1792 x 798: 59.789... Hz.
        {"RefreshRoundsToHundredths", with(edidBlob(), timingOffset, {0x66, 0x21, 0x56, 0xAA, 0x51, 0x00, 0x1E, 0x30}),
         [](EdidBaseSummary& s) {
             // 85,500,000 / (1792 × 798) = 59.789 Hz, stored as 5979.
             s.preferredTiming = EdidBaseSummary::Timing{1366, 768, 5979, 85500, false};
         }},
        {"ZeroTotalsGiveNoRate", with(edidBlob(), timingOffset + 2, {0, 0, 0, 0, 0, 0}),
         [](EdidBaseSummary& s) {
             // Zeroing bytes 2 to 7 also zeroes both sizes; the clock stays and the rate is absent
             // rather than a division by zero.
             s.preferredTiming = EdidBaseSummary::Timing{0, 0, std::nullopt, 148500, false};
         }},
        {"FirstPlaceNotATiming", with(edidBlob(), timingOffset, {0x00, 0x00, 0x00, 0x10, 0x00}),
         [](EdidBaseSummary& s) { s.preferredTiming.reset(); }},
        {"RangeMaxOffsets", withRanges(edidBlob(), 0x0A, 0x00, 0x00),
         [](EdidBaseSummary& s) {
             s.rangeLimits = EdidBaseSummary::RangeLimits{10, 345, 5, 295, 600000};
         }},
        {"RangeAllOffsets", withRanges(edidBlob(), 0x0F, 0x00, 0x00),
         [](EdidBaseSummary& s) {
             s.rangeLimits = EdidBaseSummary::RangeLimits{265, 345, 260, 295, 600000};
         }},
        {"RangeOffsetsOnlyFrom14", with(withRanges(edidBlob(), 0x0F, 0x04, 0x0D), revisionOffset, {0x03}),
         [](EdidBaseSummary& s) {
             s.revision = 3;
             s.bitsPerColor.reset();
             s.digitalInterface.reset();
             // Below revision 4 the flags are ignored and the rates stay 10 to 90 and 5 to 40; the
             // CVT byte does not refine the clock either.
             s.rangeLimits = EdidBaseSummary::RangeLimits{10, 90, 5, 40, 600000};
         }},
        {"RangeCvtRefinesClock", withRanges(edidBlob(), 0x00, 0x04, 0x0D),
         [](EdidBaseSummary& s) {
             s.rangeLimits = EdidBaseSummary::RangeLimits{10, 90, 5, 40, 599250};
         }},
        {"NoNameNoRanges", blob("edid-name-fe-only.bin"),
         [](EdidBaseSummary& s) {
             s.monitorName.reset();
             s.serialText.reset();
         }},
        {"NameOfTheRealDescriptor", blob("edid-name-fake-descriptor.bin"),
         [](EdidBaseSummary& s) {
             s.monitorName = "MONITOR";
             s.serialText.reset();
             s.rangeLimits.reset();
         }},
        {"ExtensionCount", blob("edid-3ext-256-held.bin"), [](EdidBaseSummary& s) { s.extensionCount = 3; }},
    };
}

class EdidBaseSummaryTest : public testing::TestWithParam<BaseCase> {};

TEST_P(EdidBaseSummaryTest, DecodesEachField)
{
    EdidBaseSummary expected = blobSummary();
    // Start from the valid blob's summary and let the case apply its differences.
    GetParam().change(expected);
    const auto summary = EdidBaseSummary::decode(DisplayData(GetParam().bytes));
    // Every case here must decode; a missing summary stops the test before the field checks.
    ASSERT_TRUE(summary.has_value());
    EXPECT_EQ(summary->manufacturer, expected.manufacturer);
    EXPECT_EQ(summary->productCode, expected.productCode);
    EXPECT_EQ(summary->serialNumber, expected.serialNumber);
    EXPECT_EQ(summary->serialText, expected.serialText);
    EXPECT_EQ(summary->week, expected.week);
    EXPECT_EQ(summary->year, expected.year);
    EXPECT_EQ(summary->modelYear, expected.modelYear);
    EXPECT_EQ(summary->revision, expected.revision);
    EXPECT_EQ(summary->digital, expected.digital);
    EXPECT_EQ(summary->bitsPerColor, expected.bitsPerColor);
    EXPECT_EQ(summary->digitalInterface, expected.digitalInterface);
    EXPECT_EQ(summary->screenSize, expected.screenSize);
    EXPECT_EQ(summary->aspectRatio, expected.aspectRatio);
    EXPECT_EQ(summary->preferredTiming, expected.preferredTiming);
    EXPECT_EQ(summary->monitorName, expected.monitorName);
    EXPECT_EQ(summary->rangeLimits, expected.rangeLimits);
    EXPECT_EQ(summary->extensionCount, expected.extensionCount);
    // Checked last so a mismatch in a listed field is reported by name first.
    EXPECT_EQ(*summary, expected) << "a field the checks above leave out";
}

INSTANTIATE_TEST_SUITE_P(Cases, EdidBaseSummaryTest, testing::ValuesIn(baseCases()), CaseName());

TEST(EdidBaseSummaryTest, NothingForDataThatAreNoEdid)
{
    for (const char* name : {"displayid-v12-product-block.bin", "data-300-bytes.bin"}) {
        // Neither DisplayID data nor a 300-byte block decodes as an EDID base block.
        EXPECT_FALSE(EdidBaseSummary::decode(blobData(name)).has_value()) << name;
    }
    Bytes shortBlock = edidBlob();
    // One byte short of a full base block must yield no summary.
    shortBlock.pop_back();
    EXPECT_FALSE(EdidBaseSummary::decode(DisplayData(shortBlock)).has_value());
}

} // namespace
