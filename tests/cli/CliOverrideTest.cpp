// oskal-cli override on Windows, as a second process against the simulated
// vendor libraries and the real registry of the Wine prefix: the monitor
// device keys are made by the test as Windows makes them, with the
// system's copy of each monitor's EDID.

#include "CliProcess.h"
#include "InfReader.h"

#include "core/DataTestSupport.h"
#include "simulator_support/ScenarioText.h"
#include "simulator_support/SimulatorFixture.h"
#include "simulator_support/UserBackups.h"
#include "support/TestBlocks.h"

#include <windows.h>

#include <sddl.h>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

const Bytes original = TestBlocks::edid("OLD", 0x1234, "Original", 1);
const Bytes desired = TestBlocks::edid("OLD", 0x1234, "Written", 1);
// The same product in a second monitor, told apart by its contents.
const Bytes second = TestBlocks::edid("OLD", 0x1234, "Second", 1);
const Bytes otherProduct = TestBlocks::edid("NEW", 0x4321, "Written", 1);

// Registry path, under HKEY_LOCAL_MACHINE, of the monitor product OLD1234. Each instance name
// below it is one device key, as Windows keeps one per monitor seen.
const std::wstring productKey = L"SYSTEM\\CurrentControlSet\\Enum\\DISPLAY\\OLD1234";
const std::wstring firstInstance = L"5&1a2b3c&0&UID256";
const std::wstring secondInstance = L"5&1a2b3c&0&UID512";

// Each value in this subkey is named by a block number ("0", "1", …) and holds one 128-byte EDID
// block. blocksOf builds the same shape for comparison.
std::wstring overrideKey(const std::wstring& instance)
{
    return productKey + L"\\" + instance + L"\\Device Parameters\\EDID_OVERRIDE";
}

std::string overridePath(const std::wstring& instance)
{
    const std::wstring path = L"HKLM\\" + overrideKey(instance);
    return std::string(path.begin(), path.end());
}

// Takes bytes [number*128, number*128+128), so the vector must hold at least (number+1)*128 bytes.
// For example, block(earlier, 1) is bytes 128 to 255.
Bytes block(const Bytes& bytes, std::size_t number)
{
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(number * 128),
                 bytes.begin() + static_cast<std::ptrdiff_t>(number * 128 + 128));
}

// Scenario text for one simulated display: its id line, then eepromLines for edid at 0xA0. A
// display written without these lines has an EEPROM that gives no EDID.
std::string monitor(int id, const Bytes& edid)
{
    return "display " + std::to_string(id) + "\n" + eepromLines(0xA0, edid);
}

