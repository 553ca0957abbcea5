// The edit the window's dialog prepares in steps: changes made one at a
// time on a working copy and checked there, then applied together to the
// original through the edit procedure, with the procedure's words.

#include "DataTestSupport.h"

#include "data/edid/EdidDescriptors.h"
#include "data/edid/EdidModes.h"
#include "procedures/EditDraft.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace DataTestSupport;

namespace {

using Request = EditProcedure::Request;
using Result = EditProcedure::Result;

// Base block 1920x1080@60, range limits 56-76 Hz, 30-83 kHz, 170 MHz, name
// and serial text, no unused descriptor; a CTA-861 block with room.
DisplayData withCta()
{
    // Each call loads the blob again and returns it by value, so withCta().bytes serves as the
    // untouched reference that the tests compare a draft's copies against.
    return blobData("edid-1ext-cta-timing.bin");
}

// make changes only the working copy, and apply replays the changes kept so far and then the
// fields it is given, on the original. The result must match one procedure run with the same three
// requests in the same order.
TEST(EditDraftTest, ApplyMakesTheChangesMadeThenTheFieldsOnTheOriginal)
{
    EditDraft draft(withCta());
    ASSERT_EQ(draft.make({L"--add-mode", L"1280x720@60:cvt"}).result, Result::done);
    // The mode added one line above is what lets --preferred find 1280x720@60; the procedure
    // refuses --preferred for a mode that is not yet a detailed timing.
    ASSERT_EQ(draft.make({L"--preferred", L"1280x720@60"}).result, Result::done);
    EXPECT_EQ(draft.original().bytes, withCta().bytes);
    // Once --preferred has run, the mode it names heads the detailed timings of the working copy,
    // which is how this line checks that the change took.
    EXPECT_EQ(EdidModes::detailed(draft.working()).front().name(), L"1280x720@60");

    // apply passes its argument as requests that come after those made with make, so the serial
    // step is the third one.
    const EditProcedure::Outcome applied = draft.apply({{L"--serial", L"9"}});
    // force is false here as in the draft, so any difference in bytes comes from the order or
    // content of the requests and not from a skipped mode check.
    const EditProcedure::Outcome direct = EditProcedure::run(
        withCta(), {{L"--add-mode", L"1280x720@60:cvt"}, {L"--preferred", L"1280x720@60"}, {L"--serial", L"9"}}, false);
    ASSERT_EQ(applied.result, Result::done);
    EXPECT_EQ(applied.data.bytes, direct.data.bytes);
    EXPECT_EQ(applied.steps.size(), 3u);
}

TEST(EditDraftTest, ARefusedChangeIsNotKept)
{
    EditDraft draft(withCta());
    // 640x400@70 is not listed by this blob, so the procedure refuses the removal and the draft
    // must drop it.
    const EditProcedure::Outcome outcome = draft.make({L"--remove-mode", L"640x400@70"});
    EXPECT_EQ(outcome.result, Result::refused);
    EXPECT_TRUE(draft.made().empty());
    EXPECT_EQ(draft.working().bytes, withCta().bytes);
}

struct RefusalCase {
    const char* name;
    Request request;
    // nullopt when the procedure accepts the request.
    std::optional<std::wstring> words;
};

class EditDraftRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(EditDraftRefusalTest, InTheProceduresWords)
{
    // Each case builds a fresh draft, so no earlier request affects the refusal text.
    EXPECT_EQ(EditDraft(withCta()).refusal(GetParam().request), GetParam().words);
}

// In ModesLeftOut the 30-60 kHz range leaves out 1920x1080@60 at 67.5 kHz; it is named twice
// because each listing of the mode counts, once in the base block and once in the CTA-861 block.
INSTANTIATE_TEST_SUITE_P(
    Requests, EditDraftRefusalTest,
    testing::Values(RefusalCase{"Accepted", {L"--name", L"Office"}, std::nullopt},
                    RefusalCase{"BadValue", {L"--serial", L"-1"}, L"--serial takes a number from 0 to 4294967295."},
                    RefusalCase{"Refused", {L"--drop-extension", L"2"}, L"There is no such extension block."},
                    // The words the command line gives before its advice on --force.
                    RefusalCase{"ModesLeftOut",
                                {L"--range", L"56-76:30-60"},
                                L"The range leaves out modes the EDID lists: 1920x1080@60, 1920x1080@60."}),
    [](const testing::TestParamInfo<RefusalCase>& test) { return test.param.name; });

TEST(EditDraftTest, ChangesRangeOnlyWhenTheRangeLimitsDiffer)
{
    const EditDraft draft(withCta());
    // attempt is called on a const draft, so it reports an outcome without keeping it. Adding
    // 2560x1440@60 ends with range limits unlike the draft's, while adding 1280x720@60 leaves them
    // as they were.
    EXPECT_TRUE(draft.changesRange(draft.attempt({L"--add-mode", L"2560x1440@60"})));
    EXPECT_FALSE(draft.changesRange(draft.attempt({L"--add-mode", L"1280x720@60"})));
}

TEST(EditDraftTest, RgbOnlyOnceTheEncodingsAreGone)
{
    EXPECT_FALSE(EditDraft::isRgbOnly(withCta()));
    // --rgb-only takes no value, so it is passed with an empty string.
    EXPECT_TRUE(EditDraft::isRgbOnly(EditProcedure::run(withCta(), {{L"--rgb-only", L""}}, false).data));
}

TEST(EditDraftTest, TheFieldsValuesAreThoseEditTakes)
{
    const DisplayData data = withCta();
    EXPECT_EQ(EditDraft::name(data), L"OSKAL TEST");
    EXPECT_EQ(EditDraft::serial(data), L"1");
    EXPECT_EQ(EditDraft::serialText(data), L"OSK0001");
    EXPECT_EQ(EditDraft::productId(data), L"OSK1234");
}

TEST(EditDraftTest, ValuesAreComposedAsTheOptionsTakeThem)
{
    // The clock part ":600" is appended only when the clock text is non-empty, which gives the two
    // forms --range accepts.
    EXPECT_EQ(EditDraft::rangeValue(L"48", L"144", L"30", L"230", L"600"), L"48-144:30-230:600");
    EXPECT_EQ(EditDraft::rangeValue(L"48", L"144", L"30", L"230", L""), L"48-144:30-230");
    EXPECT_EQ(EditDraft::modeValue(L"2560", L"1440", L"60", L"rb2"), L"2560x1440@60:rb2");
}

TEST(EditDraftTest, StepLinesAreTheCommandLinesReport)
{
    const EditProcedure::Outcome outcome =
        EditProcedure::run(withCta(), {{L"--serial", L"7"}, {L"--serial", L"7"}, {L"--rgb-only", L""}}, false);
    ASSERT_EQ(outcome.steps.size(), 3u);
    EXPECT_EQ(EditProcedure::stepLines(outcome.steps[0]), std::vector<std::wstring>{L"serial number: 1 -> 7"});
    EXPECT_EQ(EditProcedure::stepLines(outcome.steps[1]), std::vector<std::wstring>{L"Nothing to change."});
    EXPECT_EQ(EditProcedure::stepLines(outcome.steps[2]).size(), 1u);
    EXPECT_NE(EditProcedure::stepLines(outcome.steps[2]).front().find(L"bytes changed in what info does not show."),
              std::wstring::npos);
}

struct SlotCase {
    const char* name;
    const char* blob;
    // Expected count of unused descriptors in the blob.
    std::int32_t unused;
};

class UnusedDescriptorsTest : public testing::TestWithParam<SlotCase> {};

TEST_P(UnusedDescriptorsTest, CountsThoseAfterTheFirst)
{
    EXPECT_EQ(EdidDescriptors::unusedCount(blobData(GetParam().blob)), GetParam().unused);
}

// edid-no-ext-valid.bin fills all four descriptors with timing, range limits, name and serial
// text; the 360 Hz blob leaves one of them unused.
INSTANTIATE_TEST_SUITE_P(Blobs, UnusedDescriptorsTest,
                         testing::Values(SlotCase{"NoneFree", "edid-no-ext-valid.bin", 0},
                                         SlotCase{"OneFree", "edid-range-offsets-360hz.bin", 1}),
                         [](const testing::TestParamInfo<SlotCase>& test) { return test.param.name; });

}
