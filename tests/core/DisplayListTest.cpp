/*
 * Tests DisplayList against TestBackends, a DisplayBackends double that hands out prepared
 * TestDisplay objects and records each request in a Trace it shares with those displays. That
 * single vector therefore records enumeration, cloning, destruction and library release in the
 * order they happen. The fixture builds the list around its own TestBackends and keeps a raw
 * pointer to it. offer() loads displays into the back ends, refresh() enumerates, and tests
 * compare the resulting labels and the trace. Covered are the sort order after refresh(), its
 * result when a back end fails, replacement of old entries, copying, teardown and assigning an
 * entry.
 */
#include "display/DisplayList.h"
#include "data/block/DisplayData.h"
#include "data/block/DisplayDataPtr.h"
#include "display/DisplayBackends.h"
#include "display/DisplayImpl.h"
#include "support/CaseName.h"
#include "support/TestBlocks.h"
#include "support/TestDisplay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Trace = std::vector<std::string>;

// Back ends that hand out prepared displays and record what the list asks
// of them in a trace shared with the displays.
class TestBackends : public DisplayBackends {
public:
    // Taking the trace by shared pointer lets the instance made by clone() write into the same
    // vector.
    explicit TestBackends(std::shared_ptr<Trace> sharedTrace)
        : trace(std::move(sharedTrace))
    {
    }
    // Runs when the list gives up its back ends; the teardown test requires this line to be
    // recorded last.
    ~TestBackends() override
    {
        trace->push_back("release libraries");
    }

    std::shared_ptr<Trace> trace;
    // Copying a DisplayPtr clones its display, so each insert into entries below adds one clone
    // line per display.
    std::vector<DisplayPtr> amdDisplays;
    std::vector<DisplayPtr> nvidiaDisplays;
    // Independent of how many displays are appended, so a back end can report failure and still
    // hand out displays.
    bool amdEnumerates = true;
    bool nvidiaEnumerates = true;

    // The new instance shares the trace but none of the prepared displays or flags; the copy test
    // checks only the line recorded here.
    std::unique_ptr<DisplayBackends> clone() const override
    {
        trace->push_back("add library references");
        return std::make_unique<TestBackends>(trace);
    }

    // Appends rather than replacing, so one vector passed to both calls collects the displays of
    // both back ends.
    bool enumerateAmd(std::vector<DisplayPtr>& entries) override
    {
        trace->push_back("enumerate AMD");
        entries.insert(entries.end(), amdDisplays.begin(), amdDisplays.end());
        return amdEnumerates;
    }

    bool enumerateNvidia(std::vector<DisplayPtr>& entries) override
    {
        trace->push_back("enumerate NVIDIA");
        entries.insert(entries.end(), nvidiaDisplays.begin(), nvidiaDisplays.end());
        return nvidiaEnumerates;
    }
};

struct Entry {
    std::string label;
    Bytes edid;
};

class DisplayListTest : public testing::Test {
protected:
    // Shared with every TestDisplay the fixture builds.
    std::shared_ptr<TestMonitor> monitor = std::make_shared<TestMonitor>();
    std::shared_ptr<Trace> trace = std::make_shared<Trace>();
    // Non-owning pointer to the back ends inside list, set by makeList(). It is valid only while
    // list holds them.
    TestBackends* backends = nullptr;
    // Declared after backends and trace so they are initialised first. If backends came later, its
    // own initialiser would reset the pointer makeList() just set back to nullptr.
    std::unique_ptr<DisplayList> list = makeList();

    std::unique_ptr<DisplayList> makeList()
    {
        auto owned = std::make_unique<TestBackends>(trace);
        backends = owned.get();
        return std::make_unique<DisplayList>(std::move(owned));
    }

    // A display as enumeration leaves it: its EDID block read and trimmed.
    DisplayPtr display(const Entry& entry, int vendor, std::uint64_t index)
    {
        auto made =
            std::make_unique<TestDisplay>(monitor, entry.label, vendor, TestDisplay::BackEndIdentifiers{index, index});
        auto block = std::make_unique<DisplayData>(entry.edid);
        block->applySizeLimits();
        made->edid = DisplayDataPtr(std::move(block));
        // From here on, clones and destruction of this display add lines to the fixture trace.
        made->lifeTrace = trace;
        return DisplayPtr(std::move(made));
    }

