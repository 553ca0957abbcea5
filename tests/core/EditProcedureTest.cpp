// The edit procedure on the EDID blobs of tests/data: a list of changes is
// read whole before any is made, made in its order, reported in the
// summary's fields, and kept whole or not at all.

#include "DataTestSupport.h"

#include "data/edid/EdidRangeLimits.h"
#include "procedures/EditProcedure.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace DataTestSupport;

namespace {

using Request = EditProcedure::Request;
using Result = EditProcedure::Result;

// Descriptors of edid-no-ext-valid.bin: timing, range limits (56-76 Hz,
// 30-83 kHz, 170 MHz), name, serial text. Its modes: 640x480, 800x600 and
// 1024x768 at 60 Hz established, 1920x1080@60 detailed at 67.5 kHz.
constexpr std::size_t rangeDescriptor = 72;
// The four base-block descriptors are 18 bytes each, starting at 54 (54, 72, 90, 108), so this is
// the fourth descriptor, the one holding the serial text.
constexpr std::size_t serialDescriptor = 108;

DisplayData edid()
{
    return blobData("edid-no-ext-valid.bin");
}

// The serial text's descriptor made a data string: no descriptor is free.
DisplayData withoutSerialText()
{
    DisplayData data = edid();
    // Byte 3 is the descriptor's tag. Retagging it keeps the slot occupied, so --serial-text finds
    // no free descriptor. The checksum is fixed so that the refusal comes from the edit and not
    // from a damaged block.
    data.bytes[serialDescriptor + 3] = 0xFE;
    data.fixEdidChecksums();
    return data;
}

std::vector<std::wstring> names(const std::vector<EdidModes::Mode>& modes)
{
    std::vector<std::wstring> result;
    for (const EdidModes::Mode& mode : modes) {
        result.push_back(mode.name());
    }
    return result;
}

// Returns a pointer into step.fields for the first field with this name that has a value after the
// change, or nullptr. The pointer is valid only while step lives.
const std::wstring* fieldAfter(const EditProcedure::StepReport& step, const std::wstring& name)
{
    for (const EditProcedure::FieldChange& field : step.fields) {
        if (field.name == name && field.after) {
            return &*field.after;
        }
    }
    return nullptr;
}

struct RefusalCase {
    std::string name;
    DisplayData data;
    std::vector<Request> requests;
    Result result;
    // Zero-based index of the request that was refused.
    std::size_t failed;
    // Empty for results that carry no words of their own, such as modesLeftOut, notEdid and
    // damagedHeader.
    std::wstring problem;
    // Steps reported for the changes made before the one refused.
    std::size_t steps;
};

} // namespace

