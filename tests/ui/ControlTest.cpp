/*
 * Tests UI::Control against real Win32 windows. It covers creation as a visible attached child,
 * detaching before destruction, geometry that changes only when SetWindowPos succeeds, text,
 * fonts, themes, focus and redraw, and how handlers and observers run. Each test gets a fresh
 * top-level window with a unique class name. recorder builds handlers that append their name to
 * ran and answer a fixed value. Some tests swap imports with ImportHook, either to make system
 * calls fail or to record them.
 */
#include "ui/Control.h"
#include "ui/PendingFailure.h"
#include "ui/Window.h"
#include "ui/WindowsVersion.h"
#include "ui/support/ImportHook.h"
#include "ui/support/Raised.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace {

class ControlTest : public testing::Test {
protected:
    // Captures name and answer by value, so each handler keeps its own label and result. The
    // message arguments are ignored.
    UI::MessageHandler recorder(std::string name, LRESULT answer = 0)
    {
        return [this, name, answer](WPARAM, LPARAM, UINT) {
            ran.push_back(name);
            return answer;
        };
    }

    UI::Window window{uniqueClassName(), L"Controls", WS_OVERLAPPEDWINDOW, 0};
    std::vector<std::string> ran;
};

TEST_F(ControlTest, IsCreatedAsAVisibleChildWithIdentifierZeroAndAttached)
{
    window.theme = UI::darkTheme(window.dpi);
    UI::Control control(window, L"STATIC", L"abc", SS_CENTER);
    const HWND hwnd = control.handle();
    EXPECT_EQ(GetParent(hwnd), window.hwnd);
    EXPECT_EQ(GetDlgCtrlID(hwnd), 0);
    const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE | SS_CENTER), WS_CHILD | WS_VISIBLE | SS_CENTER);
    EXPECT_EQ(control.text(), L"abc");
    // The OR is zero only when x, y, width and height are all zero.
    EXPECT_EQ(control.x() | control.y() | control.width() | control.height(), 0);
    EXPECT_TRUE(control.theme().isDark) << "the parent's theme at that moment";
    EXPECT_EQ(control.font().handle(), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(SendMessageW(hwnd, WM_GETFONT, 0, 0), 0) << "the native control keeps its own font";
    EXPECT_EQ(UI::Control::attachedTo(hwnd), &control);
    // Messages reach the handlers because Control's subclass procedure replaced the window
    // procedure.
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&UI::Control::subclassProc));
}

TEST_F(ControlTest, UnknownClassRaises)
{
    // No class of that name is registered, so window creation fails and the constructor raises.
    EXPECT_EQ(raisedBy([&] { UI::Control control(window, L"NoSuchWindowClass", L"", 0); }), L"CreateWindowExW failed.");
}

TEST_F(ControlTest, DetachesBeforeItsWindowIsDestroyed)
{
    HWND hwnd = nullptr;
    {
        UI::Control control(window, L"STATIC", L"", 0);
        hwnd = control.handle();
        // Observers on both destruction messages would record something if the control still
        // dispatched them while its window is destroyed.
        for (const UINT message : std::initializer_list<UINT>{WM_DESTROY, WM_NCDESTROY}) {
            control.setMessageObserver(message, recorder("destruction"));
        }
    }
    // Nothing ran: the control detached before its window was destroyed, so its observers never
    // saw WM_DESTROY or WM_NCDESTROY.
    EXPECT_TRUE(ran.empty());
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(UI::Control::attachedTo(hwnd), nullptr);
}

// A "native" control class of the test's own, whose procedure records the
// destruction messages it receives.
std::vector<UINT> nativeSaw;

