// Grouping a collection's EDIDs apart from the unit's own fields, and the
// fields that go into the one picked.

#include "data/collection/EdidGroups.h"
#include "core/DataTestSupport.h"
#include "data/block/TransferFault.h"
#include "data/collection/CollectionEntry.h"
#include "data/edid/EdidUnitFields.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace DataTestSupport;

namespace {

// A file of tests/data, read as the collection's entries are.
DisplayData loaded(const std::string& name)
{
    const auto data = CollectionEntry::load((dataDir() / name).wstring());
    EXPECT_TRUE(data) << name;
    return data.value_or(DisplayData());
}

DisplayData entry(const std::string& name)
{
    return loaded("collection/" + name);
}

const std::string groupA1 = "loose/a-2001.bin";
const std::string groupA2 = "loose/sub/a-2002.txt";
const std::string groupB = "loose/b-2004.dat";
const std::string groupC1 = "loose/c-2005.txt";
const std::string groupC2 = "loose/sub/c-2006";

TEST(EdidGroupsTest, KeyLeavesOutSerialAndChecksumsOnly)
{
    EXPECT_NE(entry(groupA1).bytes, entry(groupA2).bytes);
    EXPECT_EQ(EdidGroups::key(entry(groupA1)), EdidGroups::key(entry(groupA2)));
    // B differs from A in its screen size as well as its year.
    EXPECT_NE(EdidGroups::key(entry(groupA1)), EdidGroups::key(entry(groupB)));
}

struct VerdictCase {
    const char* name;
    const char* file;
    EdidGroups::Verdict verdict;
};

class EdidGroupsVerdictTest : public testing::TestWithParam<VerdictCase> {};

TEST_P(EdidGroupsVerdictTest, TakesSoundEdidsOfTheProductOnly)
{
    EdidGroups groups("OSK1234");
    EXPECT_EQ(groups.offer(loaded(GetParam().file)), GetParam().verdict);
    EXPECT_EQ(groups.ordered(std::nullopt).size(), GetParam().verdict == EdidGroups::Verdict::taken ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EdidGroupsVerdictTest,
    testing::Values(VerdictCase{"Sound", "collection/loose/a-2001.bin", EdidGroups::Verdict::taken},
                    VerdictCase{"OtherProduct", "collection/loose/quillon.bin", EdidGroups::Verdict::otherProduct},
                    VerdictCase{"BadChecksum", "collection/loose/damaged-a.bin", EdidGroups::Verdict::damaged},
                    VerdictCase{"DamagedHeader", "edid-damaged-header.bin", EdidGroups::Verdict::damaged},
                    VerdictCase{"NotEdid", "collection/loose/notes.md", EdidGroups::Verdict::notEdid},
                    VerdictCase{"DisplayId", "displayid-v12-product-block.bin", EdidGroups::Verdict::notEdid}),
    CaseName());

const std::string wideUnits = "layout/Digital/Oskal Labs/OSK5678/";

// A 384-byte EDID with fewer blocks held than declared is damaged, however
// sound the blocks it holds.
TEST(EdidGroupsTest, AnEntryCutShortIsLeftOut)
{
    EdidGroups groups("OSK5678");
    EXPECT_EQ(groups.offer(entry(wideUnits + "4E5F60718293")), EdidGroups::Verdict::blocksMissing);
    EXPECT_EQ(groups.offer(entry(wideUnits + "1B2C3D4E5F60")), EdidGroups::Verdict::taken);
    ASSERT_EQ(groups.ordered(std::nullopt).size(), 1u);
    EXPECT_EQ(groups.ordered(std::nullopt).front().data.size(), 384);
}

// Three units of one model, made in other weeks and years, are one group,
// whatever the order they come in; the group keeps the entry whose bytes
// order first and the span of its years.
TEST(EdidGroupsTest, UnitsOfOneModelAreOneGroup)
{
    const std::vector<std::string> units = {wideUnits + "1B2C3D4E5F60", wideUnits + "2C3D4E5F6071",
                                            wideUnits + "3D4E5F607182"};
    const std::vector<std::string> backward(units.rbegin(), units.rend());
    for (const auto& order : {units, backward}) {
        EdidGroups groups("OSK5678");
        for (const std::string& name : order) {
            EXPECT_EQ(groups.offer(entry(name)), EdidGroups::Verdict::taken) << name;
        }
        const auto ordered = groups.ordered(std::nullopt);
        ASSERT_EQ(ordered.size(), 1u);
        EXPECT_EQ(ordered[0].count, 3u);
        EXPECT_EQ(ordered[0].firstYear, 2020);
        EXPECT_EQ(ordered[0].lastYear, 2022);
        EXPECT_EQ(ordered[0].data.bytes, entry(units[0]).bytes);
    }
}

std::vector<std::size_t> counts(const std::vector<EdidGroups::Group>& groups)
{
    std::vector<std::size_t> result;
    for (const auto& group : groups) {
        result.push_back(group.count);
    }
    return result;
}

EdidGroups offered(const std::vector<std::string>& names)
{
    EdidGroups groups("OSK1234");
    for (const std::string& name : names) {
        groups.offer(entry(name));
    }
    return groups;
}

TEST(EdidGroupsTest, LargestFirstWithoutAMonitor)
{
    const auto groups =
        offered({groupB, groupC1, groupA1, groupC2, groupA2, "loose/sub/deeper/a-2003"}).ordered(std::nullopt);
    ASSERT_EQ(counts(groups), (std::vector<std::size_t>{3, 2, 1}));
    EXPECT_EQ(EdidGroups::key(groups[0].data), EdidGroups::key(entry(groupA1)));
    EXPECT_EQ(EdidGroups::key(groups[2].data), EdidGroups::key(entry(groupB)));
}

TEST(EdidGroupsTest, MostLikeTheMonitorFirstThenLargest)
{
    const auto groups = offered({groupA1, groupA2, groupC1, groupB}).ordered(entry("monitor-extension-damaged.bin"));
    ASSERT_EQ(counts(groups), (std::vector<std::size_t>{1, 2, 1}));
    EXPECT_EQ(EdidGroups::key(groups[0].data), EdidGroups::key(entry(groupB)));
    EXPECT_EQ(groups[0].match, EdidGroups::Match::equal);
    EXPECT_EQ(groups[1].match, EdidGroups::Match::differs);
    // The half-erased page is all that differs.
    EXPECT_EQ(groups[0].difference, 16u);
    EXPECT_LT(groups[1].difference, groups[2].difference);
}

// Groups that tie come in the order of their bytes, whatever the order of
// the walk.
TEST(EdidGroupsTest, OrderDoesNotDependOnTheWalk)
{
    const auto forward = offered({groupA1, groupB, groupC1}).ordered(std::nullopt);
    const auto backward = offered({groupC1, groupB, groupA1}).ordered(std::nullopt);
    ASSERT_EQ(forward.size(), 3u);
    for (std::size_t i = 0; i < forward.size(); ++i) {
        EXPECT_EQ(forward[i].data.bytes, backward[i].data.bytes);
    }
}

TEST(EdidGroupsTest, ComparesTheMonitorsReadableBlocksOnly)
{
    const DisplayData damagedExtension = entry("monitor-extension-damaged.bin");
    EXPECT_EQ(EdidGroups::compare(damagedExtension, entry(groupB)), EdidGroups::Match::equal);
    EXPECT_EQ(EdidGroups::compare(damagedExtension, entry(groupA1)), EdidGroups::Match::differs);
    // A sound EDID compares whole: C declares no extension.
    EXPECT_EQ(EdidGroups::compare(entry(groupA1), entry(groupC1)), EdidGroups::Match::differs);
    EXPECT_EQ(EdidGroups::compare(entry("monitor-base-damaged.bin"), entry(groupC1)),
              EdidGroups::Match::nothingReadable);
    // A damaged header alone is put back before the comparison.
    EXPECT_EQ(EdidGroups::compare(blobData("edid-damaged-header.bin"), blobData("edid-no-ext-valid.bin")),
              EdidGroups::Match::equal);
}

TEST(EdidGroupsTest, ProductIdOfADamagedBlock)
{
    EXPECT_EQ(EdidGroups::productIdOf(entry(groupA1)), "OSK1234");
    EXPECT_EQ(EdidGroups::productIdOf(entry("monitor-base-damaged.bin")), "OSK1234");
    Bytes identityOnly(12, 0x00);
    identityOnly = with(identityOnly, 8, {0x3E, 0x6B, 0x34, 0x12});
    EXPECT_EQ(EdidGroups::productIdOf(DisplayData(identityOnly)), "OSK1234");
    identityOnly.pop_back();
    EXPECT_EQ(EdidGroups::productIdOf(DisplayData(identityOnly)), std::nullopt);
    EXPECT_EQ(EdidGroups::productIdOf(entry("monitor-erased.bin")), std::nullopt);
    EXPECT_EQ(EdidGroups::productIdOf(blobData("edid-header-repeated.bin")), std::nullopt);
    // Letter fields of 0 are no letters.
    EXPECT_EQ(EdidGroups::productIdOf(DisplayData(with(Bytes(128, 0x00), 10, {0x34, 0x12}))), std::nullopt);
}

std::string textOf(const EdidUnitFields& serial)
{
    return serial.text ? EdidUnitFields::shownText(*serial.text) : "(none)";
}

TEST(EdidUnitFieldsTest, ReadsWhatCanBeTrusted)
{
    const EdidUnitFields sound = EdidUnitFields::readable(entry(groupA1));
    EXPECT_EQ(sound.number, 2001u);
    EXPECT_EQ(textOf(sound), "OSK2001");

    // The extension's damage leaves the base block sound.
    EXPECT_EQ(EdidUnitFields::readable(entry("monitor-extension-damaged.bin")).number, 777001u);

    // A damaged header alone leaves the rest trusted.
    EXPECT_EQ(EdidUnitFields::readable(blobData("edid-damaged-header.bin")).number, 1u);

    // With the header and a byte beyond it damaged the number may be
    // anything; the text still reads.
    const EdidUnitFields headerless = EdidUnitFields::readable(entry("monitor-base-damaged.bin"));
    EXPECT_EQ(headerless.number, std::nullopt);
    EXPECT_EQ(textOf(headerless), "OSKMON778");

    const EdidUnitFields erased = EdidUnitFields::readable(entry("monitor-erased.bin"));
    EXPECT_EQ(erased.number, std::nullopt);
    EXPECT_EQ(erased.text, std::nullopt);
}

TEST(EdidUnitFieldsTest, ReadsTheDateWhereItCanBeTrusted)
{
    const EdidUnitFields sound = EdidUnitFields::readable(entry("monitor-extension-damaged.bin"));
    ASSERT_TRUE(sound.date);
    EXPECT_EQ(sound.date->week, 23);
    EXPECT_EQ(sound.date->year, 2022);
    // With the header and a byte beyond it damaged, the date may be anything.
    EXPECT_EQ(EdidUnitFields::readable(entry("monitor-base-damaged.bin")).date, std::nullopt);
    // Under an intact header a date no EDID gives is not trusted either.
    Bytes bytes = entry(groupC1).bytes;
    bytes[20] ^= 0x01;
    for (const auto& [week, year] : {std::pair{0x37, 0x1E}, std::pair{0x01, 0xFF}}) {
        const Bytes damaged = with(bytes, 16, {static_cast<std::uint8_t>(week), static_cast<std::uint8_t>(year)});
        EXPECT_EQ(EdidUnitFields::readable(DisplayData(damaged)).date, std::nullopt) << week << " " << year;
    }
    EXPECT_TRUE(EdidUnitFields::readable(DisplayData(bytes)).date);
}

// A block of repeated headers is no EDID's: its bytes 12-15 (FF FF FF 00)
// would otherwise pass for a serial number under an intact header.
TEST(EdidUnitFieldsTest, NothingIsTrustedFromATransferFault)
{
    const DisplayData fault = blobData("edid-header-repeated.bin");
    ASSERT_NE(TransferFault::find(fault), nullptr);
    const EdidUnitFields fields = EdidUnitFields::readable(fault);
    EXPECT_EQ(fields.number, std::nullopt);
    EXPECT_EQ(fields.text, std::nullopt);
    EXPECT_EQ(fields.date, std::nullopt);
}

TEST(EdidUnitFieldsTest, ErasedNumberUnderAnIntactHeaderIsNotTrusted)
{
    Bytes bytes = with(entry(groupC1).bytes, 12, {0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(EdidUnitFields::readable(DisplayData(bytes)).number, std::nullopt);
}

TEST(EdidUnitFieldsTest, PutsTheSerialInAndFixesTheChecksums)
{
    DisplayData data = entry(groupA1);
    const EdidUnitFields monitor = EdidUnitFields::readable(entry("monitor-extension-damaged.bin"));
    EXPECT_TRUE(monitor.putInto(data));
    EXPECT_TRUE(data.edidChecksumValid());
    const EdidUnitFields now = EdidUnitFields::readable(data);
    EXPECT_EQ(now.number, 777001u);
    EXPECT_EQ(textOf(now), "OSKMON777");
    EXPECT_EQ(now.date, (EdidManufactureDate{23, 2022}));
    EXPECT_EQ(EdidGroups::key(data), EdidGroups::key(entry(groupA1)));
}

TEST(EdidUnitFieldsTest, NothingTrustedClearsTheSerial)
{
    DisplayData data = entry(groupA1);
    EXPECT_TRUE(EdidUnitFields{}.putInto(data));
    EXPECT_TRUE(data.edidChecksumValid());
    EXPECT_EQ(Bytes(data.bytes.begin() + 12, data.bytes.begin() + 16), Bytes(4, 0x00));
    EXPECT_EQ(textOf(EdidUnitFields::readable(data)), "");
    // The year is the group's, the week cleared.
    EXPECT_EQ(EdidUnitFields::readable(data).date, (EdidManufactureDate{0, 2020}));
}

TEST(EdidUnitFieldsTest, TextNeedsADescriptorToGoIn)
{
    DisplayData data = blobData("edid-name-fe-only.bin");
    EXPECT_FALSE(EdidUnitFields::readable(entry(groupA1)).putInto(data));
    EXPECT_EQ(EdidUnitFields::readable(data).number, 2001u);
    EXPECT_EQ(EdidUnitFields::readable(data).text, std::nullopt);
    EXPECT_TRUE(data.edidChecksumValid());
}

} // namespace