    void offer(const std::vector<Entry>& amd, const std::vector<Entry>& nvidia)
    {
        for (std::size_t i = 0; i < amd.size(); ++i) {
            // Index i supplies both back-end identifiers, so no two displays from one back end
            // count as the same display.
            backends->amdDisplays.push_back(display(amd[i], Oskal::DisplayImpl::amdVendor, i));
        }
        for (std::size_t i = 0; i < nvidia.size(); ++i) {
            backends->nvidiaDisplays.push_back(display(nvidia[i], Oskal::DisplayImpl::nvidiaVendor, i));
        }
    }

    static std::vector<std::string> labels(const DisplayList& displays)
    {
        std::vector<std::string> result;
        for (const DisplayPtr& entry : displays.entries) {
            // The cast holds because every listed display is a clone of one built by display(),
            // which makes TestDisplay objects.
            result.push_back(static_cast<const TestDisplay&>(*entry).label);
        }
        return result;
    }
};

// Order: product ID, then name, byte by byte as unsigned values; equal keys
// keep the enumeration order (AMD before NVIDIA).

struct OrderCase {
    const char* name;
    std::vector<Entry> amd;
    std::vector<Entry> nvidia;
    std::vector<std::string> order;
};

class DisplayOrderTest : public DisplayListTest, public testing::WithParamInterface<OrderCase> {};

TEST_P(DisplayOrderTest, RefreshSortsByProductIdThenName)
{
    const OrderCase& c = GetParam();
    offer(c.amd, c.nvidia);

    // Both back ends report success by default, so refresh() must return true.
    ASSERT_TRUE(list->refresh());

    EXPECT_EQ(labels(*list), c.order);
    // Each display is cloned once, out of its back end; the sort and the
    // growing list only move them, cloning and destroying none.
    Trace expected{"enumerate AMD"};
    // Clone lines are recorded during enumeration, in offer order, before any sorting takes place.
    for (const Entry& entry : c.amd) {
        expected.push_back("clone " + entry.label);
    }
    expected.push_back("enumerate NVIDIA");
    for (const Entry& entry : c.nvidia) {
        expected.push_back("clone " + entry.label);
    }
    EXPECT_EQ(*trace, expected);
}

// Same manufacturer and name, but the product ID is one lower, so smaller sorts before identical
// on product ID alone.
const Bytes identical = TestBlocks::edid("DEL", 0x4321, "U2720Q");
const Bytes smaller = TestBlocks::edid("DEL", 0x4320, "U2720Q");

// Enough displays that a sort which is not stable reorders equal keys: odd
// positions hold a model that sorts before the one at even positions.
std::vector<Entry> interleaved(const std::string& vendor)
{
    std::vector<Entry> entries;
    // Labels read like "amd same 0" and "amd smaller 1"; both vendors get the same twelve, so 24
    // displays are sorted.
    for (int i = 0; i < 12; ++i) {
        const bool odd = i % 2 == 1;
        entries.push_back({vendor + (odd ? " smaller " : " same ") + std::to_string(i), odd ? smaller : identical});
    }
    return entries;
}

// Expected order: all smaller entries first, amd at odd indices 1, 3 … 11, then nvidia likewise;
// then the same entries at even indices 0 … 10 in the same vendor order.
std::vector<std::string> interleavedOrder()
{
    std::vector<std::string> order;
    for (const int parity : {1, 0}) {
        for (const char* vendor : {"amd", "nvidia"}) {
            for (int i = parity; i < 12; i += 2) {
                order.push_back(vendor + std::string(parity == 1 ? " smaller " : " same ") + std::to_string(i));
            }
        }
    }
    return order;
}

