// The real program worked at random for a while on flaky monitors: every
// enabled button and the selector clicked, every box answered at random.
// It must stay alive and responsive, never show the "Error" box, keep its
// windows bounded, and leave each monitor's EEPROM whole: holding what it
// held or what a write reported as written, unless a box said a write went
// wrong there.

#include "CommandTest.h"
#include "TopLevelWindows.h"
#include "simulator_support/ScenarioText.h"
#include "simulator_support/UserBackups.h"
#include "simulators/common/ScenarioParser.h"
#include "simulators/common/StateFile.h"
#include "support/TestBlocks.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr unsigned defaultSeed = 20261216;
constexpr int defaultSeconds = 60;
constexpr DWORD probeTimeout = 5000;
constexpr int faultPercent = 15;
// The main window and its fifteen controls, Details with its text (made
// once, then hidden and shown again), a box or two, the selector's list: a
// program that creates windows without destroying them passes this within
// the run.
constexpr int windowBound = 46;
constexpr int calibrationReads = 30;
constexpr DWORD actionPause = 50;
constexpr ULONGLONG writeTimeout = 15 * 1000;
constexpr int boxesInARow = 50;
constexpr int fileNameEdit = 1152;
constexpr int fileTypeList = 1136;

const wchar_t* const buttons[] = {L"Read EDID",    L"Read DisplayID", L"Save file...",
                                  L"Load file...", L"Write EDID",     L"Write DisplayID"};

// What Save file and Load file are given: one name per format, so that
// loads find what saves left, in any format.
const wchar_t* const fileNames[] = {L"soak.bin", L"soak.dat", L"soak.txt"};

// The texts after which a write may have left its monitor anywhere between
// the old and the new block.
const wchar_t* const brokenWrites[] = {L"Failed to write data.", L"Failed to read data.", L"Failed to verify data."};

unsigned environmentNumber(const char* name, unsigned fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? static_cast<unsigned>(std::strtoul(value, nullptr, 10)) : fallback;
}

Bytes damaged(Bytes bytes)
{
    ++bytes.back();
    return bytes;
}

// One simulated monitor, behind either library.
struct Monitor {
    bool nvidia;
    int id;
    std::string faults;
    Bytes edid;
    Bytes displayId;
};

// An EEPROM of a monitor: the monitor's place in the scenario and the address.
using Device = std::pair<std::size_t, std::uint8_t>;

// What a device may hold at the end: a block it must begin with, or
// anything once a box reported a broken write there.
struct Expected {
    std::optional<Bytes> block;
};

Bytes parseView(const std::wstring& text)
{
    Bytes bytes;
    std::wistringstream words(text);
    std::wstring word;
    while (words >> word) {
        if (word.size() != 2 || !std::iswxdigit(word[0]) || !std::iswxdigit(word[1])) {
            return {};
        }
        bytes.push_back(static_cast<std::uint8_t>(std::wcstoul(word.c_str(), nullptr, 16)));
    }
    return bytes;
}

// The program's process, opened to wait on it and to ask for its counts.
class ProcessHandle {
public:
    explicit ProcessHandle(DWORD processId)
        : handle(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, processId))
    {
    }
    ProcessHandle(const ProcessHandle&) = delete;
    ProcessHandle& operator=(const ProcessHandle&) = delete;
    ~ProcessHandle()
    {
        if (handle) {
            CloseHandle(handle);
        }
    }

    HANDLE get() const
    {
        return handle;
    }

private:
    HANDLE handle;
};

// The shell's file dialogs, by the controls Wine's common item dialog has.
bool isFileDialog(const ProgramWindow& window)
{
    return GetDlgItem(window.handle(), fileNameEdit) && GetDlgItem(window.handle(), fileTypeList);
}