// The device keys of OLD1234, made with the registry's own API and gone
// with the fixture.
class DeviceKeys {
public:
    // Deletes any OLD1234 tree left by an earlier run, so every test starts with no device keys.
    // As a fixture member, this runs before SetUp.
    DeviceKeys()
    {
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, productKey.c_str());
    }
    ~DeviceKeys()
    {
        // A denying ACL first goes, so that the tree can be deleted.
        for (const std::wstring& instance : {firstInstance, secondInstance}) {
            // The result is ignored, so an instance the test never made, whose key fails to open,
            // is simply skipped.
            setSecurity(parametersKey(instance), L"D:(A;;KA;;;WD)");
        }
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, productKey.c_str());
    }
    // One object owns the cleanup of the tree, so no copy may run its destructor too.
    DeviceKeys(const DeviceKeys&) = delete;
    DeviceKeys& operator=(const DeviceKeys&) = delete;

    static std::wstring parametersKey(const std::wstring& instance)
    {
        return productKey + L"\\" + instance + L"\\Device Parameters";
    }

    // RegSetKeyValueW creates any missing subkeys on the path, so the first call builds Device
    // Parameters or EDID_OVERRIDE. On failure, ASSERT_EQ leaves only this helper; the calling test
    // goes on.
    static void setValue(const std::wstring& key, const std::wstring& name, const Bytes& bytes)
    {
        ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, key.c_str(), name.c_str(), REG_BINARY, bytes.data(),
                                  static_cast<DWORD>(bytes.size())),
                  ERROR_SUCCESS);
    }

    // Makes a device key as Windows does: the system's copy of the monitor's EDID, as the binary
    // value EDID under Device Parameters.
    static void addInstance(const std::wstring& instance, const Bytes& edid)
    {
        setValue(parametersKey(instance), L"EDID", edid);
    }

    // Every value of a key, by name; none when the key is missing.
    static std::map<std::wstring, Bytes> values(const std::wstring& key)
    {
        // A std::map orders values by name, so the result compares directly with blocksOf and with
        // the map parsed from an INF.
        std::map<std::wstring, Bytes> found;
        HKEY handle = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) {
            return found;
        }
        // Stops at the first failure. That is normally the end of the values, but it also happens
        // for a value too large for the buffer.
        for (DWORD index = 0;; ++index) {
            // The name and data buffers are fresh on each pass, because RegEnumValueW overwrites
            // nameLength and size with the lengths it used.
            wchar_t name[256] = {};
            DWORD nameLength = 256;
            // 1024 bytes give ample room for one 128-byte block per value.
            Bytes data(1024);
            DWORD size = static_cast<DWORD>(data.size());
            DWORD type = 0;
            if (RegEnumValueW(handle, index, name, &nameLength, nullptr, &type, data.data(), &size) != ERROR_SUCCESS) {
                break;
            }
            // EXPECT rather than ASSERT, so the scan goes on and reports each value of the wrong
            // type.
            EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY)) << "value " << index;
            // size now holds the bytes actually returned, so the unused part of the 1024-byte
            // buffer is trimmed.
            data.resize(size);
            found[name] = data;
        }
        RegCloseKey(handle);
        return found;
    }

    // The value Oskal leaves beside an override it installed.
    static bool marked(const std::wstring& instance)
    {
        // RRF_RT_REG_DWORD restricts the read to a DWORD. A missing value, a value of another
        // type, or any value other than 1 makes this false.
        DWORD value = 0;
        DWORD size = sizeof value;
        return RegGetValueW(HKEY_LOCAL_MACHINE, parametersKey(instance).c_str(), L"OskalOverride", RRF_RT_REG_DWORD,
                            nullptr, &value, &size)
            == ERROR_SUCCESS
            && value == 1;
    }

    // Writes the same marker the CLI leaves, so an override the test wrote counts as one Oskal
    // installed.
    static void mark(const std::wstring& instance)
    {
        const DWORD value = 1;
        ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, parametersKey(instance).c_str(), L"OskalOverride", REG_DWORD,
                                  &value, sizeof value),
                  ERROR_SUCCESS);
    }

    // Everyone may read the key and its values, and no one may change them.
    static void denyChanges(const std::wstring& key)
    {
        // The ACL is protected, so inherited entries do not add rights back. The ASSERT fails when
        // the key does not exist.
        ASSERT_TRUE(setSecurity(key, L"D:P(A;;KRSDWD;;;WD)"));
    }

private:
    // Opens the key with WRITE_DAC only, which is the right needed to replace its DACL. Returns
    // false if the key is missing, or if converting or applying the SDDL fails.
    static bool setSecurity(const std::wstring& key, const wchar_t* sddl)
    {
        HKEY handle = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, WRITE_DAC, &handle) != ERROR_SUCCESS) {
            return false;
        }
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        // Short-circuit: RegSetKeySecurity is reached only when the string converted into a
        // descriptor.
        bool set = ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor, nullptr)
            && RegSetKeySecurity(handle, DACL_SECURITY_INFORMATION, descriptor) == ERROR_SUCCESS;
        // The conversion allocates the descriptor with LocalAlloc, so it is freed here. When the
        // conversion failed it is still null, and LocalFree does nothing with null.
        LocalFree(descriptor);
        RegCloseKey(handle);
        return set;
    }
};

