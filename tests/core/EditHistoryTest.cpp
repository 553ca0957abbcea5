// The edit history on real edits of an EDID blob: undo and redo walk the
// steps both ways, a new edit or a new start forgets what it should, and
// "modified" compares with the data as read or loaded, not with the steps.

#include "DataTestSupport.h"

#include "data/block/DisplayDataPtr.h"
#include "data/edits/EdidExtensionDrop.h"
#include "data/edits/EdidProductIdEdit.h"
#include "data/edits/EdidRgbOnly.h"
#include "data/edits/EditHistory.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace DataTestSupport;

namespace {

DisplayDataPtr hold(const DisplayData& data)
{
    return DisplayDataPtr(std::make_unique<DisplayData>(data));
}

class EditHistoryTest : public testing::Test {
protected:
    EditHistoryTest()
    {
        history.restart(*current);
    }

    // The current data with one more change made by an editing unit, as
    // the Edit dialog hands it over.
    template <class Change>
    DisplayDataPtr edited(Change change) const
    {
        DisplayDataPtr next = current;
        change(*next);
        return next;
    }

    // Three edits, each on the result of the one before; returns the bytes
    // before the first and after each.
    std::vector<Bytes> applyThree()
    {
        std::vector<Bytes> states = {current->bytes};
        history.apply(current, edited([](DisplayData& data) { EdidProductIdEdit::write(data, "ABC1234"); }));
        states.push_back(current->bytes);
        history.apply(current, edited([](DisplayData& data) { EdidRgbOnly::apply(data); }));
        states.push_back(current->bytes);
        history.apply(current, edited([](DisplayData& data) { EdidExtensionDrop::drop(data, 1); }));
        states.push_back(current->bytes);
        return states;
    }

    DisplayDataPtr current = hold(blobData("edid-1ext-valid.bin"));
    EditHistory history;
};

TEST_F(EditHistoryTest, UndoAndRedoWalkThreeEditsBackAndForth)
{
    const std::vector<Bytes> states = applyThree();
    ASSERT_NE(states[0], states[1]);
    ASSERT_NE(states[1], states[2]);
    ASSERT_NE(states[2], states[3]);
    for (int state = 2; state >= 0; --state) {
        ASSERT_TRUE(history.undo(current));
        EXPECT_EQ(current->bytes, states[static_cast<std::size_t>(state)]) << "after undoing to state " << state;
    }
    for (std::size_t state = 1; state <= 3; ++state) {
        ASSERT_TRUE(history.redo(current));
        EXPECT_EQ(current->bytes, states[state]) << "after redoing to state " << state;
    }
}

TEST_F(EditHistoryTest, UndoAtTheStartAndRedoAtTheEndLeaveTheDataAsTheyAre)
{
    const Bytes start = current->bytes;
    EXPECT_FALSE(history.undo(current));
    EXPECT_FALSE(history.redo(current));
    EXPECT_EQ(current->bytes, start);

    const std::vector<Bytes> states = applyThree();
    EXPECT_FALSE(history.redo(current));
    EXPECT_EQ(current->bytes, states[3]);
    for (int undone = 0; undone < 3; ++undone) {
        ASSERT_TRUE(history.undo(current));
    }
    EXPECT_FALSE(history.undo(current));
    EXPECT_EQ(current->bytes, start);
}

TEST_F(EditHistoryTest, ANewEditAfterUndoForgetsWhatWasUndone)
{
    const std::vector<Bytes> states = applyThree();
    ASSERT_TRUE(history.undo(current));
    ASSERT_TRUE(history.undo(current));
    history.apply(current, edited([](DisplayData& data) { EdidProductIdEdit::write(data, "XYZ0001"); }));
    const Bytes newest = current->bytes;

    EXPECT_FALSE(history.redo(current));
    EXPECT_EQ(current->bytes, newest);
    ASSERT_TRUE(history.undo(current));
    EXPECT_EQ(current->bytes, states[1]);
}

TEST_F(EditHistoryTest, RestartForgetsEveryStepAndTakesTheNewDataAsUnmodified)
{
    applyThree();
    ASSERT_TRUE(history.undo(current));
    current = hold(blobData("edid-no-ext-valid.bin"));
    history.restart(*current);

    EXPECT_FALSE(history.modified(*current));
    EXPECT_FALSE(history.undo(current));
    EXPECT_FALSE(history.redo(current));
    EXPECT_EQ(current->bytes, blob("edid-no-ext-valid.bin"));
}

TEST_F(EditHistoryTest, ModifiedFollowsTheBytesNotTheNumberOfSteps)
{
    EXPECT_FALSE(history.modified(*current));
    const Bytes start = current->bytes;
    history.apply(current, edited([](DisplayData& data) { EdidProductIdEdit::write(data, "ABC1234"); }));
    EXPECT_TRUE(history.modified(*current));

    // A second edit that puts the first one's bytes back: two steps to
    // undo, but the data are those read.
    history.apply(current, hold(DisplayData(start)));
    EXPECT_FALSE(history.modified(*current));

    ASSERT_TRUE(history.undo(current));
    EXPECT_TRUE(history.modified(*current));
    ASSERT_TRUE(history.undo(current));
    EXPECT_FALSE(history.modified(*current));
}

TEST_F(EditHistoryTest, TheStepsAreCopiesThatAChangeInPlaceDoesNotReach)
{
    const Bytes start = current->bytes;
    DisplayDataPtr handed = edited([](DisplayData& data) { EdidRgbOnly::apply(data); });
    const Bytes edit = handed->bytes;
    history.apply(current, handed);
    // The dialog keeps its own copy and the window repairs in place: the
    // history sees neither.
    handed->bytes[0] ^= 0xFF;
    EXPECT_EQ(current->bytes, edit);
    current->bytes[20] ^= 0xFF;
    EXPECT_TRUE(history.modified(*current));

    ASSERT_TRUE(history.undo(current));
    EXPECT_EQ(current->bytes, start);
    EXPECT_FALSE(history.modified(*current));
}

}