// UnnamedBeforeNamed and PrefixBeforeLongerName follow from comparing names byte by byte with the
// shorter one first. HighBytesAfterAscii holds because 0xC9 compares above 'Z' when read unsigned.
// In EqualKeysKeepEnumerationOrder, the one NVIDIA display with a lower product ID moves ahead of
// all others. UnidentifiableFirst puts pattern blocks ahead of even product ID 0x0000.
INSTANTIATE_TEST_SUITE_P(
    Keys, DisplayOrderTest,
    testing::Values(
        OrderCase{"ProductIdDecidesBeforeName",
                  {{"DEL2000", TestBlocks::edid("DEL", 0x2000, "Alpha")},
                   {"ACR0100", TestBlocks::edid("ACR", 0x0100, "Zulu")},
                   {"DEL1FFF", TestBlocks::edid("DEL", 0x1FFF, "Zulu")}},
                  {},
                  {"ACR0100", "DEL1FFF", "DEL2000"}},
        OrderCase{
            "NameWithinProductId",
            {{"beta", TestBlocks::edid("DEL", 0x4321, "Beta")}, {"alpha", TestBlocks::edid("DEL", 0x4321, "Alpha")}},
            {},
            {"alpha", "beta"}},
        OrderCase{"UnnamedBeforeNamed",
                  {{"named", TestBlocks::edid("DEL", 0x4321, "A")}, {"unnamed", TestBlocks::edid("DEL", 0x4321)}},
                  {},
                  {"unnamed", "named"}},
        OrderCase{"PrefixBeforeLongerName",
                  {{"long", TestBlocks::edid("DEL", 0x4321, "Dell U2720Q")},
                   {"short", TestBlocks::edid("DEL", 0x4321, "Dell")}},
                  {},
                  {"short", "long"}},
        OrderCase{"HighBytesAfterAscii",
                  {{"accented",
                    TestBlocks::edid("DEL", 0x4321,
                                     "\xC9"
                                     "cran")},
                   {"ascii", TestBlocks::edid("DEL", 0x4321, "Zulu")}},
                  {},
                  {"ascii", "accented"}},
        OrderCase{"EqualKeysKeepEnumerationOrder",
                  {{"amd 1", identical}, {"amd 2", identical}},
                  {{"nvidia 1", identical}, {"smaller", smaller}, {"nvidia 2", identical}},
                  {"smaller", "amd 1", "amd 2", "nvidia 1", "nvidia 2"}},
        OrderCase{"ManyEqualKeysKeepEnumerationOrder", interleaved("amd"), interleaved("nvidia"), interleavedOrder()},
        OrderCase{"UnidentifiableFirst",
                  {{"lowest EDID", TestBlocks::edid("@@@", 0x0000)}, {"garbage 1", TestBlocks::pattern(256)}},
                  {{"garbage 2", TestBlocks::pattern(256)}},
                  {"garbage 1", "garbage 2", "lowest EDID"}},
        OrderCase{"DisplayIdAmongEdids",
                  {{"EDID", TestBlocks::edid("XYZ", 0x0002, "A")}},
                  {{"DisplayID", TestBlocks::displayId("XYZ", 0x0001, "B")}},
                  {"DisplayID", "EDID"}}),
    CaseName());

// A sort needs a strict weak ordering: false for a display against itself, and true in at most one
// direction for a pair.
TEST_F(DisplayListTest, DisplayOrderIsStrict)
{
    offer({{"a", TestBlocks::edid("DEL", 0x4321, "A")}, {"b", TestBlocks::edid("DEL", 0x4321, "B")}}, {});
    const DisplayPtr& a = backends->amdDisplays[0];
    const DisplayPtr& b = backends->amdDisplays[1];

    EXPECT_TRUE(DisplayList::displayOrder(a, b));
    EXPECT_FALSE(DisplayList::displayOrder(b, a));
    EXPECT_FALSE(DisplayList::displayOrder(a, a));
}

// refresh(): both back ends always run, AMD first; true when either could
// enumerate.

struct RefreshCase {
    const char* name;
    bool amdEnumerates;
    bool nvidiaEnumerates;
    bool result;
};

class ListRefreshTest : public DisplayListTest, public testing::WithParamInterface<RefreshCase> {};

TEST_P(ListRefreshTest, RunsBothBackEndsAndReportsWhetherEitherEnumerated)
{
    const RefreshCase& c = GetParam();
    backends->amdEnumerates = c.amdEnumerates;
    backends->nvidiaEnumerates = c.nvidiaEnumerates;

    // No displays are offered, so the list ends empty whatever refresh() returns. Both enumerate
    // lines appear even when the first back end fails.
    EXPECT_EQ(list->refresh(), c.result);

    EXPECT_EQ(*trace, (Trace{"enumerate AMD", "enumerate NVIDIA"}));
    EXPECT_TRUE(list->entries.empty());
}