class CliOverrideTest : public SimulatorFixture {
protected:
    // Writes bytes into the fixture's folder and returns the path, ready to pass to oskal-cli as a
    // file argument.
    std::filesystem::path file(const std::string& name, const Bytes& bytes) const
    {
        const auto path = folder / name;
        DataTestSupport::writeBytes(path, bytes);
        return path;
    }

    // Replaced overrides are kept apart from the EEPROM backups.
    static std::filesystem::path overrideBackupFolder()
    {
        return userBackupFolder() / "overrides";
    }

    // The backups of overrides made since the test's start.
    std::set<std::filesystem::path> newBackups() const
    {
        std::set<std::filesystem::path> made;
        // A set difference against the snapshot from SetUp, so backups from earlier runs or other
        // tests never count.
        for (const auto& path : filesIn(overrideBackupFolder())) {
            if (!backupsBefore.contains(path)) {
                made.insert(path);
            }
        }
        return made;
    }

    void SetUp() override
    {
        SimulatorFixture::SetUp();
        // The snapshot is taken once, before any CLI process runs in this test.
        backupsBefore = filesIn(overrideBackupFolder());
    }

    std::set<std::filesystem::path> backupsBefore;
    // Constructed with the fixture and destroyed before its SimulatorFixture base, so each test's
    // registry keys are made fresh and removed afterwards.
    DeviceKeys keys;
};

// Maps "0", "1", … to successive 128-byte blocks; trailing bytes short of a block are dropped. For
// example, 256 bytes give {"0","1"} and 100 bytes give an empty map.
std::map<std::wstring, Bytes> blocksOf(const Bytes& bytes)
{
    std::map<std::wstring, Bytes> blocks;
    for (std::size_t i = 0; i < bytes.size() / 128; ++i) {
        blocks[std::to_wstring(i)] = block(bytes, i);
    }
    return blocks;
}

