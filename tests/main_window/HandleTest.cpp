#include "display/DisplayImpl.h"
#include "main_window/support/FileDialogScript.h"
#include "main_window/support/MainWindowTest.h"
#include "support/CaseName.h"
#include "support/ScratchFolder.h"
#include "support/TestBlocks.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

namespace {

// What a cache may hold on to after the first round (a font or brush made
// once for a size, a DC kept by a control): anything beyond it grows with
// the rounds and is a leak.
constexpr long tolerance = 4;

// The low word of a GDI or USER handle indexes the process's table; both
// tables also take a handle without its generation in the high word.
constexpr unsigned gdiHandleCount = 0x10000;
constexpr unsigned firstUserHandle = 0x20;
constexpr unsigned lastUserHandle = 0xFFEF;

struct GuiObjects {
    long gdi = 0;
    long user = 0;
};

std::ostream& operator<<(std::ostream& out, const GuiObjects& objects)
{
    return out << objects.gdi << " GDI and " << objects.user << " USER objects";
}

long countGdiObjects()
{
    long count = 0;
    for (unsigned index = 1; index < gdiHandleCount; ++index) {
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(static_cast<UINT_PTR>(index))) != 0) {
            ++count;
        }
    }
    return count;
}

bool isIcon(HANDLE handle)
{
    ICONINFO info{};
    if (!GetIconInfo(static_cast<HICON>(handle), &info)) {
        return false;
    }
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    return true;
}

// The windows, icons and cursors of this process.
long countUserObjects()
{
    long count = 0;
    const DWORD self = GetCurrentProcessId();
    for (unsigned handle = firstUserHandle; handle <= lastUserHandle; handle += 2) {
        const auto window = reinterpret_cast<HWND>(static_cast<UINT_PTR>(handle));
        DWORD owner = 0;
        if (IsWindow(window) && GetWindowThreadProcessId(window, &owner) != 0 && owner == self) {
            ++count;
        } else if (isIcon(window)) {
            ++count;
        }
    }
    return count;
}

// GetGuiResources where the system keeps the counts; Wine answers it with
// ERROR_CALL_NOT_IMPLEMENTED, and there the handle tables are walked. The
// walk counts USER objects before GDI ones, since looking at an icon makes
// two bitmaps for a moment.
GuiObjects guiObjects()
{
    SetLastError(ERROR_SUCCESS);
    const DWORD gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (gdi != 0 || GetLastError() != ERROR_CALL_NOT_IMPLEMENTED) {
        return {static_cast<long>(gdi), static_cast<long>(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS))};
    }
    const long user = countUserObjects();
    return {countGdiObjects(), user};
}

class HandleTest;

struct LoopCase {
    std::string name;
    int rounds;
    std::function<void(HandleTest&, int)> round;
};

void PrintTo(const LoopCase& loop, std::ostream* out)
{
    *out << loop.rounds << " " << loop.name;
}

// Each round ends with what it invalidated painted, so that drawing code
// that leaks leaks every round.
class HandleTest : public MainWindowTest, public testing::WithParamInterface<LoopCase> {
protected:
    HandleTest()
    {
        addMonitor(Oskal::DisplayImpl::amdVendor, TestBlocks::edid("OSK", 0x1234, "OSKAL TEST"));
        open();
    }

    ~HandleTest() override
    {
        window.reset();
    }

    void runRound(int round)
    {
        GetParam().round(*this, round);
        settle(0);
    }

public:
    void changeDpi(int round)
    {
        const int dpis[] = {96, 144, 192};
        const int dpi = dpis[round % 3];
        system.setDpi(dpi);
        RECT suggested{};
        GetWindowRect(window->hwnd, &suggested);
        SendMessageW(window->hwnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        EXPECT_EQ(window->dpi, dpi);
    }

    void switchTheme(int round)
    {
        const bool dark = round % 2 == 0;
        system.setDarkApps(dark);
        SendMessageW(window->hwnd, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"ImmersiveColorSet"));
        EXPECT_EQ(window->theme.isDark, dark);
    }

    void readEdid(int)
    {
        click(window->readEdidButton);
        EXPECT_TRUE(boxes.shown.empty());
    }

    // The monitor's EDID saved in each of the three types in turn and loaded
    // back, through the shell's dialogs. Each round has a file of its own,
    // gone before the next: a save over a file would ask to replace it.
    void saveAndLoad(int round)
    {
        if (round == 0) {
            click(window->readEdidButton);
        }
        const char* const extensions[] = {".bin", ".dat", ".txt"};
        const std::filesystem::path file = scratch / ("edid" + std::to_string(round) + extensions[round % 3]);
        dialogs.choose(file.wstring(), round % 3 + 1);
        click(window->saveFileButton);
        dialogs.choose(file.wstring(), 3);
        click(window->loadFileButton);
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_TRUE(std::filesystem::remove(file));
    }

private:
    const ScratchFolder scratch{"oskal-handle-test"};
    FileDialogScript dialogs;
};

TEST_P(HandleTest, GdiAndUserObjectsStayWhereTheFirstRoundLeftThem)
{
    runRound(0);
    const GuiObjects first = guiObjects();
    ASSERT_GT(first.gdi, 0) << "no GDI object counted: the count does not work here";
    ASSERT_GT(first.user, 0) << "no USER object counted: the count does not work here";
    for (int round = 1; round < GetParam().rounds && !HasFailure(); ++round) {
        runRound(round);
    }
    const GuiObjects last = guiObjects();
    EXPECT_LE(last.gdi, first.gdi + tolerance) << "after the first round " << first << ", after all " << last;
    EXPECT_LE(last.user, first.user + tolerance) << "after the first round " << first << ", after all " << last;
}

INSTANTIATE_TEST_SUITE_P(Loops, HandleTest,
                         testing::Values(LoopCase{"DpiChanges", 200, &HandleTest::changeDpi},
                                         LoopCase{"ThemeSwitches", 200, &HandleTest::switchTheme},
                                         LoopCase{"ReadEdid", 200, &HandleTest::readEdid},
                                         LoopCase{"SaveAndLoad", 100, &HandleTest::saveAndLoad}),
                         CaseName());

}
