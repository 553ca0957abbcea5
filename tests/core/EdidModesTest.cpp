// The modes an EDID lists, which edit checks range limits against: the
// established and standard timings of the base block and the detailed
// timings of the base block and its CTA-861 block, and which of them given
// limits leave out, at the limits' edges.

#include "DataTestSupport.h"

#include "data/edid/EdidModes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace DataTestSupport;

namespace {

using Mode = EdidModes::Mode;

constexpr std::size_t revisionOffset = 19;
constexpr std::size_t establishedOffset = 35;
constexpr std::size_t standardOffset = 38;

// edid-no-ext-valid.bin: 640x480, 800x600 and 1024x768 at 60 Hz
// established, no standard timing, 1920x1080@60 detailed.
DisplayData edid(const Bytes& established = {0x21, 0x08, 0x00}, const Bytes& standard = {})
{
    Bytes bytes = with(blob("edid-no-ext-valid.bin"), establishedOffset, established);
    DisplayData data(with(bytes, standardOffset, standard));
    data.fixEdidChecksums();
    return data;
}

std::vector<std::wstring> names(const std::vector<Mode>& modes)
{
    std::vector<std::wstring> result;
    for (const Mode& mode : modes) {
        result.push_back(mode.name());
    }
    return result;
}

struct ModesCase {
    std::string name;
    DisplayData data;
    std::vector<std::wstring> modes;
};

} // namespace

TEST(EdidModesTest, ListsEstablishedThenStandardThenDetailedModes)
{
    DisplayData version12 = edid({0x00, 0x00, 0x00}, {0x81, 0x00});
    version12.bytes[revisionOffset] = 2;
    version12.fixEdidChecksums();
    // The blob's CTA-861 block with the offset of its timings where its data blocks end.
    DisplayData extended = blobData("edid-1ext-valid.bin");
    extended.bytes[128 + 2] = 17;
    extended.fixEdidChecksums();
    const std::vector<ModesCase> cases = {
        {"Blob", edid(), {L"640x480@60", L"800x600@60", L"1024x768@60", L"1920x1080@60"}},
        {"EveryEstablishedBit",
         edid({0xFF, 0xFF, 0x80}),
         {L"720x400@70", L"720x400@88", L"640x480@60", L"640x480@67", L"640x480@73", L"640x480@75", L"800x600@56",
          L"800x600@60", L"800x600@72", L"800x600@75", L"832x624@75", L"1024x768i@87", L"1024x768@60", L"1024x768@70",
          L"1024x768@75", L"1280x1024@75", L"1152x870@75", L"1920x1080@60"}},
        // The manufacturer's bits after the seventeenth name no mode.
        {"ManufacturerBits", edid({0x00, 0x00, 0x7F}), {L"1920x1080@60"}},
        // 16:10, 4:3, 5:4 and 16:9 with rates above 60; unused pairs (01 01, or a first byte 00) skipped.
        {"StandardTimings",
         edid({0x00, 0x00, 0x00}, {0x81, 0x00, 0x01, 0x01, 0x81, 0x4F, 0x00, 0x40, 0x81, 0x80, 0xD1, 0xC0}),
         {L"1280x800@60", L"1280x960@75", L"1280x1024@60", L"1920x1080@60", L"1920x1080@60"}},
        // Before version 1.3 the first ratio is 1:1.
        {"StandardTimingVersion12", version12, {L"1280x1280@60", L"1920x1080@60"}},
        {"CtaDetailedTiming",
         extended,
         {L"640x480@60", L"800x600@60", L"1024x768@60", L"1920x1080@60", L"1920x1080@60"}},
    };
    for (const ModesCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(names(EdidModes::all(c.data)), c.modes);
    }
}

TEST(EdidModesTest, StandardTimingsRatioFollowsTheVersion)
{
    const struct {
        std::uint8_t revision;
        int height;
    } cases[] = {{2, 1280}, {3, 800}, {4, 800}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.revision);
        DisplayData data = edid({0x00, 0x00, 0x00}, {0x81, 0x05});
        data.bytes[revisionOffset] = c.revision;
        const auto size = EdidModes::standardTiming(data, 0);
        ASSERT_TRUE(size.has_value());
        EXPECT_EQ(size->width, 1280);
        EXPECT_EQ(size->height, c.height);
        EXPECT_EQ(size->refreshHz, 65);
        EXPECT_FALSE(EdidModes::standardTiming(data, 7).has_value());
    }
}

TEST(EdidModesTest, DetailedTimingsOfTheBaseBlockThenTheCtaBlock)
{
    DisplayData extended = blobData("edid-1ext-valid.bin");
    extended.bytes[128 + 2] = 17;
    EXPECT_EQ(EdidModes::detailedTimings(extended), (std::vector<std::int32_t>{54, 128 + 17}));
    // A CTA-861 block whose offset is 0 carries no timings.
    extended.bytes[128 + 2] = 0;
    EXPECT_EQ(EdidModes::detailedTimings(extended), (std::vector<std::int32_t>{54}));
}

struct OutsideCase {
    std::string name;
    EdidRangeLimits::Values limits;
    std::vector<std::wstring> leftOut;
};

TEST(EdidModesTest, LeavesOutTheModesPastEachLimit)
{
    // 60 Hz at 31.469 kHz and 25.175 MHz, 60 Hz at 67.5 kHz and 148.5 MHz,
    // and an interlaced 87 Hz.
    const std::vector<Mode> modes = {
        {640, 480, false, 60, 31469, 25175},
        {1920, 1080, false, 60, 67500, 148500},
        {1024, 768, true, 87, 35522, 44900},
    };
    const std::vector<OutsideCase> cases = {
        {"AllInside", {60, 87, 31, 68, 148500}, {}},
        {"VerticalMinimumAtTheEdge", {61, 87, 31, 68, 148500}, {L"640x480@60", L"1920x1080@60"}},
        {"VerticalMaximumAtTheEdge", {60, 86, 31, 68, 148500}, {L"1024x768i@87"}},
        // 31.469 kHz is above 31 kHz but below 32.
        {"HorizontalMinimum", {60, 87, 32, 68, 148500}, {L"640x480@60"}},
        {"HorizontalMaximumCountsExactly", {60, 87, 31, 67, 148500}, {L"1920x1080@60"}},
        {"ClockAtTheEdge", {60, 87, 31, 68, 148499}, {L"1920x1080@60"}},
        {"NothingInside", {1, 1, 1, 1, 1}, {L"640x480@60", L"1920x1080@60", L"1024x768i@87"}},
    };
    for (const OutsideCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(names(EdidModes::outside(modes, c.limits)), c.leftOut);
    }
}