TEST_F(CliOverrideTest, InstallReplacesTheOverrideAfterItsBackupAndShowAndRemoveFollow)
{
    // One adapter with one display, whose EEPROM holds original. addInstance gives Windows' copy
    // the same bytes.
    useScenario("adl\n" + adapterLine(0, "P") + monitor(0, original));
    DeviceKeys::addInstance(firstInstance, original);
    // An override already there, with a block beyond the new file's.
    const Bytes earlier = TestBlocks::edid("OLD", 0x1234, "Earlier", 1);
    // The earlier override has three values, one more than desired has blocks. Value "2" repeats
    // block 1.
    DeviceKeys::setValue(overrideKey(firstInstance), L"0", block(earlier, 0));
    DeviceKeys::setValue(overrideKey(firstInstance), L"1", block(earlier, 1));
    DeviceKeys::setValue(overrideKey(firstInstance), L"2", block(earlier, 1));

    const CliProcess install = CliProcess::run({L"override", L"install", file("new.bin", desired).wstring()});
    EXPECT_EQ(install.exitCode, 0) << install.err;
    // Exact equality also proves that value "2" was deleted, and not just that values 0 and 1 were
    // overwritten.
    EXPECT_EQ(DeviceKeys::values(overrideKey(firstInstance)), blocksOf(desired));
    const auto backups = newBackups();
    ASSERT_EQ(backups.size(), 1u);
    const std::filesystem::path backup = *backups.begin();
    // The backup joins the values in block order: earlier's 256 bytes, then value "2", which is
    // earlier's block 1 again. That makes 384 bytes.
    Bytes saved = earlier;
    saved.insert(saved.end(), earlier.begin() + 128, earlier.end());
    EXPECT_EQ(DataTestSupport::readBytes(backup), saved) << "block 2 of the override was there too";
    EXPECT_EQ(install.out,
              "The override that was there is saved in " + backup.string() + ".\nOverride installed: 2 block(s) in "
                  + overridePath(firstInstance)
                  + ".\nIt takes effect when the graphics driver restarts (Win+Ctrl+Shift+B), or at the "
                    "next sign-in or reboot.\nTo take it away again: oskal-cli override remove.\n");
    EXPECT_EQ(DeviceKeys::values(overrideKey(firstInstance)).size(), 2u);
    EXPECT_TRUE(DeviceKeys::marked(firstInstance));
    const auto parameters = DeviceKeys::parametersKey(firstInstance);
    // 256 bytes fits original exactly. RegGetValueW writes the length it returned into
    // systemCopySize.
    Bytes systemCopy(256);
    DWORD systemCopySize = static_cast<DWORD>(systemCopy.size());
    EXPECT_EQ(RegGetValueW(HKEY_LOCAL_MACHINE, parameters.c_str(), L"EDID", RRF_RT_REG_BINARY, nullptr,
                           systemCopy.data(), &systemCopySize),
              ERROR_SUCCESS);
    EXPECT_EQ(systemCopy, original) << "the system's copy stays";
    // restore lists only EEPROM backups, so the override backup's file name must not appear in its
    // output.
    const CliProcess restore = CliProcess::run({L"restore"});
    EXPECT_EQ(restore.exitCode, 0) << restore.err;
    EXPECT_EQ(restore.out.find(backup.filename().string()), std::string::npos)
        << "restore offers EEPROM backups only: " << restore.out;

    const CliProcess show = CliProcess::run({L"override", L"show"});
    EXPECT_EQ(show.exitCode, 0) << show.err;
    EXPECT_TRUE(show.out.starts_with("Device key: HKLM\\SYSTEM\\CurrentControlSet\\Enum\\DISPLAY\\OLD1234\\"
                                     "5&1a2b3c&0&UID256\n"
                                     "System's copy of the EDID: equals the display's EEPROM.\n"
                                     "Override: blocks 0, 1 in "
                                     + overridePath(firstInstance)
                                     + "; the monitor's EDID with it:\n"
                                       "  product ID: OLD1234\n"
                                       "  product name: Written\n"))
        << show.out;
    EXPECT_TRUE(show.out.ends_with("\nInstalled by Oskal.\n")) << show.out;

    // Removing an override backs it up first, like install does when replacing one, and it also
    // clears the OskalOverride marker.
    const CliProcess remove = CliProcess::run({L"override", L"remove"});
    EXPECT_EQ(remove.exitCode, 0) << remove.err;
    EXPECT_TRUE(DeviceKeys::values(overrideKey(firstInstance)).empty());
    // Two backups: one from install replacing earlier, one from remove saving desired.
    EXPECT_EQ(newBackups().size(), 2u) << "the installed override is saved before it goes";
    EXPECT_NE(remove.out.find("Override removed from " + overridePath(firstInstance) + ".\n"), std::string::npos)
        << remove.out;
    EXPECT_FALSE(DeviceKeys::marked(firstInstance));

    const CliProcess after = CliProcess::run({L"override", L"show"});
    EXPECT_TRUE(after.out.ends_with("Override: none.\n")) << after.out;
    // A second remove with nothing to take away still succeeds, with exit code 0, and changes
    // nothing.
    const CliProcess again = CliProcess::run({L"override", L"remove"});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.out, "The display has no override; nothing was changed.\n");
}

