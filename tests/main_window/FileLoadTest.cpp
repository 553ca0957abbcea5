#include "display/DisplayImpl.h"
#include "main_window/support/FakeFileDialog.h"
#include "main_window/support/MainWindowTest.h"
#include "support/CaseName.h"
#include "support/DataViewText.h"
#include "support/ScratchFolder.h"
#include "support/TestBlocks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int amd = Oskal::DisplayImpl::amdVendor;
constexpr wchar_t caption[] = L"Load file";
constexpr UINT question = MB_YESNO | MB_ICONWARNING;
constexpr wchar_t notValid[] = L"File does not contain a valid EDID or DisplayID. Load anyway?";
constexpr wchar_t otherProduct[] = L"Product ID does not match display. Load anyway?";

const Bytes monitorEdid = TestBlocks::edid("QLN", 0x2701, "OFFICE");
const Bytes sameModel = TestBlocks::edid("QLN", 0x2701, "OFFICE 2");
const Bytes otherModel = TestBlocks::edid("QLN", 0x2702, "OFFICE");

Bytes withByte(Bytes bytes, std::size_t offset, std::uint8_t value)
{
    bytes[offset] = value;
    return bytes;
}

Bytes firstBytes(const Bytes& bytes, std::size_t count)
{
    return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count)};
}

// Bytes that are neither EDID nor DisplayID and follow no pattern.
Bytes noise(std::size_t count)
{
    Bytes bytes(count);
    std::uint32_t state = 12345;
    for (auto& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<std::uint8_t>(state >> 16);
    }
    return bytes;
}

// A structure of version 2, whose product ID is an OUI in hexadecimal and
// the product code: 10 characters.
Bytes displayIdVersion2()
{
    Bytes bytes = TestBlocks::displayId("ABC", 0x1234, "OTHER");
    bytes[0] = 0x20;
    bytes[4] = 0x20;
    bytes.back() = 0;
    int sum = 0;
    for (const std::uint8_t byte : bytes) {
        sum += byte;
    }
    bytes.back() = static_cast<std::uint8_t>(-sum);
    return bytes;
}

// An EDID declaring no extension, followed by a block of something else.
Bytes edidWithTrailingBlock()
{
    Bytes bytes = sameModel;
    const Bytes tail = noise(128);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

// A 300-byte EDID declaring three extensions, of which the file holds one
// and a part, with a base checksum that is off.
Bytes longEdidWithBadChecksum()
{
    Bytes bytes = TestBlocks::edid("QLN", 0x2701, "OFFICE", 2);
    bytes[126] = 3;
    bytes.resize(300, 0x5A);
    return bytes;
}

// Load file over a test's own dialog that "chooses" a file in a scratch
// folder, with the window holding a monitor's EDID as after a read.
class FileLoadTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        addMonitor(amd, monitorEdid);
        open();
    }

    void TearDown() override
    {
        window.reset();
    }

    void load(const Bytes& content, const std::wstring& fileName = L"loaded.bin")
    {
        plan.path = (scratch / fileName).wstring();
        std::ofstream file(std::filesystem::path(plan.path), std::ios::binary);
        file.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
        file.close();
        window->createFileDialog = FakeFileDialog<IFileOpenDialog>::factory(plan);
        click(window->loadFileButton);
    }

    void expectQuestion(const std::wstring& text, int answer)
    {
        boxes.expect({window->hwnd, text, caption, question}, answer);
    }

    void expectUnchanged() const
    {
        EXPECT_TRUE(window->data->bytes.empty());
        EXPECT_EQ(window->dataView.text(), L"No data");
        EXPECT_FALSE(window->saveFileButton.isEnabled());
        EXPECT_FALSE(window->writeEdidButton.isEnabled());
        EXPECT_FALSE(window->writeDisplayIdButton.isEnabled());
    }

    void expectTaken(const Bytes& bytes) const
    {
        EXPECT_EQ(window->data->bytes, bytes);
        EXPECT_EQ(window->dataView.text(), dataViewText(bytes));
        EXPECT_TRUE(window->saveFileButton.isEnabled());
        EXPECT_TRUE(window->writeEdidButton.isEnabled());
        EXPECT_TRUE(window->writeDisplayIdButton.isEnabled());
    }

    FakeDialogPlan plan;
    const ScratchFolder scratch{"oskal-file-load"};
};

struct SilentCase {
    std::string name;
    Bytes file;
    std::wstring fileName;
    Bytes taken;
};

class SilentLoadTest : public FileLoadTest, public testing::WithParamInterface<SilentCase> {};

TEST_P(SilentLoadTest, TakesTheDataWithoutAQuestion)
{
    load(GetParam().file, GetParam().fileName);

    expectTaken(GetParam().taken);
    EXPECT_TRUE(boxes.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, SilentLoadTest,
                         testing::Values(
                             // Recognised by what it holds, not by its name.
                             SilentCase{"RawEdidNamedTxt", sameModel, L"edid.txt", sameModel},
                             // A 7-character EDID ID and a 10-character DisplayID one are not
                             // compared.
                             SilentCase{"DisplayIdOfAnyProduct", displayIdVersion2(), L"id.bin", displayIdVersion2()},
                             // Only the declared block counts.
                             SilentCase{"EdidWithUndeclaredSecondBlock", edidWithTrailingBlock(), L"short.bin",
                                        sameModel}),
                         CaseName());

TEST_F(FileLoadTest, BytesOfNoKnownKindAreTakenOnlyOnYesWithoutFurtherMessages)
{
    const Bytes file = noise(300);
    expectQuestion(notValid, IDNO);
    load(file);
    expectUnchanged();

    expectQuestion(notValid, IDYES);
    load(file);
    expectTaken(firstBytes(file, 256));
    EXPECT_EQ(boxes.shown.size(), 2u);
}

TEST_F(FileLoadTest, AnotherModelsEdidIsTakenOnlyOnYes)
{
    expectQuestion(otherProduct, IDNO);
    load(otherModel);
    expectUnchanged();

    expectQuestion(otherProduct, IDYES);
    load(otherModel);
    expectTaken(otherModel);
}

TEST_F(FileLoadTest, LongEdidIsCutReportedThenChecked)
{
    const Bytes file = longEdidWithBadChecksum();
    boxes.expect({window->hwnd, L"File contains more than 256 bytes.\nOnly the first 256 bytes were loaded.", caption,
                  MB_ICONWARNING},
                 IDOK, [this, &file] { expectTaken(firstBytes(file, 256)); });
    expectQuestion(L"EDID checksum is invalid. Fix?", IDNO);
    load(file);

    expectTaken(firstBytes(file, 256));
    EXPECT_EQ(window->data->fullSize, 257);
}

// The file's data are judged as they came, before any repair.
TEST_F(FileLoadTest, DamagedEdidIsOfferedItsRepairsAfterTheTakeOver)
{
    const Bytes file = withByte(sameModel, 127, static_cast<std::uint8_t>(sameModel[127] + 1));
    expectQuestion(L"EDID checksum is invalid. Fix?", IDYES);
    load(file);

    expectTaken(sameModel);
}

TEST_F(FileLoadTest, NonAsciiFileNameLoads)
{
    load(sameModel, L"Bildschirm-\u00c4\u00d6\u00dc-\u65e5\u672c.bin");

    expectTaken(sameModel);
}

}
