/*
 * Checks that DisplayDataPtr copies the DisplayData it owns. A copy or an assignment gets its own
 * block with the same bytes and fullSize, so repairing one never shows in the other.
 * Self-assignment keeps the block, and an empty pointer copies and assigns as empty. The fixture's
 * source holds the damaged-header blob with fullSize 300, a size not derived from the bytes, so a
 * copy that kept only the bytes would fail.
 */
#include "DataTestSupport.h"

#include "data/block/DisplayDataPtr.h"

#include <gtest/gtest.h>

#include <memory>

using namespace DataTestSupport;

namespace {

class DisplayDataPtrTest : public testing::Test {
protected:
    DisplayDataPtrTest()
    {
        source->fullSize = 300;
    }

    const Bytes damaged = blob("edid-damaged-header.bin");
    DisplayDataPtr source{std::make_unique<DisplayData>(damaged)};
};

TEST_F(DisplayDataPtrTest, CopyHoldsItsOwnBlock)
{
    DisplayDataPtr copy(source);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), source.get());
    EXPECT_EQ(copy->bytes, damaged);
    EXPECT_EQ(copy->fullSize, 300);
    copy->repairHeader();
    EXPECT_TRUE(copy->hasEdidHeader());
    EXPECT_EQ(source->bytes, damaged) << "repairing the copy must leave the source alone";
}

TEST_F(DisplayDataPtrTest, AssignedCopyReplacesTheOldBlock)
{
    DisplayDataPtr target(std::make_unique<DisplayData>(blob("edid-1ext-valid.bin")));
    target = source;
    EXPECT_EQ(target->bytes, damaged);
    EXPECT_EQ(target->fullSize, 300);
    (*target).repairHeader();
    EXPECT_EQ(source->bytes, damaged);
}

TEST_F(DisplayDataPtrTest, SelfAssignmentKeepsTheBlock)
{
    DisplayDataPtr& alias = source;
    source = alias;
    ASSERT_TRUE(source);
    EXPECT_EQ(source->bytes, damaged);
    EXPECT_EQ(source->fullSize, 300);
}

TEST_F(DisplayDataPtrTest, EmptyCopiesAsEmpty)
{
    const DisplayDataPtr empty;
    EXPECT_FALSE(DisplayDataPtr(empty));
    source = empty;
    EXPECT_FALSE(source);
    EXPECT_EQ(source.get(), nullptr);
}

} // namespace