TEST_F(CliOverrideTest, TheSecondMonitorOfAProductIsToldApartByItsEdid)
{
    // Two displays of one product. Their EDIDs differ only in their contents, so the product ID
    // alone cannot choose between the two device keys.
    useScenario("adl\n" + adapterLine(0, "P") + monitor(0, original) + monitor(1, second));
    DeviceKeys::addInstance(firstInstance, original);
    DeviceKeys::addInstance(secondInstance, second);

    // --display 2 is the second display, so the CLI must pick the device key whose EDID value
    // equals that display's EEPROM, which is secondInstance.
    const CliProcess install =
        CliProcess::run({L"override", L"install", L"--display", L"2", file("new.bin", desired).wstring()});
    EXPECT_EQ(install.exitCode, 0) << install.err;
    EXPECT_EQ(DeviceKeys::values(overrideKey(secondInstance)), blocksOf(desired));
    EXPECT_TRUE(DeviceKeys::values(overrideKey(firstInstance)).empty());
    EXPECT_TRUE(newBackups().empty()) << "no override was there to save";

    // Display 1 maps to firstInstance, which stayed without an override.
    const CliProcess first = CliProcess::run({L"override", L"show", L"--display", L"1"});
    EXPECT_EQ(first.out,
              "Device key: HKLM\\SYSTEM\\CurrentControlSet\\Enum\\DISPLAY\\OLD1234\\5&1a2b3c&0&UID256\n"
              "System's copy of the EDID: equals the display's EEPROM.\n"
              "Override: none.\n");

    // A third key whose EDID is neither leaves the choice to the EDIDs; two
    // keys with the same EDID leave none.
    DeviceKeys::addInstance(L"5&1a2b3c&0&UID768", second);
    const CliProcess ambiguous = CliProcess::run({L"override", L"remove", L"--display", L"2"});
    // Exit code 1 with nothing changed. The override installed above on secondInstance must
    // survive.
    EXPECT_EQ(ambiguous.exitCode, 1);
    EXPECT_TRUE(ambiguous.err.starts_with("Windows has 3 device keys for the monitor OLD1234, and more than one holds "
                                          "the EDID read from the display. Nothing was changed.\n"))
        << ambiguous.err;
    EXPECT_EQ(DeviceKeys::values(overrideKey(secondInstance)), blocksOf(desired));
    // The extra key is taken away at once, leaving only the two instances that the destructor's
    // ACL loop knows.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, (productKey + L"\\5&1a2b3c&0&UID768").c_str());
}

TEST_F(CliOverrideTest, WithoutTheRightsToTheKeyNothingChanges)
{
    useScenario("adl\n" + adapterLine(0, "P") + monitor(0, original));
    DeviceKeys::addInstance(firstInstance, original);
    DeviceKeys::setValue(overrideKey(firstInstance), L"0", block(original, 0));
    // Marked as Oskal's, so remove and remove --all both target this override, not only install.
    DeviceKeys::mark(firstInstance);
    DeviceKeys::denyChanges(overrideKey(firstInstance));
    // Both keys deny changes, so neither the override blocks nor the OskalOverride marker can be
    // written or deleted.
    DeviceKeys::denyChanges(DeviceKeys::parametersKey(firstInstance));

    const std::string refusal = "Changing " + overridePath(firstInstance)
        + " needs an administrator: run oskal-cli from an administrator's command prompt. Nothing was changed.\n";
    // Each of the three commands must fail the same way. An empty stdout also shows that no backup
    // line was printed first.
    for (const std::vector<std::wstring>& words :
         {std::vector<std::wstring>{L"override", L"install", file("new.bin", desired).wstring()},
          std::vector<std::wstring>{L"override", L"remove"},
          std::vector<std::wstring>{L"override", L"remove", L"--all"}}) {
        const CliProcess refused = CliProcess::run(words);
        EXPECT_EQ(refused.exitCode, 1) << refused.out;
        EXPECT_EQ(refused.err, refusal);
        EXPECT_EQ(refused.out, "");
    }
    // Still exactly the one block written above, with nothing partly replaced.
    EXPECT_EQ(DeviceKeys::values(overrideKey(firstInstance)),
              (std::map<std::wstring, Bytes>{{L"0", block(original, 0)}}));
    // The refusal comes before any backup file is written.
    EXPECT_TRUE(newBackups().empty());
}

