#include "display/DisplayImpl.h"
#include "main_window/support/MainWindowTest.h"
#include "support/CaseName.h"
#include "support/DataViewText.h"
#include "support/TestBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t blockSize = 128;
// A caption that neither Read command has: the checks must take the caller's.
constexpr wchar_t caption[] = L"Load file";

const wchar_t* const headerQuestion = L"EDID header is corrupted. Fix?";
const wchar_t* const extensionQuestion = L"EDID extension block is invalid. Remove?";
const wchar_t* const edidChecksumQuestion = L"EDID checksum is invalid. Fix?";
const wchar_t* const displayIdChecksumQuestion = L"DisplayID checksum is invalid. Fix?";

const Bytes baseOnly = TestBlocks::edid("OSK", 0x1234, "CHECKS");
const Bytes withExtension = TestBlocks::edid("OSK", 0x1234, "CHECKS", 1);
const Bytes displayId = TestBlocks::displayId("OSK", 0x1234, "CHECKS");

// Byte 1 of the header cleared: still recognised, since the base block
// would checksum correctly with its header back.
Bytes withoutHeader(Bytes bytes)
{
    bytes[1] = 0x00;
    return bytes;
}

// Block 1 erased, checksum byte included.
Bytes blankBlock1(Bytes bytes)
{
    bytes.resize(2 * blockSize);
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(blockSize), bytes.end(), 0xFF);
    return bytes;
}

Bytes checksumOff(Bytes bytes, std::size_t block)
{
    ++bytes[block * blockSize + blockSize - 1];
    return bytes;
}

Bytes displayIdChecksumOff(Bytes bytes)
{
    ++bytes[bytes[1] + 4u];
    return bytes;
}

struct Question {
    const wchar_t* text;
    int answer;
};

struct CheckCase {
    std::string name;
    Bytes before;
    std::vector<Question> dialogue;
    Bytes after;
    bool displayId = false;
};

class ChecksTest : public MainWindowTest, public testing::WithParamInterface<CheckCase> {};

// Each question comes with the caller's caption, Yes and No and the warning
// icon, while the view shows the data as they are at that moment; the data
// and the view end as the answers make them.
TEST_P(ChecksTest, AsksInOrderAndRepairsWhatTheUserAgreesTo)
{
    const CheckCase& row = GetParam();
    addMonitor(Oskal::DisplayImpl::amdVendor, baseOnly);
    open();
    window->data = DisplayDataPtr(std::make_unique<DisplayData>(row.before));
    window->showData();

    for (const Question& asked : row.dialogue) {
        boxes.expect({window->hwnd, asked.text, caption, MB_YESNO | MB_ICONWARNING}, asked.answer,
                     [this] { EXPECT_EQ(window->dataView.text(), dataViewText(window->data->bytes)); });
    }
    if (row.displayId) {
        window->checkDisplayId(caption);
    } else {
        window->checkEdid(caption);
    }

    EXPECT_EQ(window->data->bytes, row.after);
    EXPECT_EQ(window->dataView.text(), dataViewText(row.after));
}

const Bytes blankAndBaseOff = checksumOff(blankBlock1(withExtension), 0);
const Bytes baseOnlyWithBlankBlock = [] {
    Bytes bytes = baseOnly;
    bytes.resize(2 * blockSize, 0xFF);
    return bytes;
}();

INSTANTIATE_TEST_SUITE_P(
    Rows, ChecksTest,
    testing::Values(CheckCase{"CleanEdidAsksNothing", withExtension, {}, withExtension},
                    // The header puts the base checksum right; nothing else is asked.
                    CheckCase{"HeaderOnly", withoutHeader(baseOnly), {{headerQuestion, IDYES}}, baseOnly},
                    // Keeping the header ends the checks, whatever else would be asked.
                    CheckCase{"HeaderRefusedSkipsTheExtensionQuestion",
                              withoutHeader(blankBlock1(withExtension)),
                              {{headerQuestion, IDNO}},
                              withoutHeader(blankBlock1(withExtension))},
                    CheckCase{"HeaderRefusedSkipsTheChecksumQuestion",
                              withoutHeader(checksumOff(withExtension, 1)),
                              {{headerQuestion, IDNO}},
                              withoutHeader(checksumOff(withExtension, 1))},
                    CheckCase{"HeaderThenChecksum",
                              withoutHeader(checksumOff(withExtension, 1)),
                              {{headerQuestion, IDYES}, {edidChecksumQuestion, IDYES}},
                              withExtension},
                    // Removing the block recomputes the base checksum: no checksum question.
                    CheckCase{
                        "BlankExtensionRemoved", blankBlock1(withExtension), {{extensionQuestion, IDYES}}, baseOnly},
                    // A kept blank block is no checksum's concern; the base block's is.
                    CheckCase{"BlankExtensionKept",
                              blankAndBaseOff,
                              {{extensionQuestion, IDNO}, {edidChecksumQuestion, IDYES}},
                              blankBlock1(withExtension)},
                    // Byte 126 declares no extension: the block after the base is not looked at.
                    CheckCase{"BlockBeyondTheDeclaredCount", baseOnlyWithBlankBlock, {}, baseOnlyWithBlankBlock},
                    CheckCase{"OneQuestionFixesBothChecksums",
                              checksumOff(checksumOff(withExtension, 0), 1),
                              {{edidChecksumQuestion, IDYES}},
                              withExtension},
                    CheckCase{"ChecksumRefused",
                              checksumOff(withExtension, 0),
                              {{edidChecksumQuestion, IDNO}},
                              checksumOff(withExtension, 0)},
                    CheckCase{"CleanDisplayIdAsksNothing", displayId, {}, displayId, true},
                    CheckCase{"DisplayIdChecksumFixed",
                              displayIdChecksumOff(displayId),
                              {{displayIdChecksumQuestion, IDYES}},
                              displayId,
                              true},
                    CheckCase{"DisplayIdChecksumRefused",
                              displayIdChecksumOff(displayId),
                              {{displayIdChecksumQuestion, IDNO}},
                              displayIdChecksumOff(displayId),
                              true}),
    CaseName());

}
