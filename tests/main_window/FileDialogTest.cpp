#include "display/DisplayImpl.h"
#include "main_window/support/FileDialogScript.h"
#include "main_window/support/MainWindowTest.h"
#include "support/CaseName.h"
#include "support/DataViewText.h"
#include "support/ScratchFolder.h"
#include "support/TestBlocks.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int amd = Oskal::DisplayImpl::amdVendor;
const Bytes monitorEdid = TestBlocks::edid("QLN", 0x2701, "OFFICE");

std::string hexPair(std::uint8_t byte)
{
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02X", byte);
    return pair;
}

// The bytes 16 to a line, pairs apart by one space, each line ended by CR LF.
std::string rows(const Bytes& bytes, bool withOffsets)
{
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i % 16 == 0 && withOffsets) {
            text += hexPair(static_cast<std::uint8_t>(i)) + " | ";
        }
        text += hexPair(bytes[i]);
        text += i % 16 == 15 || i + 1 == bytes.size() ? "\r\n" : " ";
    }
    return text;
}

std::string dumpOf(const Bytes& edid)
{
    return "EDID BYTES:\r\n0x   00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\r\n    " + std::string(48, '-') + "\r\n"
        + rows(edid, true);
}

// Save file and Load file through the shell's own dialogs, answered as a
// user would, with a 128-byte EDID in the window as after a read.
class FileDialogTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        addMonitor(amd, monitorEdid);
        open();
        holdData(monitorEdid);
        window->saveFileButton.enable();
    }

    void TearDown() override
    {
        window.reset();
    }

    // Loads the file back into a window that holds nothing.
    void loadBack(const std::filesystem::path& file)
    {
        window->data = DisplayDataPtr(std::make_unique<DisplayData>());
        dialogs.choose(file.wstring(), 3);
        click(window->loadFileButton);
    }

    FileDialogScript dialogs;
    const ScratchFolder scratch{"oskal-file-dialog"};
};

struct SaveCase {
    std::string name;
    int typeIndex;
    std::wstring typed;
    // The dialog gives a name without an extension that of the type.
    std::wstring saved;
    std::string content;
};

class SaveTypeTest : public FileDialogTest, public testing::WithParamInterface<SaveCase> {};

// The type picked decides the format, whatever the name ends in; each
// format loads back as the same bytes.
TEST_P(SaveTypeTest, WritesTheChosenTypesFormatAndLoadsBack)
{
    const std::filesystem::path file = scratch / GetParam().saved;
    dialogs.choose((scratch / GetParam().typed).wstring(), GetParam().typeIndex);
    click(window->saveFileButton);

    EXPECT_EQ(TestFiles::readText(file), GetParam().content);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].owner, window->hwnd);
    EXPECT_EQ(dialogs.shown[0].title, L"Save");

    loadBack(file);
    EXPECT_EQ(window->data->bytes, monitorEdid);
    EXPECT_EQ(window->dataView.text(), dataViewText(monitorEdid));
    EXPECT_TRUE(boxes.shown.empty());
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].title, L"Load");
}

const std::string rawEdid(monitorEdid.begin(), monitorEdid.end());
const std::wstring nonAsciiName = L"Bildschirm-\u00c4\u00d6\u00dc-\u65e5\u672c.bin";

INSTANTIATE_TEST_SUITE_P(Types, SaveTypeTest,
                         testing::Values(SaveCase{"Bin", 1, L"edid.bin", L"edid.bin", rawEdid},
                                         SaveCase{"Dat", 2, L"dump", L"dump.dat", dumpOf(monitorEdid)},
                                         SaveCase{"Txt", 3, L"list.txt", L"list.txt", rows(monitorEdid, false)},
                                         SaveCase{"NonAsciiName", 1, nonAsciiName, nonAsciiName, rawEdid}),
                         CaseName());

TEST_F(FileDialogTest, SavingOverAFileReplacesIt)
{
    const std::filesystem::path file = scratch / "edid.bin";
    std::ofstream(file, std::ios::binary) << "old";
    dialogs.choose(file.wstring(), 1);
    click(window->saveFileButton);

    EXPECT_EQ(TestFiles::readText(file), rawEdid);
    EXPECT_TRUE(boxes.shown.empty());
}

// Nothing happens; the next command's dialog comes up as the first did.
TEST_F(FileDialogTest, CancelledDialogsChangeNothing)
{
    window->data = DisplayDataPtr(std::make_unique<DisplayData>(TestBlocks::pattern(20)));
    for (const auto* button : {&window->saveFileButton, &window->loadFileButton}) {
        dialogs.cancel();
        click(*button);
    }
    EXPECT_EQ(dialogs.shown.size(), 2u);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(window->data->bytes, TestBlocks::pattern(20));
    EXPECT_TRUE(std::filesystem::is_empty(scratch.path()));
}

}