TEST_F(CliOverrideTest, FilesWriteWouldRefuseAreRefused)
{
    useScenario("adl\n" + adapterLine(0, "P") + monitor(0, original));
    DeviceKeys::addInstance(firstInstance, original);
    // 100 bytes is not a whole number of 128-byte blocks.
    Bytes halfBlock(desired.begin(), desired.begin() + 100);
    const struct {
        const char* name;
        Bytes bytes;
        const char* message;
    } cases[] = {
        {"other.bin", otherProduct,
         "Product ID does not match display: the file is for NEW4321, the display is OLD1234.\n"
         "Nothing was written; give --force to write the data anyway.\n"},
        {"half.bin", halfBlock,
         "holds 100 bytes; an override is made of whole 128-byte EDID blocks. Nothing was changed.\n"},
    };
    // ends_with, since the messages may start with the file's path or other leading text.
    for (const auto& refused : cases) {
        const CliProcess install =
            CliProcess::run({L"override", L"install", file(refused.name, refused.bytes).wstring()});
        EXPECT_EQ(install.exitCode, 1) << refused.name;
        EXPECT_TRUE(install.err.ends_with(refused.message)) << install.err;
    }
    EXPECT_TRUE(DeviceKeys::values(overrideKey(firstInstance)).empty());

    // --force lets only the product-ID check be passed over. The blocks are then written exactly
    // as the file holds them.
    const CliProcess forced =
        CliProcess::run({L"override", L"install", L"--force", file("other.bin", otherProduct).wstring()});
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    EXPECT_EQ(DeviceKeys::values(overrideKey(firstInstance)), blocksOf(otherProduct));
}

// An E-DDC EDID past 256 bytes goes in whole, one value per block.
TEST_F(CliOverrideTest, AnEdidOfThreeBlocksIsInstalledWhole)
{
    useScenario("adl\n" + adapterLine(0, "P") + monitor(0, original));
    DeviceKeys::addInstance(firstInstance, original);
    const Bytes threeBlocks = TestBlocks::edid("OLD", 0x1234, "Written", 2);
    // Checked first, so blocksOf's three entries really cover the whole file: 384 = 3 * 128.
    ASSERT_EQ(threeBlocks.size(), 384u);

    const CliProcess install = CliProcess::run({L"override", L"install", file("eddc.bin", threeBlocks).wstring()});
    EXPECT_EQ(install.exitCode, 0) << install.err;
    // An empty stderr means no warning is printed for the third block.
    EXPECT_EQ(install.err, "");
    EXPECT_EQ(DeviceKeys::values(overrideKey(firstInstance)), blocksOf(threeBlocks));
    EXPECT_TRUE(install.out.starts_with("Override installed: 3 block(s) in ")) << install.out;
}

TEST_F(CliOverrideTest, ADisplayIdIsNoEdidOverride)
{
    useScenario("adl\n" + adapterLine(0, "P") + monitor(0, original));
    DeviceKeys::addInstance(firstInstance, original);
    // A DisplayID blob from the test data, refused with or without --force by the same message.
    const auto path = file("displayid.bin", DataTestSupport::blob("displayid-2sections-256-held.bin"));
    for (const std::vector<std::wstring>& words :
         {std::vector<std::wstring>{L"override", L"install", path.wstring()},
          std::vector<std::wstring>{L"override", L"install", L"--force", path.wstring()}}) {
        const CliProcess refused = CliProcess::run(words);
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_EQ(refused.err,
                  path.string()
                      + " holds a DisplayID; an EDID override takes only an EDID. Nothing was "
                        "changed.\n");
    }
    EXPECT_TRUE(DeviceKeys::values(overrideKey(firstInstance)).empty());
}