BOOL CALLBACK countChild(HWND, LPARAM count)
{
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

class SoakTest : public CommandTest {
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        earlierBackups = filesIn(backupFolder);
        seed = environmentNumber("OSKAL_SOAK_SEED", defaultSeed);
        seconds = static_cast<int>(environmentNumber("OSKAL_SOAK_SECONDS", defaultSeconds));
        std::printf("soak: seed %u for %d s (OSKAL_SOAK_SEED and OSKAL_SOAK_SECONDS replay or lengthen it)\n", seed,
                    seconds);
        std::fflush(stdout);
        random.seed(seed);
        monitors = {
            {false, 0, {}, damaged(TestBlocks::edid("OSK", 0x0101, "SOAK CLEAN")), {}},
            {false, 1, flaky(), TestBlocks::edid("OSK", 0x0102, "SOAK FLAKY", 1), {}},
            {true, 0, "write-protect\n", TestBlocks::edid("OSK", 0x0103, "SOAK LOCKED"), {}},
            {true, 1, flaky(), TestBlocks::edid("OSK", 0x0104, "SOAK BOTH"),
             TestBlocks::displayId("OSK", 0x0104, "SOAK BOTH")},
        };
        for (std::size_t m = 0; m < monitors.size(); ++m) {
            expected[{m, 0xA0}].block = monitors[m].edid;
            expected[{m, 0xA4}].block = monitors[m].displayId;
        }
    }

    void TearDown() override
    {
        CommandTest::TearDown();
        for (const std::filesystem::path& file : filesIn(backupFolder)) {
            if (!earlierBackups.contains(file)) {
                std::error_code ignored;
                std::filesystem::remove(file, ignored);
            }
        }
    }

    std::string flaky()
    {
        return "random-faults " + std::to_string(faultPercent) + " " + std::to_string(random() % 1000 + 1) + "\n";
    }

    std::string scenario() const
    {
        std::string adl = "adl\n" + adapterLine(0, "P");
        std::string nvapi = "nvapi\ngpu\n";
        for (const Monitor& monitor : monitors) {
            std::string lines =
                "display " + std::to_string(monitor.id) + "\n" + monitor.faults + eepromLines(0xA0, monitor.edid);
            if (!monitor.displayId.empty()) {
                lines += eepromLines(0xA4, monitor.displayId);
            }
            (monitor.nvidia ? nvapi : adl) += lines;
        }
        return adl + nvapi;
    }

    // Lets the program handle what was posted to it and bring up what
    // follows, then fails the test unless it runs and answers in time.
    void settleAndProbe() const
    {
        Sleep(actionPause);
        ASSERT_NE(WaitForSingleObject(process->get(), 0), WAIT_OBJECT_0) << "the program ended";
        WaitForInputIdle(process->get(), probeTimeout);
        expectResponsive();
    }

    void expectResponsive() const
    {
        DWORD_PTR ignored = 0;
        ASSERT_TRUE(SendMessageTimeoutW(window->handle(), WM_NULL, 0, 0, SMTO_NORMAL, probeTimeout, &ignored))
            << "the program did not answer within " << probeTimeout << " ms";
    }

    // GetGuiResources on the program where the system counts; Wine does
    // not, and there the program's windows stand for its USER objects.
    void expectBoundedObjects() const
    {
        SetLastError(ERROR_SUCCESS);
        const DWORD gdi = GetGuiResources(process->get(), GR_GDIOBJECTS);
        const bool counted = gdi != 0 || GetLastError() != ERROR_CALL_NOT_IMPLEMENTED;
        const DWORD user = GetGuiResources(process->get(), GR_USEROBJECTS);
        if (counted) {
            EXPECT_LT(gdi, 1000u);
            EXPECT_LT(user, 200u);
            return;
        }
        int windows = 0;
        for (const ProgramWindow& topLevel : topLevelWindows(window->processId())) {
            ++windows;
            EnumChildWindows(topLevel.handle(), countChild, reinterpret_cast<LPARAM>(&windows));
        }
        EXPECT_LT(windows, windowBound);
    }

    std::optional<ProgramWindow> visibleBox() const
    {
        for (const ProgramWindow& candidate : visibleWindows()) {
            if (candidate.handle() != window->handle()) {
                return candidate;
            }
        }
        return std::nullopt;
    }

    // A file chosen in the test's folder, in a type picked at random, or
    // Cancel.
    void answerFileDialog(const ProgramWindow& dialog)
    {
        if (random() % 3 == 0) {
            answer(dialog, IDCANCEL);
            return;
        }
        const ProgramWindow types(GetDlgItem(dialog.handle(), fileTypeList));
        types.query(CB_SETCURSEL, random() % 3);
        dialog.query(WM_COMMAND, MAKEWPARAM(fileTypeList, CBN_SELCHANGE), reinterpret_cast<LPARAM>(types.handle()));
        const std::wstring name = (folder / fileNames[random() % std::size(fileNames)]).wstring();
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(GetDlgItem(dialog.handle(), fileNameEdit), WM_SETTEXT, 0,
                            reinterpret_cast<LPARAM>(name.c_str()), SMTO_NORMAL, probeTimeout, &ignored);
        ++filesChosen;
        answer(dialog, IDOK);
    }

    // A button the box has, picked at random.
    int randomAnswer(const ProgramWindow& box)
    {
        std::vector<int> present;
        for (const int button : {IDOK, IDYES, IDNO}) {
            if (GetDlgItem(box.handle(), button)) {
                present.push_back(button);
            }
        }
        return present.empty() ? IDCANCEL : present[random() % present.size()];
    }

    // Answers the box and takes note of what it said about a write.
    void answer(const ProgramWindow& box, int button)
    {
        const std::wstring caption = box.text();
        const std::wstring text = box.isMessageBox() ? box.messageBoxText() : L"";
        ASSERT_NE(caption, L"Error") << "the program failed: " << testing::PrintToString(text);
        if (pendingWrite && (caption == L"Write EDID" || caption == L"Write DisplayID")) {
            noteWriteStep(text, GetDlgItem(box.handle(), IDYES) != nullptr, button);
        }
        if (button == IDCANCEL) {
            box.post(WM_COMMAND, IDCANCEL);
        } else {
            ProgramWindow(GetDlgItem(box.handle(), button)).click();
        }
        for (int waited = 0; waited < 100 && IsWindow(box.handle()) && IsWindowVisible(box.handle()); ++waited) {
            Sleep(actionPause);
        }
        settleAndProbe();
    }

    // A write ends with a box that asks nothing, or with No to its question.
    void noteWriteStep(const std::wstring& text, bool question, int button)
    {
        if (question) {
            if (button != IDYES) {
                pendingWrite.reset();
            }
            return;
        }
        if (text == L"Data written successfully.") {
            expected[pendingWrite->first].block = pendingWrite->second;
            ++writesReported;
        }
        for (const wchar_t* broken : brokenWrites) {
            if (text.starts_with(broken)) {
                expected[pendingWrite->first].block.reset();
                ++writesBroken;
            }
        }
        pendingWrite.reset();
    }

    // Which monitor each line of the selector is: read until it answers.
    void calibrate()
    {
        const LRESULT lines = selector->query(CB_GETCOUNT).value_or(0);
        ASSERT_GT(lines, 0);
        for (LRESULT line = 0; line < lines; ++line) {
            const std::wstring before = dataView->text();
            selectLine(static_cast<int>(line));
            std::optional<std::size_t> found;
            for (int attempt = 0; attempt < calibrationReads && !found && !HasFailure(); ++attempt) {
                click(L"Read EDID");
                answerEveryBoxWith(IDNO);
                const std::wstring shown = dataView->text();
                found = shown != before ? monitorShowing(parseView(shown)) : std::nullopt;
            }
            ASSERT_TRUE(found) << "line " << line << " never showed a monitor's EDID";
            lineMonitor.push_back(*found);
        }
    }

    void answerEveryBoxWith(int preferred)
    {
        settleAndProbe();
        for (int boxes = 0; boxes < boxesInARow; ++boxes) {
            const std::optional<ProgramWindow> box = visibleBox();
            if (!box) {
                return;
            }
            const bool has = GetDlgItem(box->handle(), preferred) != nullptr;
            answer(*box, isFileDialog(*box) ? IDCANCEL : has ? preferred : IDOK);
        }
        FAIL() << "boxes kept coming";
    }

    void selectLine(int line)
    {
        select(line);
        selectedLine = static_cast<std::size_t>(line);
    }

    std::optional<std::size_t> monitorShowing(const Bytes& shown) const
    {
        for (std::size_t m = 0; m < monitors.size(); ++m) {
            if (!shown.empty() && shown == Bytes(monitors[m].edid.begin(), monitors[m].edid.end())) {
                return m;
            }
        }
        return std::nullopt;
    }

    // One thing a user could do now.
    void act()
    {
        if (const std::optional<ProgramWindow> box = visibleBox()) {
            if (isFileDialog(*box)) {
                answerFileDialog(*box);
            } else {
                answer(*box, randomAnswer(*box));
            }
            return;
        }
        // A write's boxes come before anything else is clicked, so that each
        // outcome is told of the write it belongs to.
        if (pendingWrite) {
            ASSERT_LT(GetTickCount64() - writeClicked, writeTimeout) << "a write brought no box";
            return;
        }
        // Often enough that data read from one monitor go to another.
        if (random() % 3 == 0) {
            selectLine(static_cast<int>(random() % lineMonitor.size()));
            return;
        }
        const std::wstring caption = buttons[random() % std::size(buttons)];
        const std::optional<ProgramWindow> button = window->child(L"Button", caption);
        ASSERT_TRUE(button) << testing::PrintToString(caption);
        if (!button->isEnabled()) {
            return;
        }
        if (caption.starts_with(L"Write")) {
            noteWrite(caption == L"Write EDID" ? 0xA0 : 0xA4);
        }
        button->click();
        ++clicks;
    }

    void noteWrite(std::uint8_t address)
    {
        pendingWrite = {{lineMonitor.at(selectedLine), address}, parseView(dataView->text())};
        writeClicked = GetTickCount64();
    }

    // The EEPROMs as the simulators kept them in their state files.
    std::map<Device, Bytes> finalContents() const
    {
        Scenario parsed = ScenarioParser::parse(scenario());
        std::vector<SimDisplay*> adl;
        std::vector<SimDisplay*> nvapi;
        for (SimDisplay& display : parsed.adl.adapters.at(0).displays) {
            adl.push_back(&display);
        }
        for (SimDisplay& display : parsed.nvapi.gpus.at(0).displays) {
            nvapi.push_back(&display);
        }
        StateFile(scenarioFile.string() + ".adl-state").restore(adl);
        StateFile(scenarioFile.string() + ".nvapi-state").restore(nvapi);
        std::map<Device, Bytes> contents;
        std::size_t next[2] = {0, 0};
        for (std::size_t m = 0; m < monitors.size(); ++m) {
            const SimDisplay& display = *(monitors[m].nvidia ? nvapi : adl)[next[monitors[m].nvidia]++];
            for (const auto& [address, eeprom] : display.devices()) {
                contents[{m, address}] = Bytes(eeprom.contents().begin(), eeprom.contents().end());
            }
        }
        return contents;
    }

    std::vector<Monitor> monitors;
    std::map<Device, Expected> expected;
    std::vector<std::size_t> lineMonitor;
    std::optional<std::pair<Device, Bytes>> pendingWrite;
    ULONGLONG writeClicked = 0;
    std::size_t selectedLine = 0;
    std::unique_ptr<ProcessHandle> process;
    std::mt19937 random;
    unsigned seed = 0;
    int seconds = 0;
    int clicks = 0;
    int writesReported = 0;
    int writesBroken = 0;
    int filesChosen = 0;
    const std::filesystem::path backupFolder = userBackupFolder();
    std::set<std::filesystem::path> earlierBackups;
};

TEST_F(SoakTest, RandomUseOfFlakyMonitorsKeepsTheProgramAliveAndEveryEepromWhole)
{
    useScenario(scenario());
    openWindow();
    process = std::make_unique<ProcessHandle>(window->processId());
    ASSERT_TRUE(process->get());
    ASSERT_NO_FATAL_FAILURE(calibrate());

    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(seconds) * 1000;
    while (GetTickCount64() < deadline && !HasFailure()) {
        act();
        settleAndProbe();
        expectBoundedObjects();
    }
    answerEveryBoxWith(IDNO);
    closeWindow();
    std::printf("soak: %d clicks, %d files chosen in dialogs, %d writes reported written, %d reported broken\n", clicks,
                filesChosen, writesReported, writesBroken);

    for (const auto& [device, contents] : finalContents()) {
        const Expected& wanted = expected[device];
        if (!wanted.block) {
            continue;
        }
        ASSERT_LE(wanted.block->size(), contents.size());
        EXPECT_TRUE(std::equal(wanted.block->begin(), wanted.block->end(), contents.begin()))
            << "monitor " << device.first << " at " << int{device.second}
            << " holds neither its block nor one reported written, and no box said a write broke";
    }
}

}