// Window procedure of a class the test registers. It logs only the two destruction messages and
// passes everything to DefWindowProcW.
LRESULT CALLBACK recordingNativeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY || message == WM_NCDESTROY) {
        nativeSaw.push_back(message);
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST_F(ControlTest, NativeProcedureStillSeesTheDestructionToFreeWhatItKeeps)
{
    const std::wstring className = uniqueClassName();
    WNDCLASSEXW nativeClass{};
    nativeClass.cbSize = sizeof(nativeClass);
    nativeClass.lpfnWndProc = recordingNativeProc;
    nativeClass.hInstance = GetModuleHandleW(nullptr);
    nativeClass.lpszClassName = className.c_str();
    ASSERT_TRUE(RegisterClassExW(&nativeClass));
    // Cleared after registration and before creation, so only this control's messages are counted.
    nativeSaw.clear();
    {
        UI::Control control(window, className, L"", 0);
        control.setMessageObserver(WM_DESTROY, recorder("object"));
    }
    // The native procedure still gets both messages in order, while the object's observer gets
    // neither.
    EXPECT_EQ(nativeSaw, (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
    EXPECT_TRUE(ran.empty());
    // Unregistered only once the control's window is gone, since a class with live windows cannot
    // be unregistered.
    UnregisterClassW(className.c_str(), GetModuleHandleW(nullptr));
}

// beneath holds the procedure that layeredProc displaced. layeredCalls counts the messages
// layeredProc has passed on.
WNDPROC beneath = nullptr;
int layeredCalls = 0;

LRESULT CALLBACK layeredProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ++layeredCalls;
    // Hands every message to the procedure installed before, here Control's subclass procedure.
    return CallWindowProcW(beneath, hwnd, message, wParam, lParam);
}

TEST_F(ControlTest, HandlersStillRunWhenSomethingSubclassesOnTop)
{
    UI::Control control(window, L"STATIC", L"", 0);
    control.setMessageHandler(WM_USER, recorder("handler", 7));
    // Subclasses on top of the control's own procedure, as other code may.
    beneath = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(control.handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&layeredProc)));
    layeredCalls = 0;
    EXPECT_EQ(SendMessageW(control.handle(), WM_USER, 0, 0), 7);
    // One message went through the outer procedure, and the handler's 7 came back through it.
    EXPECT_EQ(layeredCalls, 1);
    EXPECT_EQ(ran, std::vector<std::string>{"handler"});
    // Restores the previous procedure before the control goes out of scope.
    SetWindowLongPtrW(control.handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(beneath));
}

TEST_F(ControlTest, MoveAndResizeRecordTheGeometry)
{
    UI::Control control(window, L"STATIC", L"", 0);
    ASSERT_TRUE(control.move(10, 20));
    ASSERT_TRUE(control.resize(30, 40));
    // right is x plus width and bottom is y plus height: 10 + 30 = 40 and 20 + 40 = 60.
    EXPECT_EQ(control.right(), 40);
    EXPECT_EQ(control.bottom(), 60);
    RECT rect{};
    GetWindowRect(control.handle(), &rect);
    // GetWindowRect answers in screen coordinates. Mapping both corners into the parent's client
    // area makes them comparable with the recorded geometry.
    MapWindowPoints(nullptr, window.hwnd, reinterpret_cast<POINT*>(&rect), 2);
    const RECT expected{10, 20, 40, 60};
    EXPECT_TRUE(EqualRect(&rect, &expected));
}

// Replacement for SetWindowPos that reports failure and moves nothing.
BOOL WINAPI refusePosition(HWND, HWND, int, int, int, int, UINT)
{
    return FALSE;
}

TEST_F(ControlTest, FailedMoveOrResizeKeepsTheRecordedGeometry)
{
    UI::Control control(window, L"STATIC", L"", 0);
    ASSERT_TRUE(control.move(10, 20));
    ASSERT_TRUE(control.resize(30, 40));
    // The hook holds only while failing lives, so the earlier move and resize used the real
    // function.
    ImportHook failing("user32.dll", "SetWindowPos", reinterpret_cast<void*>(&refusePosition));
    EXPECT_FALSE(control.move(50, 60));
    EXPECT_FALSE(control.resize(70, 80));
    // resizeTo also ends in SetWindowPos, so it fails the same way.
    EXPECT_FALSE(control.resizeTo(100, 100));
    EXPECT_EQ(control.x(), 10);
    EXPECT_EQ(control.y(), 20);
    EXPECT_EQ(control.width(), 30);
    EXPECT_EQ(control.height(), 40);
}

// A control whose resize the test watches.
class WatchedControl : public UI::Control {
public:
    using Control::Control;

    bool resize(int newWidth, int newHeight) override
    {
        // Records the size resizeTo asks for, then lets the real resize run.
        asked = {newWidth, newHeight};
        return Control::resize(newWidth, newHeight);
    }

    SIZE asked{};
};

