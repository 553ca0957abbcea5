// The override on Windows over a store of device keys made by the test:
// which key a display's override goes to, and that what it replaces is
// saved first or nothing changes.

#include "procedures/DeviceKeyOverride.h"
#include "core/DataTestSupport.h"
#include "support/CaseName.h"
#include "support/ScratchFolder.h"
#include "support/TestBlocks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Choice = DeviceKeyOverride::Choice;
using Outcome = DeviceKeyOverride::Outcome;
using Instance = MonitorKeyStore::Instance;

// Same manufacturer and product code, so both land under OLD1234, but the names differ and so do
// the bytes. This lets choose tell which key holds the EEPROM's EDID.
const Bytes original = TestBlocks::edid("OLD", 0x1234, "Original", 1);
const Bytes second = TestBlocks::edid("OLD", 0x1234, "Second", 1);

// An in-memory key store in which only OLD1234 has instances, taken from keys. Paths are plain
// strings, so reports can be compared word for word. Writes and removals are recorded in written,
// keyed by instance name.
class FakeKeys : public MonitorKeyStore {
public:
    std::vector<std::wstring> productIds() const override
    {
        return {L"NEW4321", L"OLD1234"};
    }
    std::vector<Instance> instances(const std::wstring& productId) const override
    {
        return productId == L"OLD1234" ? keys : std::vector<Instance>();
    }
    std::wstring productPath(const std::wstring& productId) const override
    {
        return L"KEYS\\" + productId;
    }
    std::wstring overridePath(const std::wstring& productId, const std::wstring& instance) const override
    {
        return productPath(productId) + L"\\" + instance + L"\\EDID_OVERRIDE";
    }
    Result writeOverride(const std::wstring&, const std::wstring& instance, const std::vector<Bytes>& blocks, bool,
                         const BeforeChange& beforeChange) override
    {
        if (refusal) {
            // A set refusal is returned with a code before beforeChange runs, so a denied install
            // writes nothing.
            return {*refusal, 5};
        }
        // The write goes ahead only when beforeChange returns true. The denied case is refused
        // above and finds no overrides folder, which ties the backup to this call.
        if (!beforeChange()) {
            return {Change::stopped};
        }
        // A later write to the same instance replaces the earlier record.
        written[instance] = blocks;
        return {Change::done};
    }
    Result removeOverride(const std::wstring&, const std::wstring& instance, const BeforeChange& beforeChange) override
    {
        // A removal is recorded as an empty list of blocks, which is how the removeAll test spots
        // a removed key in written.
        return writeOverride(L"", instance, {}, false, beforeChange);
    }

    // Each instance gives a name, the EDID held for it, and its present override blocks by index.
    // In the removal test a fourth value is true for A and C and false for B.
    std::vector<Instance> keys;
    // When set, every write and removal fails with this change.
    std::optional<Change> refusal;
    std::map<std::wstring, std::vector<Bytes>> written;
};

struct ChoiceCase {
    std::string name;
    std::vector<Instance> keys;
    Bytes eeprom;
    Choice choice;
    std::wstring instance;
};

class DeviceKeyChoiceTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(DeviceKeyChoiceTest, TakesTheKeyHoldingTheEepromsEdid)
{
    const ChoiceCase& c = GetParam();
    FakeKeys keys;
    keys.keys = c.keys;
    // The EEPROM's bytes are passed as a DisplayData. The cases check both the choice and the
    // chosen key's name, which is empty when no key is chosen.
    const DeviceKeyOverride::Target target = DeviceKeyOverride::choose(keys, DisplayData(c.eeprom));
    EXPECT_EQ(target.choice, c.choice);
    EXPECT_EQ(target.instance.name, c.instance);
}

