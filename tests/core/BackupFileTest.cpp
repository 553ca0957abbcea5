/*
 * Exercises BackupFile::save against a scratch folder at one fixed write time. The cases cover
 * names made of time, EEPROM kind and product ID, where characters unfit for a file name become
 * underscores. They also cover numbered suffixes for names already taken, bytes written unchanged,
 * missing folders created, and no write at all when the folder cannot be made. The fixture's save
 * helper also checks that the reported path is absolute and lies in the scratch folder.
 */
#include "DataTestSupport.h"

#include "data/block/DisplayData.h"
#include "data/files/BackupFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace DataTestSupport;

namespace {

using Kind = BackupFile::Kind;

// 2026-12-16 15:30:12.600 local time: the name keeps the second, truncated.
std::chrono::system_clock::time_point writeTime()
{
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from zero; tm_isdst -1 lets mktime work out daylight
    // saving itself, so the fields are read as the local wall-clock time.
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 16;
    local.tm_hour = 15;
    local.tm_min = 30;
    local.tm_sec = 12;
    local.tm_isdst = -1;
    // The 600 ms fraction checks that the name truncates to the second instead of rounding up.
    return std::chrono::system_clock::from_time_t(std::mktime(&local)) + std::chrono::milliseconds(600);
}

DisplayData edidWithManufacturer(std::uint8_t high, std::uint8_t low)
{
    DisplayData data = blobData("edid-no-ext-valid.bin");
    // In EDID, bytes 8 and 9 hold the packed manufacturer letters; the checksums are fixed
    // afterwards so only the letters change.
    data.bytes[8] = high;
    data.bytes[9] = low;
    data.fixEdidChecksums();
    return data;
}

// The DisplayID 1.2 blob with its three manufacturer letters replaced.
DisplayData displayIdWithManufacturer(const std::string& letters)
{
    DisplayData data = blobData("displayid-v12-product-block.bin");
    // The letters overwrite the bytes from offset 7 onward, and the checksums are fixed so the
    // block stays valid.
    std::copy(letters.begin(), letters.end(), data.bytes.begin() + 7);
    data.fixDisplayIdChecksums();
    return data;
}

std::vector<std::string> folderContent(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Sorting makes the result independent of the order in which the directory is listed.
    std::sort(names.begin(), names.end());
    return names;
}

class BackupFileTest : public testing::Test {
protected:
    // The saved file's name, or an empty text when save() failed.
    std::string save(const DisplayData& block, Kind kind)
    {
        std::wstring path;
        if (!BackupFile::save(block, kind, folder.path().wstring(), writeTime(), path)) {
            return {};
        }
        const std::filesystem::path saved(path);
        EXPECT_TRUE(saved.is_absolute());
        // Compared with the absolute form of the folder, because the reported path is checked to
        // be absolute.
        EXPECT_EQ(saved.parent_path(), std::filesystem::absolute(folder.path()));
        return saved.filename().string();
    }