TEST_F(ControlTest, ResizeToGoesThroughTheVirtualResize)
{
    WatchedControl control(window, L"STATIC", L"", 0);
    ASSERT_TRUE(control.move(10, 20));
    ASSERT_TRUE(control.resizeTo(110, 70));
    // resizeTo turns the right and bottom edges into a size from the current position: 110 - 10 =
    // 100 and 70 - 20 = 50.
    EXPECT_EQ(control.asked.cx, 100);
    EXPECT_EQ(control.asked.cy, 50);
    EXPECT_EQ(control.right(), 110);
    EXPECT_EQ(control.bottom(), 70);
}

TEST_F(ControlTest, SetTextKeepsTheOldTextWhenTheControlRefuses)
{
    UI::Control control(window, L"STATIC", L"old", 0);
    ASSERT_TRUE(control.setText(L"new"));
    EXPECT_EQ(control.text(), L"new");
    wchar_t native[16]{};
    GetWindowTextW(control.handle(), native, 16);
    EXPECT_STREQ(native, L"new");
    // Answering FALSE to WM_SETTEXT makes the native control refuse the text, and the recorded
    // text must then stay as it was.
    control.setMessageHandler(WM_SETTEXT, recorder("refuse", FALSE));
    EXPECT_FALSE(control.setText(L"refused"));
    EXPECT_EQ(control.text(), L"new");
}