// Every value is parsed before any change is made. A badValue therefore reports no steps even when
// it comes third, while a refusal met during the changes reports the steps made before it. In both
// cases the data come back as given.
TEST(EditProcedureTest, ARefusedListLeavesTheDataAsGiven)
{
    const std::vector<RefusalCase> cases = {
        {"UnknownOption",
         edid(),
         {{L"--serial", L"5"}, {L"--colour", L"red"}},
         Result::badValue,
         1,
         L"This change is not known.",
         0},
        {"BadSerial",
         edid(),
         {{L"--name", L"X"}, {L"--serial", L"12a"}},
         Result::badValue,
         1,
         L"--serial takes a number from 0 to 4294967295.",
         0},
        {"BadRangeSyntax",
         edid(),
         {{L"--range", L"48-144"}},
         Result::badValue,
         0,
         L"--range takes V1-V2:H1-H2 or V1-V2:H1-H2:MHZ, e.g. 48-144:30-160:600.",
         0},
        {"BadModeAfterGoodOnes",
         edid(),
         {{L"--serial", L"5"}, {L"--rgb-only", L""}, {L"--remove-mode", L"1920x1080"}},
         Result::badValue,
         2,
         L"A mode is WIDTHxHEIGHT@HZ in whole numbers, e.g. 1920x1080@60.",
         0},
        // Refused as a change that cannot be made, but before any is made.
        {"BadProductId",
         edid(),
         {{L"--name", L"X"}, {L"--product-id", L"AB12345"}},
         Result::refused,
         1,
         L"A product ID is three letters and four hexadecimal digits, e.g. ABC1234.",
         0},
        {"NoFreeDescriptor",
         withoutSerialText(),
         {{L"--name", L"X"}, {L"--serial-text", L"S1"}},
         Result::refused,
         1,
         L"No unused descriptor is left in the base block.",
         1},
        {"NameTooLong",
         edid(),
         {{L"--serial", L"5"}, {L"--name", L"FOURTEEN CHARS"}},
         Result::refused,
         1,
         L"The text is longer than the 13 characters a descriptor holds.",
         1},
        {"RangeOutOfLimits",
         edid(),
         {{L"--range", L"48-600:30-160"}},
         Result::refused,
         0,
         L"Range limits go from 1 to 510, the lower one first.",
         0},
        {"NoSuchMode",
         edid(),
         {{L"--serial", L"5"}, {L"--remove-mode", L"1280x720@60"}},
         Result::refused,
         1,
         L"No detailed or standard timing has this mode.",
         1},
        {"NoSuchExtension",
         edid(),
         {{L"--drop-extension", L"1"}},
         Result::refused,
         0,
         L"There is no such extension block.",
         0},
        {"NoRoomForAMode",
         edid(),
         {{L"--serial", L"5"}, {L"--name", L"Y"}, {L"--add-mode", L"2560x1440@60"}},
         Result::refused,
         2,
         L"No room for another detailed timing: the base block has no unused descriptor and no CTA-861 block has "
         L"18 bytes free.",
         2},
        {"ModesLeftOut", edid(), {{L"--serial", L"5"}, {L"--range", L"56-76:30-60"}}, Result::modesLeftOut, 1, L"", 1},
        {"NotAnEdid", blobData("data-300-bytes.bin"), {{L"--serial", L"5"}}, Result::notEdid, 0, L"", 0},
        {"DamagedHeader", blobData("edid-damaged-header.bin"), {{L"--serial", L"5"}}, Result::damagedHeader, 0, L"", 0},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // force is false, so range limits that leave out modes end with modesLeftOut and not with
        // done.
        const EditProcedure::Outcome outcome = EditProcedure::run(c.data, c.requests, false);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.failed, c.failed);
        EXPECT_EQ(outcome.problem, c.problem);
        EXPECT_EQ(outcome.steps.size(), c.steps);
        // Checked even when steps were made before the refusal: the outcome keeps the input bytes,
        // never a partly edited copy.
        EXPECT_EQ(outcome.data.bytes, c.data.bytes);
    }
}

TEST(EditProcedureTest, ChangesAreMadeInTheirOrder)
{
    const std::vector<std::pair<std::vector<Request>, std::string>> cases = {
        {{{L"--name", L"FIRST"}, {L"--name", L"SECOND"}}, "SECOND"},
        {{{L"--name", L"SECOND"}, {L"--name", L"FIRST"}}, "FIRST"},
    };
    // Two --name changes in swapped order: the later one must be the name reported in step 1 and
    // the name written.
    for (const auto& [requests, name] : cases) {
        SCOPED_TRACE(name);
        const EditProcedure::Outcome outcome = EditProcedure::run(edid(), requests, false);
        ASSERT_EQ(outcome.result, Result::done);
        ASSERT_EQ(outcome.steps.size(), 2u);
        // The narrow expected name is widened character by character, which works for these ASCII
        // names.
        EXPECT_EQ(*fieldAfter(outcome.steps[1], L"monitor name"), std::wstring(name.begin(), name.end()));
        EXPECT_TRUE(outcome.data.edidChecksumValid());
    }
    // A mode can be made the preferred one once it is added, not before.
    const DisplayData spare = blobData("edid-range-offsets-360hz.bin");
    const EditProcedure::Outcome added =
        EditProcedure::run(spare, {{L"--add-mode", L"1280x720@60"}, {L"--preferred", L"1280x720@60"}}, false);
    ASSERT_EQ(added.result, Result::done) << std::string(added.problem.begin(), added.problem.end());
    ASSERT_EQ(added.steps.size(), 2u);
    // The field shows only width and height, without the rate given in the request.
    EXPECT_EQ(*fieldAfter(added.steps[1], L"preferred timing"), L"1280x720");
    const EditProcedure::Outcome early =
        EditProcedure::run(spare, {{L"--preferred", L"1280x720@60"}, {L"--add-mode", L"1280x720@60"}}, false);
    EXPECT_EQ(early.result, Result::refused);
    EXPECT_EQ(early.failed, 0u);
    // The failed index is 0 and the data are unchanged, so the later --add-mode is never reached.
    EXPECT_EQ(early.problem, L"No detailed timing has this mode.");
    EXPECT_EQ(early.data.bytes, spare.bytes);
}

