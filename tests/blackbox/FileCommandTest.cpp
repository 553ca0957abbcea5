#include "TopLevelWindows.h"
#include "WriteCommandTest.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The common item dialog's own controls, as Wine numbers them.
constexpr int fileNameEdit = 1152;
constexpr int fileTypeList = 1136;
constexpr DWORD dialogTimeout = 30 * 1000;
constexpr DWORD pollInterval = 100;
// Time for the dialog to fill its lists before the "user" acts.
constexpr DWORD settleTime = 500;

using Bytes = std::vector<std::uint8_t>;

std::string textOf(const Bytes& bytes)
{
    return {bytes.begin(), bytes.end()};
}

// Save file and Load file on the real program, through the shell's own
// dialogs, which the test fills in as a user would; the files go to a
// scratch folder in the prefix.
class FileCommandTest : public WriteCommandTest {
protected:
    void SetUp() override
    {
        WriteCommandTest::SetUp();
        scratch = std::filesystem::temp_directory_path() / "oskal-blackbox-files";
        std::filesystem::remove_all(scratch);
        std::filesystem::create_directories(scratch);
    }

    void TearDown() override
    {
        WriteCommandTest::TearDown();
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    }

    // Answers the program's file dialog titled title: the type (1-based)
    // picked, the name typed, OK pressed; waits until it is gone.
    void chooseFile(const std::wstring& title, const std::filesystem::path& file, int typeIndex) const
    {
        const std::optional<ProgramWindow> dialog =
            waitForWindow(window->processId(), nullptr, dialogTimeout, [&title](const ProgramWindow& candidate) {
                return candidate.isVisible() && candidate.text() == title
                    && GetDlgItem(candidate.handle(), fileNameEdit) != nullptr;
            });
        ASSERT_TRUE(dialog) << "no file dialog came titled " << testing::PrintToString(title);
        EXPECT_EQ(dialog->owner(), window->handle());
        Sleep(settleTime);
        const HWND types = GetDlgItem(dialog->handle(), fileTypeList);
        EXPECT_TRUE(ProgramWindow(types).query(CB_SETCURSEL, static_cast<WPARAM>(typeIndex - 1)));
        EXPECT_TRUE(
            dialog->query(WM_COMMAND, MAKEWPARAM(fileTypeList, CBN_SELCHANGE), reinterpret_cast<LPARAM>(types)));
        DWORD_PTR ignored = 0;
        EXPECT_TRUE(SendMessageTimeoutW(GetDlgItem(dialog->handle(), fileNameEdit), WM_SETTEXT, 0,
                                        reinterpret_cast<LPARAM>(file.c_str()), SMTO_ABORTIFHUNG, dialogTimeout,
                                        &ignored));
        EXPECT_TRUE(dialog->post(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                                 reinterpret_cast<LPARAM>(GetDlgItem(dialog->handle(), IDOK))));
        for (DWORD waited = 0; waited < dialogTimeout && IsWindow(dialog->handle()); waited += pollInterval) {
            Sleep(pollInterval);
        }
        EXPECT_FALSE(IsWindow(dialog->handle())) << "the file dialog stayed up";
    }

    void save(const std::filesystem::path& typed, int typeIndex) const
    {
        click(L"Save file...");
        chooseFile(L"Save", typed, typeIndex);
    }

    // Loads FIRST's EDID while MIDDLE is selected: the program asks about
    // the other product, and the view shows FIRST's bytes on Yes.
    void loadFirstOverMiddle(const std::filesystem::path& file) const
    {
        click(L"Load file...");
        chooseFile(L"Load", file, 3);
        expectBox(otherProduct, L"Load file", BoxIcon::warning, IDYES);
        EXPECT_EQ(waitForView(dataViewText(first)), dataViewText(first));
    }

    static constexpr wchar_t otherProduct[] = L"Product ID does not match display. Load anyway?";
    std::filesystem::path scratch;
};

// FIRST's EDID saved in each type, each file loaded back over MIDDLE's.
TEST_F(FileCommandTest, SavesEachTypeAndLoadsItBack)
{
    useScenario(threeMonitors());
    openWindow();
    select(0);
    readEdid(first);
    save(scratch / "edid.bin", 1);
    // Typed without an extension: the dialog adds the type's.
    save(scratch / "dump", 2);
    save(scratch / "list.txt", 3);

    EXPECT_EQ(textOf(TestFiles::readBytes(scratch / "edid.bin")), textOf(first));
    const std::string dump = textOf(TestFiles::readBytes(scratch / "dump.dat"));
    EXPECT_TRUE(dump.starts_with("EDID BYTES:\r\n0x   00 01 02")) << dump;
    EXPECT_NE(dump.find("\r\n00 | 00 FF FF FF FF FF FF 00 "), std::string::npos) << dump;
    const std::string list = textOf(TestFiles::readBytes(scratch / "list.txt"));
    EXPECT_TRUE(list.starts_with("00 FF FF FF FF FF FF 00 ")) << list;
    EXPECT_EQ(list.size(), 8u * 49u) << "eight lines of 16 pairs and CR LF";

    select(1);
    for (const char* name : {"edid.bin", "dump.dat", "list.txt"}) {
        readEdid(middle);
        loadFirstOverMiddle(scratch / name);
    }
    closeWindow();
}

// A write that FIRST breaks off after its first page leaves it holding
// neither block; the backup the box names, loaded and written back, gives
// it its own again.
TEST_F(FileCommandTest, BackupOfAWriteBrokenOffPartWayRestoresTheMonitor)
{
    useScenario(threeMonitors("fail-writes 10 after 1\n"));
    openWindow();
    writeLastIntoFirst();
    const std::filesystem::path backup = answerWriteFailure();
    EXPECT_EQ(TestFiles::readBytes(backup), first);

    click(L"Load file...");
    chooseFile(L"Load", backup, 3);
    EXPECT_EQ(waitForView(dataViewText(first)), dataViewText(first));
    writeEdid();
    expectBox(L"Data written successfully.", L"Write EDID", BoxIcon::none, IDOK);
    readEdid(first);
    closeWindow();
}

}