TEST_F(ControlTest, SetFontHandsTheFontToTheNativeControlAndFreesTheOldOne)
{
    UI::Control control(window, L"STATIC", L"", 0);
    {
        UI::Font first(L"Tahoma", 20);
        ASSERT_TRUE(control.setFont(first));
    }
    const HFONT firstHandle = control.font().handle();
    EXPECT_EQ(SendMessageW(control.handle(), WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(firstHandle));
    EXPECT_EQ(control.font().metrics().tmHeight, 20);
    ASSERT_TRUE(control.setFont(UI::Font(L"Tahoma", 24)));
    // GetObjectType returns 0 for a deleted handle, so replacing the font freed the first one.
    EXPECT_EQ(GetObjectType(firstHandle), 0u) << "the control was the first font's last holder";
    EXPECT_EQ(SendMessageW(control.handle(), WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(control.font().handle()));
}

TEST_F(ControlTest, ObserverRunsAndTheHandlerAnswersInsteadOfTheNativeControl)
{
    UI::Control control(window, L"STATIC", L"abc", 0);
    control.setMessageObserver(WM_GETTEXTLENGTH, recorder("observer", 50));
    // Only an observer: the native control still answers (the text's length).
    EXPECT_EQ(SendMessageW(control.handle(), WM_GETTEXTLENGTH, 0, 0), 3);
    control.setMessageHandler(WM_GETTEXTLENGTH, recorder("first", 1));
    control.setMessageHandler(WM_GETTEXTLENGTH, recorder("second", 42));
    EXPECT_EQ(SendMessageW(control.handle(), WM_GETTEXTLENGTH, 0, 0), 42);
    // The later handler replaces the earlier one, so only "second" appears. The observer runs on
    // each send, ahead of the handler.
    EXPECT_EQ(ran, (std::vector<std::string>{"observer", "observer", "second"}));
}

TEST_F(ControlTest, HandleMessageLeavesTheResultAloneWithoutHandler)
{
    UI::Control control(window, L"STATIC", L"", 0);
    LRESULT result = 1234;
    // false means no handler answered, and result is then not written.
    EXPECT_FALSE(control.handleMessage(WM_USER, 0, 0, result));
    EXPECT_EQ(result, 1234);
}

TEST_F(ControlTest, NotificationRunsOnlyTheHandlerOfItsCode)
{
    UI::Control control(window, L"STATIC", L"", 0);
    control.setNotificationHandler(BN_CLICKED, [this] { ran.push_back("clicked"); });
    // handleNotification reports whether a handler for that code ran.
    EXPECT_TRUE(control.handleNotification(BN_CLICKED));
    EXPECT_FALSE(control.handleNotification(BN_DOUBLECLICKED));
    EXPECT_EQ(ran, std::vector<std::string>{"clicked"});
}

TEST_F(ControlTest, EnablingAndFocus)
{
    // The window is shown and brought to the foreground so that the focus calls can take effect.
    ShowWindow(window.hwnd, SW_SHOW);
    SetForegroundWindow(window.hwnd);
    UI::Control control(window, L"EDIT", L"", WS_TABSTOP);
    ASSERT_TRUE(control.disable());
    EXPECT_FALSE(control.isEnabled());
    ASSERT_TRUE(control.enable());
    EXPECT_TRUE(control.isEnabled());
    ASSERT_TRUE(control.focus());
    EXPECT_TRUE(control.hasFocus());
    // Moving focus back to the parent must make hasFocus false.
    SetFocus(window.hwnd);
    EXPECT_FALSE(control.hasFocus());
}

TEST_F(ControlTest, FocusCuesFollowTheUiState)
{
    UI::Control control(window, L"STATIC", L"", 0);
    // Answer the query the way the system does for each UI state.
    for (LRESULT state : {LRESULT{UISF_HIDEFOCUS}, LRESULT{UISF_HIDEFOCUS | UISF_HIDEACCEL}}) {
        control.setMessageHandler(WM_QUERYUISTATE, recorder("hidden", state));
        // With UISF_HIDEFOCUS set, cues are hidden whatever the other bits are.
        EXPECT_FALSE(control.showsFocusCues()) << state;
    }
    // Without UISF_HIDEFOCUS, cues show even when other flags are set.
    for (LRESULT state : {LRESULT{0}, LRESULT{UISF_HIDEACCEL}, LRESULT{UISF_ACTIVE}}) {
        control.setMessageHandler(WM_QUERYUISTATE, recorder("shown", state));
        EXPECT_TRUE(control.showsFocusCues()) << state;
    }
}

TEST_F(ControlTest, RedrawCanBeSuspendedAndResumed)
{
    UI::Control control(window, L"STATIC", L"", 0);
    std::vector<WPARAM> redraw;
    control.setMessageObserver(WM_SETREDRAW, [&](WPARAM wParam, LPARAM, UINT) -> LRESULT {
        redraw.push_back(wParam);
        return 0;
    });
    // suspendRedraw sends WM_SETREDRAW with FALSE and resumeRedraw sends it with TRUE, in that
    // order.
    EXPECT_TRUE(control.suspendRedraw());
    EXPECT_TRUE(control.resumeRedraw());
    EXPECT_EQ(redraw, (std::vector<WPARAM>{FALSE, TRUE}));
}

struct ThemeCall {
    HWND window;
    std::wstring name; // "(none)" for no style name
    bool operator==(const ThemeCall&) const = default;
};

std::vector<ThemeCall> themeCalls;

// Expects no class id list to be passed, and records the window together with the style name.
HRESULT WINAPI recordWindowTheme(HWND window, LPCWSTR name, LPCWSTR idList)
{
    EXPECT_EQ(idList, nullptr);
    themeCalls.push_back({window, name ? name : L"(none)"});
    return S_OK;
}

TEST_F(ControlTest, SetThemeGivesTheNativeControlTheDarkStyleOrTheDefault)
{
    UI::Control control(window, L"STATIC", L"", 0);
    // The hook is installed after the control exists and the log is cleared just before, so only
    // the two setTheme calls are counted.
    ImportHook hook("uxtheme.dll", "SetWindowTheme", reinterpret_cast<void*>(&recordWindowTheme));
    themeCalls.clear();
    EXPECT_TRUE(control.setTheme(UI::darkTheme(96)));
    EXPECT_TRUE(control.theme().isDark);
    EXPECT_TRUE(control.setTheme(UI::systemColorTheme(96)));
    EXPECT_FALSE(control.theme().isDark);
    // The named dark style exists only from Windows 10 on; before, no style is touched.
    std::vector<ThemeCall> expected;
    if (UI::isWindows10OrLater()) {
        // The dark theme gets the named style. The system-colour theme gets a null name, which is
        // logged as "(none)".
        expected = {{control.handle(), L"DarkMode_Explorer"}, {control.handle(), L"(none)"}};
    }
    EXPECT_EQ(themeCalls, expected);
}

TEST_F(ControlTest, FailureInAHandlerIsKeptForTheMessageLoop)
{
    UI::Control control(window, L"STATIC", L"", 0);
    // The thrown text does not cross the window procedure. The send answers 0, and the failure
    // waits until raisePendingFailure raises it.
    control.setMessageHandler(WM_USER, [](WPARAM, LPARAM, UINT) -> LRESULT { throw L"Control failed."; });
    EXPECT_EQ(SendMessageW(control.handle(), WM_USER, 0, 0), 0);
    EXPECT_EQ(raisedBy(UI::raisePendingFailure), L"Control failed.");
}

}
