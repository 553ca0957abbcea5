// The range limits descriptor read and written on the EDID blobs of
// tests/data: version 1.4's offsets of 255 follow byte 4's flags, earlier
// versions ignore that byte, and a write sets the flags its values need and
// clears the others.

#include "DataTestSupport.h"

#include "data/edid/EdidRangeLimits.h"
#include "data/edits/EdidRangeLimitsEdit.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace DataTestSupport;

namespace {

using Values = EdidRangeLimits::Values;

// The range limits descriptor of edid-no-ext-valid.bin and of
// edid-range-offsets-360hz.bin.
constexpr std::size_t descriptor = 72;
constexpr std::size_t revisionOffset = 19;

// edid-no-ext-valid.bin of the version given, its range limits descriptor
// with the bytes given from its byte 4 on.
DisplayData limits(std::uint8_t revision, const Bytes& fromByte4)
{
    Bytes bytes = with(blob("edid-no-ext-valid.bin"), revisionOffset, {revision});
    DisplayData data(with(bytes, descriptor + 4, fromByte4));
    data.fixEdidChecksums();
    return data;
}

struct ReadCase {
    std::string name;
    DisplayData data;
    std::optional<Values> values;
};

} // namespace

TEST(EdidRangeLimitsTest, ReadsEachOffsetFlagOfVersion14AndNoneBefore)
{
    // Rates 10-20 Hz and 30-40 kHz as stored, 170 MHz, no timing formula.
    const auto rates = [](std::uint8_t revision, std::uint8_t flags) {
        return limits(revision, {flags, 10, 20, 30, 40, 17, 0x00});
    };
    const std::vector<ReadCase> cases = {
        {"NoFlags", rates(4, 0x00), Values{10, 20, 30, 40, 170000}},
        {"VerticalMax", rates(4, 0x02), Values{10, 275, 30, 40, 170000}},
        {"VerticalBoth", rates(4, 0x03), Values{265, 275, 30, 40, 170000}},
        {"VerticalReserved", rates(4, 0x01), Values{10, 20, 30, 40, 170000}},
        {"HorizontalMax", rates(4, 0x08), Values{10, 20, 30, 295, 170000}},
        {"HorizontalBoth", rates(4, 0x0C), Values{10, 20, 285, 295, 170000}},
        {"HorizontalReserved", rates(4, 0x04), Values{10, 20, 30, 40, 170000}},
        {"VerticalMaxHorizontalBoth", rates(4, 0x0E), Values{10, 275, 285, 295, 170000}},
        {"AllOffsets", rates(4, 0x0F), Values{265, 275, 285, 295, 170000}},
        {"Version13IgnoresFlags", rates(3, 0x0F), Values{10, 20, 30, 40, 170000}},
        // A CVT descriptor takes quarter MHz steps off the clock from version 1.4 on.
        {"CvtClock", limits(4, {0x00, 10, 20, 30, 40, 17, 0x04, 0x11, 0x50}), Values{10, 20, 30, 40, 165000}},
        {"CvtClockVersion13", limits(3, {0x00, 10, 20, 30, 40, 17, 0x04, 0x11, 0x50}), Values{10, 20, 30, 40, 170000}},
        {"Blob360Hz", blobData("edid-range-offsets-360hz.bin"), Values{48, 360, 30, 160, 600000}},
        {"NotADisplayDescriptor", DisplayData(with(blob("edid-no-ext-valid.bin"), descriptor, {0x01})), std::nullopt},
        {"NoRangeLimits", DisplayData(with(blob("edid-no-ext-valid.bin"), descriptor + 3, {0x10})), std::nullopt},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EdidRangeLimits::read(c.data), c.values);
        EXPECT_EQ(EdidRangeLimits::find(c.data).has_value(), c.values.has_value());
    }
}

struct WriteCase {
    std::string name;
    DisplayData data;
    EdidRangeLimitsEdit::Limits limits;
    // Byte 4 afterwards.
    std::uint8_t flags;
    Values values;
};

TEST(EdidRangeLimitsTest, WritingSetsTheFlagsTheValuesNeedAndClearsTheOthers)
{
    const DisplayData offsets360 = blobData("edid-range-offsets-360hz.bin");
    const auto flagged = [](std::uint8_t revision, std::uint8_t flags) {
        return limits(revision, {flags, 10, 20, 30, 40, 17, 0x00});
    };
    const std::vector<WriteCase> cases = {
        {"ClearsTheMaxFlag", offsets360, {48, 144, 30, 160, {}}, 0x00, {48, 144, 30, 160, 600000}},
        {"KeepsTheMaxFlag", offsets360, {48, 256, 30, 160, {}}, 0x02, {48, 256, 30, 160, 600000}},
        {"AtTheLimitNeedsNone", offsets360, {1, 255, 1, 255, {}}, 0x00, {1, 255, 1, 255, 600000}},
        {"EveryFlag", flagged(4, 0x00), {256, 510, 256, 510, 2550}, 0x0F, {256, 510, 256, 510, 2550000}},
        {"ClearsEveryFlag", flagged(4, 0x0F), {10, 20, 30, 40, {}}, 0x00, {10, 20, 30, 40, 170000}},
        {"HorizontalOnly", flagged(4, 0x03), {50, 60, 100, 300, 10}, 0x08, {50, 60, 100, 300, 10000}},
        // Before version 1.4 byte 4 is no flags and stays as it was.
        {"Version13", flagged(3, 0x0A), {1, 255, 30, 255, {}}, 0x0A, {1, 255, 30, 255, 170000}},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        DisplayData data = c.data;
        EXPECT_TRUE(EdidRangeLimitsEdit::write(data, c.limits, EdidRangeLimitsEdit::ModeCheck::skip).empty());
        EXPECT_EQ(data.bytes[descriptor + 4], c.flags);
        EXPECT_EQ(EdidRangeLimits::read(data), c.values);
        EXPECT_TRUE(data.edidChecksumValid());
    }
}