INSTANTIATE_TEST_SUITE_P(BackEnds, ListRefreshTest,
                         testing::Values(RefreshCase{"Neither", false, false, false},
                                         RefreshCase{"AmdOnly", true, false, true},
                                         RefreshCase{"NvidiaOnly", false, true, true},
                                         RefreshCase{"Both", true, true, true}),
                         CaseName());

TEST_F(DisplayListTest, FailedAmdEnumerationLeavesTheNvidiaDisplays)
{
    backends->amdEnumerates = false;
    // A failing first back end neither stops the second nor discards the displays the second hands
    // out.
    offer({}, {{"nvidia", identical}});

    EXPECT_TRUE(list->refresh());

    EXPECT_EQ(labels(*list), (std::vector<std::string>{"nvidia"}));
}

TEST_F(DisplayListTest, RefreshDestroysThePreviousDisplaysFirst)
{
    offer({{"old", identical}}, {});
    ASSERT_TRUE(list->refresh());
    // Clearing keeps "old" from being enumerated again. Clearing the trace leaves only the second
    // refresh's events to compare.
    backends->amdDisplays.clear();
    offer({{"new", identical}}, {});
    trace->clear();

    ASSERT_TRUE(list->refresh());

    // "destroy old" comes first, so the previous entries are released before any back end
    // enumerates.
    EXPECT_EQ(*trace, (Trace{"destroy old", "enumerate AMD", "clone new", "enumerate NVIDIA"}));
    EXPECT_EQ(labels(*list), (std::vector<std::string>{"new"}));
}

TEST_F(DisplayListTest, CopyTakesLibraryReferencesAndClonesEveryDisplayInOrder)
{
    offer({{"b", TestBlocks::edid("DEL", 0x4321, "B")}, {"a", TestBlocks::edid("DEL", 0x4321, "A")}},
          {{"c", TestBlocks::edid("DEL", 0x4321, "C")}});
    ASSERT_TRUE(list->refresh());
    trace->clear();

    // Copying the list clones the back ends, which logs "add library references". It then clones
    // each entry in sorted order a, b, c rather than offer order b, a, c.
    const DisplayList copy(*list);
    // Changing the copy's first EDID and then checking the original below shows that the clones
    // share no block.
    copy.entries[0]->edid->bytes[8] = 0xEE;

    EXPECT_EQ(*trace, (Trace{"add library references", "clone a", "clone b", "clone c"}));
    EXPECT_EQ(labels(copy), labels(*list));
    for (std::size_t i = 0; i < copy.entries.size(); ++i) {
        EXPECT_NE(copy.entries[i].get(), list->entries[i].get());
        // Distinct objects that still count as the same display, since a clone keeps the vendor
        // and identifiers.
        EXPECT_TRUE(copy.entries[i]->isSameDisplay(*list->entries[i]));
    }
    EXPECT_EQ(list->entries[0]->edid->bytes, TestBlocks::edid("DEL", 0x4321, "A"));
}

TEST_F(DisplayListTest, DestroysTheDisplaysBeforeReleasingTheLibraries)
{
    offer({{"a", identical}}, {{"b", identical}});
    ASSERT_TRUE(list->refresh());
    // With the back ends' own displays gone, the list's two entries are the only displays left to
    // destroy.
    backends->amdDisplays.clear();
    backends->nvidiaDisplays.clear();
    trace->clear();

    list.reset();

    // The order between the two destroy lines is not checked, only that library release follows
    // both.
    EXPECT_THAT(*trace, testing::UnorderedElementsAre("destroy a", "destroy b", "release libraries"));
    EXPECT_EQ(trace->back(), "release libraries");
}

TEST_F(DisplayListTest, AssigningAnEntryStoresAClone)
{
    offer({{"listed", identical}}, {});
    ASSERT_TRUE(list->refresh());
    // Built outside the list, so assigning it into an entry must copy it.
    const DisplayPtr selected = display({"selected", TestBlocks::edid("DEL", 0x4321, "New name")}, 0, 0);
    trace->clear();

    // Assignment clones the source before destroying the listed display. Later changes to selected
    // leave the stored clone as it was.
    list->entries[0] = selected;
    selected->edid->bytes[8] = 0xEE;

    EXPECT_EQ(*trace, (Trace{"clone selected", "destroy listed"}));
    EXPECT_EQ(list->entries[0]->edid->bytes, TestBlocks::edid("DEL", 0x4321, "New name"));
}

}
