#include "WriteCommandTest.h"
#include "support/TestFiles.h"

#include "simulator_support/ScenarioText.h"
#include "support/TestBlocks.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

namespace {

std::string monitor(int id, const std::vector<std::uint8_t>& edid, const std::string& more)
{
    return "display " + std::to_string(id) + "\n" + more + eepromLines(0xA0, edid);
}

} // namespace

const WriteCommandTest::Bytes WriteCommandTest::first = TestBlocks::edid("OSK", 0x0100, "FIRST");
const WriteCommandTest::Bytes WriteCommandTest::middle = TestBlocks::edid("OSK", 0x0200, "MIDDLE");
const WriteCommandTest::Bytes WriteCommandTest::last = TestBlocks::edid("OSK", 0x0300, "LAST");

void WriteCommandTest::SetUp()
{
    CommandTest::SetUp();
    earlierBackups = filesIn(backupFolder);
}

void WriteCommandTest::TearDown()
{
    CommandTest::TearDown();
    for (const std::filesystem::path& file : newBackups()) {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    }
}

std::string WriteCommandTest::threeMonitors(const std::string& firstMore, const std::string& middleMore)
{
    return "adl\n" + adapterLine(0, "P") + monitor(0, first, firstMore) + monitor(1, middle, middleMore)
        + monitor(2, last, {});
}

std::vector<std::filesystem::path> WriteCommandTest::newBackups() const
{
    std::vector<std::filesystem::path> added;
    std::ranges::set_difference(filesIn(backupFolder), earlierBackups, std::back_inserter(added));
    return added;
}

void WriteCommandTest::readEdid(const Bytes& edid) const
{
    click(L"Read EDID");
    EXPECT_EQ(waitForView(dataViewText(edid)), dataViewText(edid));
}

void WriteCommandTest::writeEdid() const
{
    click(L"Write EDID");
    expectBox(question, L"Write EDID", BoxIcon::none, IDYES);
}

void WriteCommandTest::writeLastIntoFirst() const
{
    select(2);
    readEdid(last);
    select(0);
    writeEdid();
}

std::filesystem::path WriteCommandTest::answerWriteFailure() const
{
    const std::wstring failure = answerBox(L"Write EDID", IDOK);
    const std::wstring firstLines = std::wstring(L"Failed to write data.") + backupLine;
    if (!failure.starts_with(firstLines) || !failure.ends_with(L".")) {
        ADD_FAILURE() << "not a failed write naming its backup: " << testing::PrintToString(failure);
        return {};
    }
    return failure.substr(firstLines.size(), failure.size() - firstLines.size() - 1);
}

namespace {

// The data stay when another monitor is selected: LAST's EDID, read, is
// written into FIRST, which then carries LAST's product ID and name. The
// owner-drawn selector keeps no texts another process can read; its order,
// by product ID and name, shows the new identity after a restart, when the
// simulator gives the monitor back what was written into it.
TEST_F(WriteCommandTest, WritesAnotherMonitorsEdidWhichStaysAfterARestart)
{
    useScenario(threeMonitors());
    openWindow();
    writeLastIntoFirst();
    expectBox(L"Data written successfully.", L"Write EDID", BoxIcon::none, IDOK);
    readEdid(last);
    EXPECT_EQ(selector->query(CB_GETCURSEL), 0);
    closeWindow();

    const std::vector<std::filesystem::path> added = newBackups();
    ASSERT_EQ(added.size(), 1u) << "one backup per write";
    EXPECT_EQ(TestFiles::readBytes(added[0]), first);

    openWindow();
    select(0);
    readEdid(middle);
    select(1);
    readEdid(last);
    closeWindow();
}

TEST_F(WriteCommandTest, WriteProtectedAndRefusingMonitorsSayWhatHappened)
{
    // FIRST drops what it is sent; MIDDLE refuses every attempt at the first
    // page, and takes writes again afterwards, so that the read after the
    // failure finds its old block.
    useScenario(threeMonitors("write-protect\n", "fail-writes 10\n"));
    openWindow();
    writeLastIntoFirst();
    expectBox(L"Display is write-protected.", L"Write EDID", BoxIcon::error, IDOK);
    readEdid(first);

    select(1);
    writeEdid();
    expectBox(L"Failed to write data.\nThe display's data are unchanged.", L"Write EDID", BoxIcon::error, IDOK);
    readEdid(middle);
    closeWindow();
}

}