    ScratchFolder folder;
};

struct NameCase {
    std::string name;
    // A function rather than a value, so each case builds its block when the test runs.
    std::function<DisplayData()> block;
    Kind kind;
    std::string fileName;
};

class BackupFileNameTest : public BackupFileTest, public testing::WithParamInterface<NameCase> {};

TEST_P(BackupFileNameTest, NamesTheFileAfterTimeKindAndProductId)
{
    EXPECT_EQ(save(GetParam().block(), GetParam().kind), GetParam().fileName);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, BackupFileNameTest,
    testing::Values(
        NameCase{"Edid", [] { return blobData("edid-no-ext-valid.bin"); }, Kind::edid,
                 "20261216-153012-EDID-OSK1234.bin"},
        NameCase{"DisplayId", [] { return blobData("displayid-v12-product-block.bin"); }, Kind::displayId,
                 "20261216-153012-DisplayID-XYZBEEF.bin"},
        // The kind is the EEPROM's, whatever its block holds.
        NameCase{"EdidInDisplayIdEeprom", [] { return blobData("edid-no-ext-valid.bin"); }, Kind::displayId,
                 "20261216-153012-DisplayID-OSK1234.bin"},
        NameCase{"NoProductId", [] { return blobData("data-300-bytes.bin"); }, Kind::edid, "20261216-153012-EDID.bin"},
        NameCase{"EmptyBlock", [] { return DisplayData(); }, Kind::displayId, "20261216-153012-DisplayID.bin"},
        // Manufacturer letters 28 are backslashes.
        NameCase{"BackslashLetters", [] { return edidWithManufacturer(0x73, 0x9C); }, Kind::edid,
                 "20261216-153012-EDID-___1234.bin"},
        NameCase{"PunctuationLetters", [] { return displayIdWithManufacturer("?:*"); }, Kind::displayId,
                 "20261216-153012-DisplayID-___BEEF.bin"},
        NameCase{"QuoteAndBars", [] { return displayIdWithManufacturer("\"|/"); }, Kind::displayId,
                 "20261216-153012-DisplayID-___BEEF.bin"},
        NameCase{"AngleBrackets", [] { return displayIdWithManufacturer("<A>"); }, Kind::displayId,
                 "20261216-153012-DisplayID-_A_BEEF.bin"}),
    CaseName());

TEST_F(BackupFileTest, SameSecondGetsSuffixAndKeepsEarlierFiles)
{
    DisplayData first = blobData("edid-no-ext-valid.bin");
    DisplayData second = first;
    // Changing a byte away from the manufacturer and product fields leaves the base name the same,
    // so only the suffix can tell the three files apart.
    second.bytes[20] ^= 0xFF;
    DisplayData third = first;
    third.bytes[21] ^= 0xFF;

    EXPECT_EQ(save(first, Kind::edid), "20261216-153012-EDID-OSK1234.bin");
    EXPECT_EQ(save(second, Kind::edid), "20261216-153012-EDID-OSK1234-2.bin");
    EXPECT_EQ(save(third, Kind::edid), "20261216-153012-EDID-OSK1234-3.bin");

    EXPECT_EQ(readBytes(folder / L"20261216-153012-EDID-OSK1234.bin"), first.bytes);
    EXPECT_EQ(readBytes(folder / L"20261216-153012-EDID-OSK1234-2.bin"), second.bytes);
    EXPECT_EQ(readBytes(folder / L"20261216-153012-EDID-OSK1234-3.bin"), third.bytes);
    // Three entries means that each save left exactly its own file behind.
    EXPECT_EQ(folderContent(folder.path()).size(), 3u) << "no temporary file stays behind";
}

#ifndef _WIN32
// A backup's name is known ahead (the time and the product ID): a link put
// there is passed over like a file, never written through.
TEST_F(BackupFileTest, ALinkAtTheBackupsNameIsNotFollowed)
{
    const std::filesystem::path victim = folder / L"victim";
    writeBytes(victim, textBytes("keep"));
    // The link takes the first free name, so the save must move on to suffix -2 and leave the
    // link's target as it was.
    std::filesystem::create_symlink(victim, folder / L"20261216-153012-EDID-OSK1234.bin");
    const DisplayData block = blobData("edid-no-ext-valid.bin");
    EXPECT_EQ(save(block, Kind::edid), "20261216-153012-EDID-OSK1234-2.bin");
    EXPECT_EQ(readBytes(victim), textBytes("keep"));
    EXPECT_EQ(readBytes(folder / L"20261216-153012-EDID-OSK1234-2.bin"), block.bytes);
}
#endif

TEST_F(BackupFileTest, FileHoldsTheBlockAndLoadsBackUnchanged)
{
    // The last blob has bad checksums and must still be saved byte for byte.
    for (const char* name : {"edid-1ext-valid.bin", "displayid-2sections-256-held.bin", "edid-bad-checksums.bin"}) {
        SCOPED_TRACE(name);
        const DisplayData block = blobData(name);
        const std::string saved = save(block, Kind::edid);
        ASSERT_FALSE(saved.empty());
        EXPECT_EQ(readBytes(folder.path() / saved), block.bytes);
        DisplayData loaded;
        ASSERT_TRUE(loaded.loadFile((folder.path() / saved).wstring()));
        EXPECT_EQ(loaded.bytes, block.bytes);
        // Each file is removed so the next blob's save does not meet a file left from this one.
        std::filesystem::remove(folder.path() / saved);
    }
}

TEST_F(BackupFileTest, CreatesMissingFoldersOfAnyName)
{
    // Built from UTF-32 so that no locale takes part on Linux.
    const std::wstring nestedName = L"Backups \u00e4\u00df\u4e2d";
    // Each wchar_t is widened to one char32_t; the characters used are all in the Basic
    // Multilingual Plane, so this gives the same code points with a 16-bit or a 32-bit wchar_t.
    const std::filesystem::path nested = folder.path() / "Oskal" / std::u32string(nestedName.begin(), nestedName.end());
    std::wstring path;
    const DisplayData block = blobData("edid-no-ext-valid.bin");
    ASSERT_TRUE(
        BackupFile::save(block, Kind::edid, folder.path().wstring() + L"/Oskal/" + nestedName, writeTime(), path));
    const std::filesystem::path saved(std::u32string(path.begin(), path.end()));
    EXPECT_EQ(saved, nested / "20261216-153012-EDID-OSK1234.bin");
    EXPECT_EQ(readBytes(saved), block.bytes);
}

TEST_F(BackupFileTest, FolderThatCannotBeCreatedFailsWithoutWriting)
{
    const std::filesystem::path file = (folder / L"plain-file");
    writeBytes(file, textBytes("keep"));
    std::wstring path = L"untouched";
    // One target is an existing file and the other lies below it, so neither can be created as a
    // folder.
    for (const auto& target : {file, file / L"Backups"}) {
        SCOPED_TRACE(target.string());
        EXPECT_FALSE(
            BackupFile::save(blobData("edid-no-ext-valid.bin"), Kind::edid, target.wstring(), writeTime(), path));
    }
    // A failed save must leave the output path as it was.
    EXPECT_EQ(path, L"untouched");
    EXPECT_EQ(folderContent(folder.path()), std::vector<std::string>{"plain-file"});
    EXPECT_EQ(readBytes(file), textBytes("keep"));
}

} // namespace