// A key is chosen when it alone holds the EEPROM's EDID, or when it is the only key even though
// its EDID differs. Two matching keys are refused as several. 128 bytes of 0xFF yield no product
// ID, so even key A, which holds the EDID, is not taken.
INSTANTIATE_TEST_SUITE_P(
    Keys, DeviceKeyChoiceTest,
    testing::Values(
        ChoiceCase{"TheOneHoldingIt", {{L"A", second, {}}, {L"B", original, {}}}, original, Choice::chosen, L"B"},
        ChoiceCase{"TheOnlyOne", {{L"A", second, {}}}, original, Choice::chosen, L"A"},
        ChoiceCase{"NoneHoldingIt", {{L"A", second, {}}, {L"B", second, {}}}, original, Choice::noneHoldsTheEdid, L""},
        ChoiceCase{
            "TwoHoldingIt", {{L"A", original, {}}, {L"B", original, {}}}, original, Choice::severalHoldTheEdid, L""},
        ChoiceCase{"NoKey", {}, original, Choice::noKey, L""},
        ChoiceCase{"NoProductId", {{L"A", original, {}}}, Bytes(128, 0xFF), Choice::noProductId, L""}),
    CaseName());

TEST(DeviceKeyOverrideTest, AnUnreadableDisplayIsFoundByItsProductAndCheckedAgainstTheSystemsCopy)
{
    FakeKeys keys;
    keys.keys = {{L"A", original, {}}};
    // With no EEPROM bytes, chooseByProduct takes the single key under OLD1234.
    const DeviceKeyOverride::Target target = DeviceKeyOverride::chooseByProduct(keys, L"OLD1234");
    ASSERT_EQ(target.choice, Choice::chosen);
    // The check compares the new block, product NEW4321, with the key's own copy. It therefore
    // reports otherProduct and names the monitor as OLD1234.
    const auto check = DeviceKeyOverride::check(target, DisplayData(TestBlocks::edid("NEW", 0x4321)), false);
    EXPECT_EQ(check.verdict, OverrideProcedure::Verdict::otherProduct);
    EXPECT_EQ(check.monitorProductId, L"OLD1234");

    // A second key under the same product makes the choice unreadableAmongSeveral. The report then
    // lists each key name on its own indented line.
    keys.keys.push_back({L"B", second, {}});
    const DeviceKeyOverride::Target several = DeviceKeyOverride::chooseByProduct(keys, L"OLD1234");
    EXPECT_EQ(several.choice, Choice::unreadableAmongSeveral);
    EXPECT_EQ(DeviceKeyOverride::report(several, keys),
              L"Windows has 2 device keys for the monitor OLD1234, and the display's EEPROM cannot be read to tell "
              L"which is its own. Nothing was changed.\n  A\n  B");
}

TEST(DeviceKeyOverrideTest, InstallWritesEveryBlockAfterSavingTheOverrideItReplaces)
{
    const ScratchFolder folder("oskal-device-key");
    FakeKeys keys;
    const Bytes earlier = TestBlocks::edid("OLD", 0x1234, "Earlier", 1);
    // Key A already holds an override of one block at index 0: the first 128 bytes of an EDID
    // named Earlier.
    keys.keys = {{L"A", original, {{0, Bytes(earlier.begin(), earlier.begin() + 128)}}}};
    const DeviceKeyOverride::Target target = DeviceKeyOverride::choose(keys, DisplayData(original));
    // A 384-byte blob of three 128-byte blocks, so three blocks are written.
    const DisplayData whole = DataTestSupport::blobData("edid-2ext-384.bin");

    const DeviceKeyOverride::Result result = DeviceKeyOverride::install(keys, target, whole, folder.path().wstring());
    ASSERT_EQ(result.outcome, Outcome::installed);
    ASSERT_EQ(keys.written.at(L"A").size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(keys.written.at(L"A")[i],
                  Bytes(whole.bytes.begin() + static_cast<std::ptrdiff_t>(i * 128),
                        whole.bytes.begin() + static_cast<std::ptrdiff_t>(i * 128 + 128)));
    }
    EXPECT_EQ(std::filesystem::path(result.backupPath).parent_path(), folder / "overrides");
    // The backup is what the system sees. That is the override's block 0 laid over the system's
    // copy, followed by the copy's block 1, giving 256 bytes here.
    Bytes effective(earlier.begin(), earlier.begin() + 128);
    effective.insert(effective.end(), original.begin() + 128, original.end());
    EXPECT_EQ(DataTestSupport::readBytes(result.backupPath), effective) << "the override over the system's copy";
    EXPECT_EQ(DeviceKeyOverride::report(result, target, keys),
              L"Override installed: 3 block(s) in KEYS\\OLD1234\\A\\EDID_OVERRIDE.\nIt takes effect when the graphics "
              L"driver restarts (Win+Ctrl+Shift+B), or at the next sign-in or reboot.");
}