// A monitor whose EEPROM does not answer is in no vendor library's list;
// its product ID names its device key, whose copy of the EDID says which
// product it is.
TEST_F(CliOverrideTest, WithoutADdcChannelTheSystemsCopyNamesTheProduct)
{
    // The display has no EEPROM lines, so the vendor library reports no EDID for it.
    useScenario("adl\n" + adapterLine(0, "P") + "display 0\n");
    DeviceKeys::addInstance(firstInstance, original);
    const auto path = file("other.bin", otherProduct).wstring();

    // Here --display names the product ID, because with no readable EEPROM the display cannot be
    // matched by EDID contents.
    const CliProcess refused = CliProcess::run({L"override", L"install", L"--display", L"OLD1234", path});
    EXPECT_EQ(refused.exitCode, 1) << refused.out;
    EXPECT_EQ(refused.err,
              "Product ID does not match display: the file is for NEW4321, the display is OLD1234 (by "
              "the system's copy of its EDID, since its EEPROM cannot be read).\n"
              "Nothing was written; give --force to write the data anyway.\n");
    EXPECT_TRUE(DeviceKeys::values(overrideKey(firstInstance)).empty());

    // With --force the blocks go into firstInstance, the only device key of OLD1234.
    const CliProcess forced = CliProcess::run({L"override", L"install", L"--display", L"OLD1234", L"--force", path});
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    EXPECT_EQ(DeviceKeys::values(overrideKey(firstInstance)), blocksOf(otherProduct));
}

// The exported INF, read as setup reads it, writes what install writes.
TEST_F(CliOverrideTest, ExportedInfCarriesTheOverrideValueByValue)
{
    useScenario("adl\n" + adapterLine(0, "P") + monitor(0, original));
    DeviceKeys::addInstance(firstInstance, original);
    // Export with no override yet fails and leaves no file behind.
    const CliProcess none = CliProcess::run({L"override", L"export", (folder / "none.inf").wstring()});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.err, "The display has no override to export: install one first with oskal-cli override install.\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "none.inf"));

    ASSERT_EQ(CliProcess::run({L"override", L"install", file("new.bin", desired).wstring()}).exitCode, 0);
    const auto infPath = folder / "OLD1234.inf";
    const CliProcess exported = CliProcess::run({L"override", L"export", infPath.wstring()});
    EXPECT_EQ(exported.exitCode, 0) << exported.err;
    const Bytes raw = DataTestSupport::readBytes(infPath);
    const std::string text(raw.begin(), raw.end());
    // The file is read as raw bytes, so the CRLF line endings the usage text shows are checked as
    // written.
    EXPECT_TRUE(text.starts_with("; EDID override for the monitor OLD1234")) << text.substr(0, 200);
    EXPECT_NE(text.find(";     pnputil /add-driver OLD1234.inf /install\r\n"), std::string::npos);
    EXPECT_NE(text.find("CatalogFile"), std::string::npos) << "the header and the Version section speak of signing";

    const InfReader inf(text);
    EXPECT_EQ(inf.value("Version", "Class"), "Monitor");
    EXPECT_EQ(inf.value("Version", "ClassGUID"), "{4d36e96e-e325-11ce-bfc1-08002be10318}");
    EXPECT_EQ(inf.value("Version", "Signature"), "\"$WINDOWS NT$\"");
    EXPECT_EQ(inf.value("Manufacturer", "%Provider%"), "Override,NTx86,NTamd64,NTarm64");
    // The hardware ID MONITOR\OLD1234 ties the INF to this product's monitors.
    EXPECT_EQ(inf.value("Override.NTamd64", "%Monitor%"), "Override.Install,MONITOR\\OLD1234");
    EXPECT_EQ(inf.value("Override.Install.HW", "AddReg"), "Override.AddReg");

    std::map<std::wstring, Bytes> values;
    // A missing section gives no lines. The values map then stays empty and fails the comparisons
    // below.
    for (const std::string& line : inf.section("Override.AddReg").value_or(std::vector<std::string>())) {
        // Fields are: root HKR, subkey EDID_OVERRIDE, value name, type flag, then one field per
        // data byte.
        const std::vector<std::string> fields = InfReader::fields(line);
        ASSERT_GE(fields.size(), 4u) << line;
        EXPECT_EQ(fields[0], "HKR");
        EXPECT_EQ(fields[1], "EDID_OVERRIDE");
        EXPECT_EQ(fields[3], "0x01") << "REG_BINARY";
        Bytes bytes;
        for (std::size_t i = 4; i < fields.size(); ++i) {
            const auto byte = InfReader::byteField(fields[i]);
            ASSERT_TRUE(byte) << fields[i];
            bytes.push_back(*byte);
        }
        // The value name is widened by plain character copy, to match the registry's value names
        // such as L"0".
        values[std::wstring(fields[2].begin(), fields[2].end())] = bytes;
    }
    // The INF must carry exactly what install wrote, value by value. The second check ties both to
    // the file's blocks.
    EXPECT_EQ(values, DeviceKeys::values(overrideKey(firstInstance)));
    EXPECT_EQ(values, blocksOf(desired));
}

