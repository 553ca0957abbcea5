// Start-up and memory of a windowed program against a bare window, and the
// DDC cost of Read EDID and of a one-byte Write EDID through the program.
//
//   startup_bench start PROGRAM BARE RUNS
//     starts each program RUNS times, alternating, from this process, and
//     prints per program the median and spread of the time from
//     CreateProcessW to the first paint of its main window, and its peak
//     working set; then the ratios, program over bare window.
//   startup_bench dialog BEFORE AFTER RUNS
//     starts each program RUNS times, alternating; in each, once its window
//     is idle, clicks Load file... and takes the time until the file dialog
//     is visible and answers a sent message (its first opening in that
//     process); prints the medians and the ratio, AFTER over BEFORE.
//   startup_bench ddc PROGRAM LOG
//     works the program, whose simulators log their calls to LOG, on two
//     monitors whose blocks differ in one byte: reads one, writes it into
//     the other, and prints the time and the bus transfers of each.
//
// The first paint is taken as the moment the new window is visible and its
// thread has gone idle (WaitForInputIdle) and answers a sent message: a
// window's first WM_PAINT is handled before its thread waits for input.

#include "blackbox/ProgramWindow.h"
#include "blackbox/TopLevelWindows.h"

#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr DWORD windowTimeout = 60 * 1000;
constexpr DWORD exitTimeout = 30 * 1000;
constexpr DWORD pollInterval = 1;
constexpr double busDelayMs = 10.0;

struct Run {
    double milliseconds = 0;
    double peakMiB = 0;
};

class Child {
public:
    explicit Child(const std::wstring& program)
    {
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        std::wstring commandLine = L"\"" + program + L"\"";
        started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                 &startup, &info);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child()
    {
        if (started) {
            if (WaitForSingleObject(info.hProcess, exitTimeout) != WAIT_OBJECT_0) {
                TerminateProcess(info.hProcess, 1);
            }
            CloseHandle(info.hThread);
            CloseHandle(info.hProcess);
        }
    }

    bool started = false;
    PROCESS_INFORMATION info{};
};