TEST(EditProcedureTest, ReportsTheFieldsEachChangeMade)
{
    // Two identical serials show a step that changes nothing. The product ID shows a value
    // upper-cased and read as hexadecimal, and dropping every extension shows fields taken away.
    const EditProcedure::Outcome outcome = EditProcedure::run(
        blobData("edid-1ext-valid.bin"),
        {{L"--serial", L"7"}, {L"--serial", L"7"}, {L"--product-id", L"abc00ff"}, {L"--drop-extension", L"all"}},
        false);
    ASSERT_EQ(outcome.result, Result::done);
    ASSERT_EQ(outcome.steps.size(), 4u);
    using Change = EditProcedure::FieldChange;
    const auto expectFields = [](const EditProcedure::StepReport& step, const std::vector<Change>& fields) {
        ASSERT_EQ(step.fields.size(), fields.size());
        for (std::size_t i = 0; i < fields.size(); ++i) {
            EXPECT_EQ(step.fields[i].name, fields[i].name);
            EXPECT_EQ(step.fields[i].before, fields[i].before);
            EXPECT_EQ(step.fields[i].after, fields[i].after);
        }
    };
    EXPECT_TRUE(outcome.steps[0].changed);
    expectFields(outcome.steps[0], {{L"serial number", L"1", L"7"}});
    EXPECT_EQ(outcome.steps[0].bytesChanged, 2u) << "the serial's low byte and the checksum";
    // The same value again changes nothing.
    EXPECT_FALSE(outcome.steps[1].changed);
    EXPECT_TRUE(outcome.steps[1].fields.empty());
    EXPECT_EQ(outcome.steps[1].bytesChanged, 0u);
    // The digits 00ff are hexadecimal and are reported as the decimal 255; 4660 is 0x1234 written
    // in decimal.
    expectFields(outcome.steps[2], {{L"manufacturer", L"OSK", L"ABC"}, {L"product code", L"4660", L"255"}});
    // Fields the change took away come last, with nothing after them.
    const EditProcedure::StepReport& dropped = outcome.steps[3];
    ASSERT_FALSE(dropped.fields.empty());
    EXPECT_EQ(dropped.fields.front().name, L"extension blocks");
    EXPECT_EQ(dropped.fields.front().after, L"0");
    EXPECT_FALSE(dropped.fields.back().after.has_value());
    // 128 + 2: the dropped block's 128 bytes, the base block's extension count byte and its
    // checksum.
    EXPECT_EQ(dropped.bytesChanged, 128u + 2u) << "the block, the count and the checksum";
    EXPECT_EQ(outcome.data.size(), 128u);
}

// Each range is refused with the modes it leaves out and the input bytes unchanged. With force the
// same range is written as given.
TEST(EditProcedureTest, ForceLetsRangeLimitsLeaveOutTheEdidsModes)
{
    struct Case {
        std::wstring range;
        std::vector<std::wstring> leftOut;
        EdidRangeLimits::Values forced;
    };
    // 61 Hz at the least leaves out every 60 Hz mode; 60 kHz or 100 MHz at the most the detailed one alone.
    const std::vector<Case> cases = {
        {L"56-76:30-60", {L"1920x1080@60"}, {56, 76, 30, 60, 170000}},
        {L"61-76:30-83", {L"640x480@60", L"800x600@60", L"1024x768@60", L"1920x1080@60"}, {61, 76, 30, 83, 170000}},
        {L"56-76:30-83:100", {L"1920x1080@60"}, {56, 76, 30, 83, 100000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.range.begin(), c.range.end()));
        const EditProcedure::Outcome checked = EditProcedure::run(edid(), {{L"--range", c.range}}, false);
        EXPECT_EQ(checked.result, Result::modesLeftOut);
        EXPECT_EQ(names(checked.modesLeftOut), c.leftOut);
        EXPECT_EQ(checked.data.bytes, edid().bytes);
        const EditProcedure::Outcome forced = EditProcedure::run(edid(), {{L"--range", c.range}}, true);
        EXPECT_EQ(forced.result, Result::done);
        EXPECT_TRUE(forced.modesLeftOut.empty());
        // Without a third part the clock keeps the blob's 170 MHz. Read values hold the clock in
        // kHz, so 100 MHz reads back as 100000.
        EXPECT_EQ(EdidRangeLimits::read(forced.data), c.forced);
        EXPECT_TRUE(forced.data.edidChecksumValid());
    }
}