// The way back with no screen to see: remove --all asks no display (in safe
// mode no vendor library answers) and takes away only what Oskal installed.
TEST_F(CliOverrideTest, RemoveAllTakesEveryOverrideOskalInstalledAndLeavesOtherTools)
{
    useScenario("adl\n" + adapterLine(0, "P") + monitor(0, original) + monitor(1, second));
    DeviceKeys::addInstance(firstInstance, original);
    DeviceKeys::addInstance(secondInstance, second);
    // --display 1 is firstInstance, whose override is then marked as Oskal's.
    ASSERT_EQ(
        CliProcess::run({L"override", L"install", L"--display", L"1", file("new.bin", desired).wstring()}).exitCode, 0);
    // Written without the marker, so it counts as an override from another tool.
    DeviceKeys::setValue(overrideKey(secondInstance), L"0", block(otherProduct, 0));
    const CliProcess other = CliProcess::run({L"override", L"show", L"--display", L"2"});
    EXPECT_TRUE(other.out.ends_with("\nInstalled by another tool.\n")) << other.out;
    // From here the vendor library lists no adapters, so remove --all must work from the registry
    // alone.
    useScenario("adl\n");

    const CliProcess removed = CliProcess::run({L"override", L"remove", L"--all"});
    EXPECT_EQ(removed.exitCode, 0) << removed.err;
    EXPECT_EQ(removed.err, "");
    const auto backups = newBackups();
    ASSERT_EQ(backups.size(), 1u);
    // Only the Oskal override is backed up, and its bytes are those install wrote.
    EXPECT_EQ(DataTestSupport::readBytes(*backups.begin()), desired);
    const std::string left =
        "Left as it is: " + overridePath(secondInstance) + " holds an override that another tool installed.\n";
    // The order is: backup line, removal, how the EDID comes back, then the key left alone.
    EXPECT_EQ(removed.out,
              "The override that was there is saved in " + backups.begin()->string() + ".\nOverride removed from "
                  + overridePath(firstInstance)
                  + ".\nThe monitor's own EDID comes back when the graphics driver restarts (Win+Ctrl+Shift+B), or at "
                    "the next sign-in or reboot.\n"
                  + left);
    EXPECT_TRUE(DeviceKeys::values(overrideKey(firstInstance)).empty());
    EXPECT_FALSE(DeviceKeys::marked(firstInstance));
    EXPECT_EQ(DeviceKeys::values(overrideKey(secondInstance)),
              (std::map<std::wstring, Bytes>{{L"0", block(otherProduct, 0)}}));

    // Run again, only the other tool's override remains. It is reported again, and the exit code
    // is still 0.
    const CliProcess again = CliProcess::run({L"override", L"remove", L"--all"});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out, left + "No override installed by Oskal was found; nothing was changed.\n");
    EXPECT_EQ(DeviceKeys::values(overrideKey(secondInstance)).size(), 1u);
}

} // namespace
