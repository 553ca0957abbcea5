/*
 * Tests DisplayPtr's value semantics around TestDisplay. Copying and assigning clone the
 * pointed-to display, an empty pointer copies as empty, and assignment clones before releasing the
 * old display. Self-assignment keeps the display intact. A shared trace records clone and destroy
 * lines, so tests can check how many objects were made and in which order. SameDisplayTest checks
 * that isSameDisplay holds only for an equal vendor and both back-end identifiers, in either
 * direction.
 */
#include "display/DisplayPtr.h"
#include "display/DisplayImpl.h"
#include "support/CaseName.h"
#include "support/TestDisplay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Trace = std::vector<std::string>;

class DisplayPtrTest : public testing::Test {
protected:
    std::shared_ptr<TestMonitor> monitor = std::make_shared<TestMonitor>();
    std::shared_ptr<Trace> trace = std::make_shared<Trace>();

    DisplayPtr make(const std::string& label)
    {
        // Every display made here gets the same vendor and identifiers, so clones and originals
        // compare as the same display.
        auto display = std::make_unique<TestDisplay>(monitor, label, Oskal::DisplayImpl::nvidiaVendor,
                                                     TestDisplay::BackEndIdentifiers{7, 0x4});
        // Three known bytes let tests see whether a change to a copy reached the original.
        display->edid = DisplayDataPtr(std::make_unique<DisplayData>(std::vector<std::uint8_t>{1, 2, 3}));
        display->lifeTrace = trace;
        return DisplayPtr(std::move(display));
    }
};

TEST_F(DisplayPtrTest, NullCopiesAsNull)
{
    const DisplayPtr empty;
    const DisplayPtr copy(empty);
    DisplayPtr assigned = make("old");

    // Assigning an empty pointer releases the old display and logs no clone, since there is
    // nothing to clone.
    assigned = empty;

    EXPECT_FALSE(copy);
    EXPECT_FALSE(assigned);
    EXPECT_EQ(*trace, (Trace{"destroy old"}));
}

TEST_F(DisplayPtrTest, CopyIsAnIndependentCloneOfTheSameDisplay)
{
    const DisplayPtr original = make("source");

    const DisplayPtr copy(original);
    copy->edid->bytes[0] = 0xEE;
    // Changing both blocks of the copy and then checking the original shows that neither block is
    // shared.
    copy->displayId->bytes.push_back(0x12);

    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), original.get());
    EXPECT_TRUE(copy->isSameDisplay(*original));
    EXPECT_EQ(original->edid->bytes, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_TRUE(original->displayId->bytes.empty());
    EXPECT_EQ(*trace, (Trace{"clone source"}));
}

TEST_F(DisplayPtrTest, AssignmentClonesTheSourceBeforeDestroyingTheOldDisplay)
{
    const DisplayPtr source = make("source");
    DisplayPtr target = make("old");

    target = source;

    EXPECT_NE(target.get(), source.get());
    // The clone line precedes the destroy line, so the source is copied before the old display
    // goes away.
    EXPECT_EQ(*trace, (Trace{"clone source", "destroy old"}));
}

TEST_F(DisplayPtrTest, SelfAssignmentKeepsTheDisplay)
{
    DisplayPtr display = make("self");
    const DisplayPtr& alias = display;

    // The display must survive being assigned from itself; its bytes still read back as 1, 2, 3.
    display = alias;

    ASSERT_TRUE(display);
    EXPECT_EQ(display->edid->bytes, (std::vector<std::uint8_t>{1, 2, 3}));
}

struct SameDisplayCase {
    const char* name;
    int vendorA;
    TestDisplay::BackEndIdentifiers idsA;
    int vendorB;
    TestDisplay::BackEndIdentifiers idsB;
    bool same;
};

class SameDisplayTest : public testing::TestWithParam<SameDisplayCase> {};

TEST_P(SameDisplayTest, NeedsTheSameVendorAndBothIdentifiers)
{
    const SameDisplayCase& c = GetParam();
    const auto monitor = std::make_shared<TestMonitor>();
    const TestDisplay a(monitor, "a", c.vendorA, c.idsA);
    const TestDisplay b(monitor, "b", c.vendorB, c.idsB);

    EXPECT_EQ(a.isSameDisplay(b), c.same);
    // Checked in both directions, so isSameDisplay must give the same answer either way round.
    EXPECT_EQ(b.isSameDisplay(a), c.same);
}

constexpr int amd = Oskal::DisplayImpl::amdVendor;
constexpr int nvidia = Oskal::DisplayImpl::nvidiaVendor;

// IdentifiersSwapped shows the identifiers are compared position by position. The last case
// differs only above bit 31, so the comparison must use the full 64-bit values.
INSTANTIATE_TEST_SUITE_P(
    Identifiers, SameDisplayTest,
    testing::Values(
        SameDisplayCase{"SameAmdIndices", amd, {1, 2}, amd, {1, 2}, true},
        SameDisplayCase{
            "SameNvidiaHandleAndMask", nvidia, {0x7FF6'1234'5678, 0x4}, nvidia, {0x7FF6'1234'5678, 0x4}, true},
        SameDisplayCase{"OtherVendorWithEqualValues", amd, {1, 2}, nvidia, {1, 2}, false},
        SameDisplayCase{"OtherAdapter", amd, {1, 2}, amd, {3, 2}, false},
        SameDisplayCase{"OtherDisplayIndex", amd, {1, 2}, amd, {1, 3}, false},
        SameDisplayCase{"IdentifiersSwapped", amd, {1, 2}, amd, {2, 1}, false},
        // GPU handles on 64-bit Windows differ in their upper half as well.
        SameDisplayCase{
            "HandlesDifferingAbove32Bits", nvidia, {0x1'0000'1000, 0x1}, nvidia, {0x2'0000'1000, 0x1}, false}),
    CaseName());

}
