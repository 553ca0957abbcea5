// The find procedure as the window will run it: its typed outcome, the
// progress it reports and the cancel it takes through the same callback.

#include "procedures/FindProcedure.h"
#include "core/DataTestSupport.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

using namespace DataTestSupport;

namespace {

// Builds the wide path of one tree under the test data's collection folder, the form a request's
// folder takes.
std::wstring collection(const std::string& tree)
{
    return (dataDir() / "collection" / tree).wstring();
}

// A request by product ID alone: the third member, the monitor's own data, stays empty, unlike the
// result cases that leave the ID out and pass own data instead.
FindProcedure::Request request(const std::string& tree, const std::string& productId)
{
    return {collection(tree), productId, std::nullopt};
}

// A progress callback that never cancels, for tests that judge only the outcome.
const FindProcedure::Progress keepGoing = [](const CollectionWalk::Tally&) { return true; };

TEST(FindProcedureTest, ReportsEveryFileRead)
{
    // Records tally.entries at each call, so the vector shows both how often progress ran and how
    // the count grew between calls.
    std::vector<std::size_t> reported;
    const FindProcedure::Outcome outcome =
        FindProcedure::run(request("loose", "OSK1234"), [&](const CollectionWalk::Tally& tally) {
            reported.push_back(tally.entries);
            return true;
        });
    EXPECT_EQ(outcome.result, FindProcedure::Result::found);
    // Ten files, the empty one unreadable.
    EXPECT_EQ(reported, (std::vector<std::size_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // The final tally agrees with the last report: nine entries read, of which 6 were taken and
    // fell into 3 groups.
    EXPECT_EQ(outcome.tally.walk.entries, 9u);
    EXPECT_EQ(outcome.tally.taken, 6u);
    EXPECT_EQ(outcome.groups.size(), 3u);
}

// Returning false from progress is the cancel. Here the callback answers true at entries 1 and
// false at entries 2, so it runs exactly twice and the walk stops there.
TEST(FindProcedureTest, CancelStopsTheWalk)
{
    std::size_t calls = 0;
    const FindProcedure::Outcome outcome =
        FindProcedure::run(request("loose", "OSK1234"), [&](const CollectionWalk::Tally& tally) {
            ++calls;
            return tally.entries < 2;
        });
    EXPECT_EQ(outcome.result, FindProcedure::Result::cancelled);
    EXPECT_EQ(calls, 2u);
    EXPECT_EQ(outcome.tally.walk.entries, 2u);
    // A cancelled run hands back no groups, even though two entries were already read.
    EXPECT_TRUE(outcome.groups.empty());
}

// Cancelling at the very first report stops the walk of the layout tree after one entry.
TEST(FindProcedureTest, CancelInTheLayout)
{
    const FindProcedure::Outcome outcome =
        FindProcedure::run(request("layout", "OSK5678"), [](const CollectionWalk::Tally&) { return false; });
    EXPECT_EQ(outcome.result, FindProcedure::Result::cancelled);
    EXPECT_EQ(outcome.tally.walk.entries, 1u);
}

// One row: the name labels the case, the request is run with keepGoing, and result is the outcome
// it must give.
struct ResultCase {
    const char* name;
    FindProcedure::Request request;
    FindProcedure::Result result;
};

class FindProcedureResultTest : public testing::TestWithParam<ResultCase> {};

TEST_P(FindProcedureResultTest, SaysWhatWasFound)
{
    EXPECT_EQ(FindProcedure::run(GetParam().request, keepGoing).result, GetParam().result);
}

// Covers each Result: a missing folder, a file passed as the folder, no entry for the ID, and two
// requests without a product ID that take it from the own data instead; the repeated-header data
// gives no ID.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindProcedureResultTest,
    testing::Values(ResultCase{"Found", request("layout", "OSK5678"), FindProcedure::Result::found},
                    ResultCase{"NoEntry", request("layout", "OSK9999"), FindProcedure::Result::noEntry},
                    ResultCase{"FolderMissing", request("missing", "OSK1234"), FindProcedure::Result::folderMissing},
                    ResultCase{"NotAFolder", request("monitor-wide.bin", "OSK1234"), FindProcedure::Result::notAFolder},
                    ResultCase{"NoProductId",
                               {collection("layout"), std::nullopt, blobData("edid-header-repeated.bin")},
                               FindProcedure::Result::noProductId},
                    ResultCase{"ProductIdFromOwn",
                               {collection("layout"), std::nullopt, blobData("edid-no-ext-valid.bin")},
                               FindProcedure::Result::found}),
    CaseName());

// Searching by the own block's ID finds OSK5678 with one block missing; pick then builds the
// chosen entry with the monitor's own fields put back.
TEST(FindProcedureTest, PickPutsTheMonitorsFieldsBack)
{
    const DisplayData own = blobData("collection/monitor-wide.bin");
    const FindProcedure::Outcome outcome = FindProcedure::run({collection("layout"), std::nullopt, own}, keepGoing);
    ASSERT_EQ(outcome.result, FindProcedure::Result::found);
    EXPECT_EQ(outcome.productId, "OSK5678");
    EXPECT_EQ(outcome.tally.blocksMissing, 1u);
    // Index 2 yields no pick but index 1 does. The picked block is 384 bytes with a valid
    // checksum, and its number, text and date come from the own block.
    EXPECT_FALSE(FindProcedure::pick(outcome, 2, own));
    const std::optional<FindProcedure::Pick> picked = FindProcedure::pick(outcome, 1, own);
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->data.size(), 384);
    EXPECT_TRUE(picked->data.edidChecksumValid());
    EXPECT_EQ(picked->own.number, 778001u);
    EXPECT_TRUE(picked->textPlaced);
    EXPECT_EQ(picked->date, (EdidManufactureDate{0xFF, 2023}));
}

} // namespace