TEST(DeviceKeyOverrideTest, NothingChangesWithoutTheBackupOrTheRights)
{
    FakeKeys keys;
    keys.keys = {{L"A", original, {{0, Bytes(original.begin(), original.begin() + 128)}}}};
    const DeviceKeyOverride::Target target = DeviceKeyOverride::choose(keys, DisplayData(original));

    // An empty backup folder refuses the removal before anything is written.
    const DeviceKeyOverride::Result noBackup = DeviceKeyOverride::remove(keys, target, L"");
    EXPECT_EQ(noBackup.outcome, Outcome::noBackup);
    EXPECT_TRUE(keys.written.empty());

    const ScratchFolder folder("oskal-device-key");
    // Every write now fails as denied. Install must then give no backup path and create no
    // overrides folder.
    keys.refusal = MonitorKeyStore::Change::denied;
    const DeviceKeyOverride::Result denied =
        DeviceKeyOverride::install(keys, target, DisplayData(second), folder.path().wstring());
    EXPECT_EQ(denied.outcome, Outcome::denied);
    EXPECT_TRUE(denied.backupPath.empty());
    EXPECT_FALSE(std::filesystem::exists(folder / "overrides"));
    EXPECT_TRUE(keys.written.empty());
}

// The way back without a display: Oskal's overrides go, each after its
// backup; another tool's and a key without one are left as they are.
TEST(DeviceKeyOverrideTest, RemoveAllTakesOnlyOskalsOverrides)
{
    const ScratchFolder folder("oskal-device-key");
    FakeKeys keys;
    const Bytes base(original.begin(), original.begin() + 128);
    // A has the value true and an override. B has an override but the value false. C has the value
    // true but no override. Only A and B come back, A first; C has nothing to remove.
    keys.keys = {{L"A", original, {{0, base}}, true}, {L"B", second, {{0, base}}, false}, {L"C", original, {}, true}};

    const std::vector<DeviceKeyOverride::Removal> removals =
        DeviceKeyOverride::removeAll(keys, folder.path().wstring());
    ASSERT_EQ(removals.size(), 2u);
    EXPECT_EQ(removals[0].target.instance.name, L"A");
    EXPECT_FALSE(removals[0].left);
    EXPECT_EQ(removals[0].result.outcome, Outcome::removed);
    // A's override block 0 equals the original's first block, so the override laid over the
    // system's copy is the whole original.
    EXPECT_EQ(DataTestSupport::readBytes(removals[0].result.backupPath), original);
    EXPECT_EQ(removals[1].target.instance.name, L"B");
    EXPECT_TRUE(removals[1].left);
    EXPECT_EQ(DeviceKeyOverride::leftLine(removals[1].target, keys),
              L"Left as it is: KEYS\\OLD1234\\B\\EDID_OVERRIDE holds an override that another tool installed.");
    // Only A was written, with an empty list, which marks a removal; B's override is untouched.
    EXPECT_EQ(keys.written, (std::map<std::wstring, std::vector<Bytes>>{{L"A", {}}}));
}

} // namespace