double since(LARGE_INTEGER start)
{
    LARGE_INTEGER now{};
    LARGE_INTEGER frequency{};
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

LARGE_INTEGER now()
{
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    return counter;
}

// A main window, not a box saying why there is none.
bool isMainWindow(const ProgramWindow& window)
{
    return window.isVisible() && window.className() != L"#32770";
}

std::optional<ProgramWindow> visibleWindow(const Child& child)
{
    return waitForWindow(child.info.dwProcessId, child.info.hProcess, windowTimeout, isMainWindow);
}

std::optional<Run> startOnce(const std::wstring& program)
{
    const LARGE_INTEGER start = now();
    Child child(program);
    if (!child.started) {
        return std::nullopt;
    }
    std::optional<ProgramWindow> window;
    while (!window && WaitForSingleObject(child.info.hProcess, 0) == WAIT_TIMEOUT && since(start) < windowTimeout) {
        for (const ProgramWindow& candidate : topLevelWindows(child.info.dwProcessId)) {
            if (isMainWindow(candidate)) {
                window = candidate;
            }
        }
        Sleep(pollInterval);
    }
    if (!window) {
        return std::nullopt;
    }
    WaitForInputIdle(child.info.hProcess, windowTimeout);
    window->query(WM_NULL);
    Run run{since(start), 0};
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof(memory);
    if (GetProcessMemoryInfo(child.info.hProcess, &memory, sizeof(memory))) {
        run.peakMiB = static_cast<double>(memory.PeakWorkingSetSize) / (1024.0 * 1024.0);
    }
    window->post(WM_CLOSE);
    return run;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Summary {
    double time = 0;
    double low = 0;
    double high = 0;
    double peak = 0;
};

Summary summarise(const std::vector<Run>& runs)
{
    std::vector<double> times;
    std::vector<double> peaks;
    for (const Run& run : runs) {
        times.push_back(run.milliseconds);
        peaks.push_back(run.peakMiB);
    }
    return {median(times), *std::min_element(times.begin(), times.end()), *std::max_element(times.begin(), times.end()),
            median(peaks)};
}

// Measures FIRST and SECOND in turn, RUNS times each, after one unmeasured
// go of each (the first loads of the files), so that a change of the
// machine's load falls on both alike.
template <class Measure, class Result>
bool alternate(const std::wstring& first, const std::wstring& second, int runs, Measure measure,
               std::vector<Result>& firstResults, std::vector<Result>& secondResults, const char* failure)
{
    measure(first);
    measure(second);
    for (int i = 0; i < runs; ++i) {
        for (auto [name, list] : {std::pair{&first, &firstResults}, std::pair{&second, &secondResults}}) {
            const std::optional<Result> result = measure(*name);
            if (!result) {
                std::fprintf(stderr, "%ls %s\n", name->c_str(), failure);
                return false;
            }
            list->push_back(*result);
        }
    }
    return true;
}

int benchStart(const std::wstring& program, const std::wstring& bare, int runs)
{
    std::vector<Run> programRuns;
    std::vector<Run> bareRuns;
    if (!alternate(bare, program, runs, startOnce, bareRuns, programRuns, "did not show a window")) {
        return 1;
    }
    const Summary p = summarise(programRuns);
    const Summary b = summarise(bareRuns);
    std::printf("%-14s %10s %10s %10s %12s\n", "start-up", "median ms", "min ms", "max ms", "peak WS MiB");
    std::printf("%-14s %10.1f %10.1f %10.1f %12.1f\n", "bare window", b.time, b.low, b.high, b.peak);
    std::printf("%-14s %10.1f %10.1f %10.1f %12.1f\n", "oskal", p.time, p.low, p.high, p.peak);
    std::printf("%-14s %10.2f %10s %10s %12.2f   (goal: at most 1.5 each)\n", "ratio", p.time / b.time, "", "",
                p.peak / b.peak);
    return 0;
}

// The file dialog's window: the dialog's title, and the file name box,
// which Wine numbers as the common item dialog does.
bool isLoadDialog(const ProgramWindow& window)
{
    constexpr int fileNameEdit = 1152;
    return window.isVisible() && window.text() == L"Load" && GetDlgItem(window.handle(), fileNameEdit) != nullptr;
}

std::optional<double> firstDialogOnce(const std::wstring& program)
{
    Child child(program);
    const std::optional<ProgramWindow> window = child.started ? visibleWindow(child) : std::nullopt;
    if (!window) {
        return std::nullopt;
    }
    WaitForInputIdle(child.info.hProcess, windowTimeout);
    window->query(WM_NULL);
    const std::optional<ProgramWindow> load = window->child(L"Button", L"Load file...");
    if (!load) {
        return std::nullopt;
    }
    const LARGE_INTEGER start = now();
    load->click();
    // Polled here: the common wait polls too coarsely for the figure.
    std::optional<ProgramWindow> dialog;
    while (!dialog && since(start) < windowTimeout) {
        for (const ProgramWindow& candidate : topLevelWindows(child.info.dwProcessId)) {
            if (isLoadDialog(candidate)) {
                dialog = candidate;
            }
        }
        Sleep(pollInterval);
    }
    if (!dialog) {
        return std::nullopt;
    }
    dialog->query(WM_NULL);
    const double elapsed = since(start);
    dialog->post(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
    while (IsWindow(dialog->handle())) {
        Sleep(pollInterval);
    }
    window->post(WM_CLOSE);
    return elapsed;
}

int benchDialog(const std::wstring& before, const std::wstring& after, int runs)
{
    std::vector<double> beforeTimes;
    std::vector<double> afterTimes;
    if (!alternate(before, after, runs, firstDialogOnce, beforeTimes, afterTimes, "did not open its file dialog")) {
        return 1;
    }
    const auto [beforeLow, beforeHigh] = std::minmax_element(beforeTimes.begin(), beforeTimes.end());
    const auto [afterLow, afterHigh] = std::minmax_element(afterTimes.begin(), afterTimes.end());
    std::printf("%-22s %10s %10s %10s\n", "first Load dialog", "median ms", "min ms", "max ms");
    std::printf("%-22s %10.1f %10.1f %10.1f\n", "before", median(beforeTimes), *beforeLow, *beforeHigh);
    std::printf("%-22s %10.1f %10.1f %10.1f\n", "after", median(afterTimes), *afterLow, *afterHigh);
    std::printf("%-22s %10.2f\n", "ratio, after / before", median(afterTimes) / median(beforeTimes));
    return 0;
}

// The simulators' log lines for the DDC transfers: ADL's block access with
// what it sent and how much it asked to receive.
struct Transfers {
    int offsetWrites = 0;
    int dataPackets = 0;
    int reads = 0;
};

Transfers transfersIn(const std::vector<std::string>& lines)
{
    Transfers transfers;
    for (const std::string& line : lines) {
        const std::size_t send = line.find(" send=");
        const std::size_t receive = line.find(" receive=");
        if (line.find("ADL_Display_DDCBlockAccess_Get") == std::string::npos || send == std::string::npos
            || receive == std::string::npos) {
            continue;
        }
        const std::size_t sentBytes = (receive - send - 6 + 1) / 3;
        const bool reads = line.compare(receive + 9, 2, "0 ") != 0;
        if (reads) {
            ++transfers.reads;
        } else if (sentBytes > 2) {
            ++transfers.dataPackets;
        } else {
            ++transfers.offsetWrites;
        }
    }
    return transfers;
}

std::vector<std::string> logLines(const std::wstring& log)
{
    std::vector<std::string> lines;
    std::ifstream in{std::filesystem::path(log)};
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::optional<ProgramWindow> waitForBox(DWORD processId)
{
    return waitForWindow(processId, nullptr, windowTimeout,
                         [](const ProgramWindow& window) { return window.isVisible() && window.isMessageBox(); });
}

void answer(const ProgramWindow& box, int button)
{
    ProgramWindow(GetDlgItem(box.handle(), button)).click();
    while (IsWindow(box.handle()) && IsWindowVisible(box.handle())) {
        Sleep(pollInterval);
    }
}

// Clicks Read EDID on the line and waits until the view shows new bytes.
std::optional<double> readLine(const ProgramWindow& window, int line)
{
    const std::optional<ProgramWindow> selector = window.child(L"ComboBox");
    const std::optional<ProgramWindow> view = window.child(L"Edit");
    const std::optional<ProgramWindow> read = window.child(L"Button", L"Read EDID");
    selector->post(CB_SETCURSEL, static_cast<WPARAM>(line));
    window.post(WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE), reinterpret_cast<LPARAM>(selector->handle()));
    window.query(WM_NULL);
    const std::wstring before = view->text();
    const LARGE_INTEGER start = now();
    read->click();
    while (view->text() == before && since(start) < windowTimeout) {
        Sleep(pollInterval);
    }
    const double elapsed = since(start);
    // The blocks are no EDID: the program says so.
    if (const std::optional<ProgramWindow> box = waitForBox(window.processId())) {
        answer(*box, IDOK);
    }
    return elapsed;
}

void printTransfers(const char* what, double milliseconds, const Transfers& transfers)
{
    const int transfersWithWaits = transfers.dataPackets + transfers.reads;
    std::printf("%-24s %8.1f %8d %8d %8d %10.1f\n", what, milliseconds, transfers.offsetWrites, transfers.dataPackets,
                transfers.reads, busDelayMs * transfersWithWaits);
}

int benchDdc(const std::wstring& program, const std::wstring& log)
{
    Child child(program);
    const std::optional<ProgramWindow> window = child.started ? visibleWindow(child) : std::nullopt;
    if (!window) {
        std::fprintf(stderr, "the program did not show its window\n");
        return 1;
    }
    WaitForInputIdle(child.info.hProcess, windowTimeout);
    std::printf("%-24s %8s %8s %8s %8s %10s\n", "DDC through the program", "ms", "offsets", "packets", "reads",
                "floor ms");
    // Line 1 holds the block with the changed byte; line 0 gets it.
    std::size_t logged = logLines(log).size();
    const std::optional<double> read = readLine(*window, 1);
    std::vector<std::string> lines = logLines(log);
    printTransfers("Read EDID to data shown", read.value_or(0),
                   transfersIn({lines.begin() + static_cast<std::ptrdiff_t>(logged), lines.end()}));

    window->child(L"ComboBox")->post(CB_SETCURSEL, 0);
    window->post(WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(window->child(L"ComboBox")->handle()));
    window->child(L"Button", L"Write EDID")->click();
    const std::optional<ProgramWindow> question = waitForBox(window->processId());
    if (!question) {
        std::fprintf(stderr, "Write EDID asked nothing\n");
        return 1;
    }
    logged = logLines(log).size();
    const LARGE_INTEGER start = now();
    answer(*question, IDYES);
    const std::optional<ProgramWindow> outcome = waitForBox(window->processId());
    const double elapsed = since(start);
    const std::wstring said = outcome ? outcome->messageBoxText() : L"no box";
    lines = logLines(log);
    printTransfers("one-byte Write EDID", elapsed,
                   transfersIn({lines.begin() + static_cast<std::ptrdiff_t>(logged), lines.end()}));
    std::printf("  (the write said: %ls; ms from Yes to its box, floor 10 ms per packet and read)\n", said.c_str());
    if (outcome) {
        answer(*outcome, IDOK);
    }
    window->post(WM_CLOSE);
    return 0;
}

}

int wmain(int argc, wchar_t** argv)
{
    const std::vector<std::wstring> args(argv + 1, argv + argc);
    if (args.size() == 4 && args[0] == L"start") {
        return benchStart(args[1], args[2], std::max(1, _wtoi(args[3].c_str())));
    }
    if (args.size() == 4 && args[0] == L"dialog") {
        return benchDialog(args[1], args[2], std::max(1, _wtoi(args[3].c_str())));
    }
    if (args.size() == 3 && args[0] == L"ddc") {
        return benchDdc(args[1], args[2]);
    }
    std::fprintf(stderr, "usage: startup_bench start PROGRAM BARE RUNS | dialog BEFORE AFTER RUNS | ddc PROGRAM LOG\n");
    return 2;
}
