/*
 * Tests for UI::Window that drive a real window through SendMessageW and check how it dispatches
 * messages: observers run before handlers, a message with no handler gets the default procedure's
 * answer, and WM_COMMAND, WM_NOTIFY, WM_DRAWITEM and the colour queries are passed on to the
 * UI::Control they name. The WindowTest fixture gives each test one window of a fresh class and
 * records in ran the name of each handler that runs, in order. Other tests cover lifetime and
 * class registration, the geometry fields, DPI, icons, theme and how a failure thrown in a handler
 * is held for the message loop. DwmSetWindowAttribute is swapped through ImportHook so the theme
 * test can see each call the window makes.
 */
#include "ui/Window.h"
#include "ui/Control.h"
#include "ui/DpiFunctions.h"
#include "ui/PendingFailure.h"
#include "ui/WindowsVersion.h"
#include "ui/support/ImportHook.h"
#include "ui/support/Raised.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <dwmapi.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace {

// A frame with a caption that can be created without a parent; the tests mask the window's style
// with it because the system adds bits of its own.
constexpr DWORD frameStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// A window of a class of its own, and a record of which handlers ran.
class WindowTest : public testing::Test {
protected:
    // Builds a handler that appends name to ran and answers with answer, so a test can see both
    // which handler ran and whose answer came back.
    UI::MessageHandler recorder(std::string name, LRESULT answer = 0)
    {
        return [this, name, answer](WPARAM, LPARAM, UINT) {
            ran.push_back(name);
            return answer;
        };
    }

    LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return SendMessageW(window.hwnd, message, wParam, lParam);
    }

    // A fresh class name per fixture keeps tests independent, because each Window registers its
    // class and the same name cannot be registered twice at once.
    UI::Window window{uniqueClassName(), L"Dispatch", frameStyle, 0};
    std::vector<std::string> ran;
};

TEST_F(WindowTest, ObserverRunsFirstThenTheHandlerAnswers)
{
    // The observer's answer of 99 is discarded: only the handler's 77 comes back.
    window.messageObservers[WM_GETTEXTLENGTH] = recorder("observer", 99);
    window.messageHandlers[WM_GETTEXTLENGTH] = recorder("handler", 77);
    EXPECT_EQ(send(WM_GETTEXTLENGTH), 77);
    EXPECT_EQ(ran, (std::vector<std::string>{"observer", "handler"}));
}

TEST_F(WindowTest, MessageWithoutHandlerIsAnsweredByTheDefaultProcedure)
{
    // The default procedure answers WM_GETTEXTLENGTH with the caption's length.
    EXPECT_EQ(send(WM_GETTEXTLENGTH), 8);
    // An observer alone does not replace the default answer; it only runs on the way.
    window.messageObservers[WM_GETTEXTLENGTH] = recorder("observer", 99);
    EXPECT_EQ(send(WM_GETTEXTLENGTH), 8);
    EXPECT_EQ(ran, std::vector<std::string>{"observer"});
}

TEST_F(WindowTest, SettingAHandlerAgainReplacesIt)
{
    window.messageHandlers[WM_USER] = recorder("first", 1);
    window.messageHandlers[WM_USER] = recorder("second", 2);
    EXPECT_EQ(send(WM_USER), 2);
    EXPECT_EQ(ran, std::vector<std::string>{"second"});
}

TEST_F(WindowTest, HandlerMayReplaceItselfWhileItRuns)
{
    // The handler overwrites its own map entry while it is running; the test expects the running
    // call to finish with its own answer of 1 and the next send to reach the replacement.
    window.messageHandlers[WM_USER] = [this](WPARAM, LPARAM, UINT) -> LRESULT {
        window.messageHandlers[WM_USER] = recorder("replacement", 2);
        ran.push_back("original");
        return 1;
    };
    EXPECT_EQ(send(WM_USER), 1);
    EXPECT_EQ(send(WM_USER), 2);
    EXPECT_EQ(ran, (std::vector<std::string>{"original", "replacement"}));
}

TEST_F(WindowTest, CommandWithoutControlRunsTheHandlerOfItsIdentifier)
{
    // A command with lParam 0 comes from a menu or an accelerator, so only its identifier selects
    // the handler; IDCANCEL below has none and records nothing.
    window.commandHandlers[IDOK] = [this] { ran.push_back("ok"); };
    EXPECT_EQ(send(WM_COMMAND, MAKEWPARAM(IDOK, 0), 0), 0);
    // An accelerator carries 1 in the high word; the identifier is the low word.
    EXPECT_EQ(send(WM_COMMAND, MAKEWPARAM(IDOK, 1), 0), 0);
    send(WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
    EXPECT_EQ(ran, (std::vector<std::string>{"ok", "ok"}));
}

TEST_F(WindowTest, CommandFromAControlGoesToItsNotificationHandler)
{
    UI::Control first(window, L"STATIC", L"", 0);
    UI::Control second(window, L"STATIC", L"", 0);
    first.setNotificationHandler(5, [this] { ran.push_back("first"); });
    second.setNotificationHandler(5, [this] { ran.push_back("second"); });
    // Controls all have identifier 0; an identifier handler must not run for them.
    window.commandHandlers[0] = [this] { ran.push_back("identifier"); };
    // The notification code is the high word (5) and the sending control is lParam; only that
    // control's handler for that code runs.
    EXPECT_EQ(send(WM_COMMAND, MAKEWPARAM(0, 5), reinterpret_cast<LPARAM>(second.handle())), 0);
    // Code 6 has no handler on first, so nothing is recorded and the identifier handler for 0 is
    // not used as a fallback.
    send(WM_COMMAND, MAKEWPARAM(0, 6), reinterpret_cast<LPARAM>(first.handle()));
    EXPECT_EQ(ran, std::vector<std::string>{"second"});
}

TEST_F(WindowTest, CommandFromAChildWithoutControlObjectIsLeftToTheDefault)
{
    window.commandHandlers[0] = [this] { ran.push_back("identifier"); };
    // A plain child has no UI::Control behind it, so its user data stays 0.
    HWND plain = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 0, 0, window.hwnd, nullptr, nullptr, nullptr);
    ASSERT_NE(plain, nullptr);
    send(WM_COMMAND, MAKEWPARAM(0, 5), reinterpret_cast<LPARAM>(plain));
    // A child that keeps something else in its user data is no control either.
    int unrelated = 0;
    // The user data now points at an int, which the test expects the window not to mistake for a
    // control.
    SetWindowLongPtrW(plain, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&unrelated));
    send(WM_COMMAND, MAKEWPARAM(0, 5), reinterpret_cast<LPARAM>(plain));
    EXPECT_TRUE(ran.empty());
    DestroyWindow(plain);
}

TEST_F(WindowTest, DrawItemGoesToTheControlNamedByTheRequest)
{
    UI::Control first(window, L"STATIC", L"", 0);
    UI::Control second(window, L"STATIC", L"", 0);
    first.setMessageHandler(WM_DRAWITEM, recorder("first", 11));
    LPARAM seen = 0;
    second.setMessageHandler(WM_DRAWITEM, [&](WPARAM, LPARAM lParam, UINT message) -> LRESULT {
        EXPECT_EQ(message, static_cast<UINT>(WM_DRAWITEM));
        seen = lParam;
        return 22;
    });
    // The window routes WM_DRAWITEM by hwndItem, so only that field is filled; the control's
    // answer of 22 goes back unchanged along with the same lParam.
    DRAWITEMSTRUCT item{};
    item.hwndItem = second.handle();
    EXPECT_EQ(send(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&item)), 22);
    EXPECT_EQ(seen, reinterpret_cast<LPARAM>(&item));
    EXPECT_TRUE(ran.empty());
}

TEST_F(WindowTest, NotificationGoesToTheControlThatSentIt)
{
    UI::Control first(window, L"STATIC", L"", 0);
    UI::Control second(window, L"STATIC", L"", 0);
    first.setMessageHandler(WM_NOTIFY, recorder("first", 11));
    LPARAM seen = 0;
    second.setMessageHandler(WM_NOTIFY, [&](WPARAM, LPARAM lParam, UINT) -> LRESULT {
        seen = lParam;
        return 22;
    });
    // NMHDR holds the sender, its identifier and the code; hwndFrom selects the control.
    NMHDR notice{second.handle(), 0, NM_CLICK};
    EXPECT_EQ(send(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice)), 22);
    EXPECT_EQ(seen, reinterpret_cast<LPARAM>(&notice));
    EXPECT_TRUE(ran.empty());
}

TEST_F(WindowTest, OwnedWindowStaysWithItsOwner)
{
    UI::Window owned(uniqueClassName(), L"Owned", frameStyle, 0, &window);
    EXPECT_EQ(owned.owner, &window);
    EXPECT_EQ(GetWindow(owned.hwnd, GW_OWNER), window.hwnd);
    EXPECT_EQ(window.owner, nullptr);
}

TEST_F(WindowTest, ColourQueriesGoToTheControlWithTheirOwnMessageNumber)
{
    UI::Control first(window, L"STATIC", L"", 0);
    UI::Control second(window, L"STATIC", L"", 0);
    // A made-up device context that nothing draws on; the handler only records it, so the test can
    // check that wParam arrives unchanged.
    const HDC dc = reinterpret_cast<HDC>(0x1234);
    for (const UINT message :
         std::initializer_list<UINT>{WM_CTLCOLOREDIT, WM_CTLCOLORLISTBOX, WM_CTLCOLORBTN, WM_CTLCOLORSTATIC}) {
        SCOPED_TRACE(message);
        UINT seenMessage = 0;
        WPARAM seenDC = 0;
        first.setMessageHandler(message, recorder("first", 1));
        // The handler is installed again on every pass, so each message is checked against a
        // handler of its own and the message number is passed on as it came.
        second.setMessageHandler(message, [&](WPARAM wParam, LPARAM, UINT number) -> LRESULT {
            seenMessage = number;
            seenDC = wParam;
            return 0x5678;
        });
        EXPECT_EQ(send(message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(second.handle())), 0x5678);
        EXPECT_EQ(seenMessage, message);
        EXPECT_EQ(seenDC, reinterpret_cast<WPARAM>(dc));
    }
    EXPECT_TRUE(ran.empty());
}

TEST_F(WindowTest, UnclaimedReflectionIsAnsweredByTheDefaultProcedure)
{
    UI::Control control(window, L"STATIC", L"", 0);
    control.setMessageObserver(WM_CTLCOLORSTATIC, recorder("observer", 1));
    // A real device context is needed here because the default procedure, which answers at the
    // end, uses it.
    HDC screen = GetDC(nullptr);
    const WPARAM dc = reinterpret_cast<WPARAM>(screen);
    const LPARAM child = reinterpret_cast<LPARAM>(control.handle());
    // The expected answer is what DefWindowProcW gives for the same arguments on the parent, since
    // the control only observes and claims nothing.
    const LRESULT expected = DefWindowProcW(window.hwnd, WM_CTLCOLORSTATIC, dc, child);
    EXPECT_EQ(send(WM_CTLCOLORSTATIC, dc, child), expected);
    EXPECT_EQ(ran, std::vector<std::string>{"observer"}) << "the observer runs on the way";
    DRAWITEMSTRUCT item{};
    item.hwndItem = control.handle();
    EXPECT_EQ(send(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&item)),
              DefWindowProcW(window.hwnd, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&item)));
    ReleaseDC(nullptr, screen);
}

TEST(WindowLifetime, AttachesLastAndDetachesFirst)
{
    bool destroyedSeen = false;
    HWND hwnd = nullptr;
    {
        UI::Window window(uniqueClassName(), L"Lifetime", frameStyle, 0);
        hwnd = window.hwnd;
        // The user data already holds the object when the constructor returns.
        EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&window));
        window.messageObservers[WM_DESTROY] = [&](WPARAM, LPARAM, UINT) -> LRESULT {
            destroyedSeen = true;
            return 0;
        };
        // The same observer is copied to WM_NCDESTROY, so a message from either the start or the
        // end of the destruction would set destroyedSeen.
        window.messageObservers[WM_NCDESTROY] = window.messageObservers[WM_DESTROY];
    }
    EXPECT_FALSE(destroyedSeen) << "no message of the destruction may reach the object";
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST(WindowLifetime, StartsHiddenAtTheOriginWithTheLightThemeOfItsDpi)
{
    UI::Window window(uniqueClassName(), L"Start", frameStyle, 0);
    EXPECT_FALSE(IsWindowVisible(window.hwnd));
    RECT outer{};
    GetWindowRect(window.hwnd, &outer);
    EXPECT_EQ(outer.left, 0);
    EXPECT_EQ(outer.top, 0);
    // The style bits travel in a LONG.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(window.hwnd, GWL_STYLE)) & frameStyle, frameStyle);
    EXPECT_EQ(window.theme.fontHeight, UI::lightTheme(window.dpi).fontHeight);
    EXPECT_FALSE(window.theme.isDark);
    EXPECT_EQ(window.theme.windowColor, UI::lightTheme(window.dpi).windowColor);
    EXPECT_FALSE(window.closed);
    EXPECT_EQ(window.owner, nullptr);
    EXPECT_FALSE(window.largeIcon);
}

TEST(WindowLifetime, ClassNameCanBeRegisteredOnlyOnceAtATime)
{
    const std::wstring name = uniqueClassName();
    {
        UI::Window first(name, L"First", frameStyle, 0);
        // While first lives its class is registered, so a second window of the same name fails in
        // RegisterClassExW.
        EXPECT_EQ(raisedBy([&] { UI::Window second(name, L"Second", frameStyle, 0); }), L"RegisterClassExW failed.");
        EXPECT_TRUE(IsWindow(first.hwnd)) << "the failed second window leaves the first alone";
    }
    // After first is destroyed the name can be registered again, which shows the class is
    // unregistered with the window.
    EXPECT_EQ(raisedBy([&] { UI::Window again(name, L"Again", frameStyle, 0); }), L"");
}

TEST(WindowLifetime, FailedCreationUnregistersTheClassAgain)
{
    const std::wstring name = uniqueClassName();
    // A child style without a parent cannot be created.
    EXPECT_EQ(raisedBy([&] { UI::Window child(name, L"Child", WS_CHILD, 0); }), L"CreateWindowExW failed.");
    EXPECT_EQ(raisedBy([&] { UI::Window window(name, L"Window", frameStyle, 0); }), L"");
}

TEST_F(WindowTest, ReportsItsMinimumTrackingSize)
{
    window.minWidth = 320;
    window.minHeight = 240;
    MINMAXINFO info{};
    // The maximum fields are preset to show that the handler changes only the minimum tracking
    // size.
    info.ptMaxSize = {1, 2};
    info.ptMaxTrackSize = {3, 4};
    EXPECT_EQ(send(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info)), 0);
    EXPECT_EQ(info.ptMinTrackSize.x, 320);
    EXPECT_EQ(info.ptMinTrackSize.y, 240);
    EXPECT_EQ(info.ptMaxSize.x, 1);
    EXPECT_EQ(info.ptMaxTrackSize.y, 4);
}

TEST_F(WindowTest, RecordsItsGeometryOnEveryPositionChange)
{
    // SetWindowPos sends the position-change messages through which the window updates x, y,
    // width, height and the client size.
    ASSERT_TRUE(SetWindowPos(window.hwnd, nullptr, 40, 30, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE));
    RECT client{};
    GetClientRect(window.hwnd, &client);
    EXPECT_EQ(window.x, 40);
    EXPECT_EQ(window.y, 30);
    EXPECT_EQ(window.width, 300);
    EXPECT_EQ(window.height, 200);
    EXPECT_EQ(window.clientWidth, client.right);
    EXPECT_EQ(window.clientHeight, client.bottom);
    EXPECT_LT(window.clientHeight, 200) << "the caption is outside the client area";
}

TEST_F(WindowTest, DpiIsCurrentBeforeADerivedHandlerRuns)
{
    // A dpi of 1 is one the window cannot have, so seeing the real value proves it was updated
    // before the handler ran.
    window.dpi = 1;
    int seen = 0;
    window.messageHandlers[WM_DPICHANGED] = [&](WPARAM, LPARAM, UINT) -> LRESULT {
        seen = window.dpi;
        return 0;
    };
    RECT suggested{0, 0, 10, 10};
    send(WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    // The expected value is the window's actual DPI, not the 144 in wParam, because a sent
    // WM_DPICHANGED does not change the DPI of the window.
    EXPECT_EQ(seen, UI::windowDpi(window.hwnd));
}

// Expected widths for a DPI: the large icon as it is on Windows 10 and later, the small icon on
// every version.
struct IconSizes {
    int dpi;
    int large; // on Windows 10 and later
    int small;
};

// Width of an icon in pixels, read from its mask bitmap, which every icon has; 0 if the icon
// cannot be queried.
int iconWidth(HICON icon)
{
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) {
        return 0;
    }
    BITMAP bitmap{};
    GetObjectW(info.hbmMask, sizeof(bitmap), &bitmap);
    // GetIconInfo hands over new bitmaps the caller must delete; hbmColor is null for monochrome
    // icons.
    DeleteObject(info.hbmMask);
    if (info.hbmColor) {
        DeleteObject(info.hbmColor);
    }
    return bitmap.bmWidth;
}

TEST_F(WindowTest, SetIconLoadsSizesForTheDpi)
{
    const IconSizes cases[] = {{96, 24, 16},  {120, 30, 20},  {144, 36, 24},
                               {192, 48, 32}, {193, 256, 32}, {288, 256, 48}};
    for (const IconSizes& c : cases) {
        SCOPED_TRACE(c.dpi);
        window.dpi = c.dpi;
        ASSERT_TRUE(window.setIcon(L"ICON"));
        // Before Windows 10 the large icon scales from 32 with the DPI, up to 256 above 192: at
        // 120 DPI that is 32 * 120 / 96 = 40.
        const int large = UI::isWindows10OrLater() ? c.large : (c.dpi > 192 ? 256 : 32 * c.dpi / 96);
        EXPECT_EQ(iconWidth(window.largeIcon.get()), large);
        EXPECT_EQ(iconWidth(window.smallIcon.get()), c.small);
        EXPECT_EQ(send(WM_GETICON, ICON_BIG), reinterpret_cast<LRESULT>(window.largeIcon.get()));
        EXPECT_EQ(send(WM_GETICON, ICON_SMALL), reinterpret_cast<LRESULT>(window.smallIcon.get()));
    }
}

TEST_F(WindowTest, SetIconWithoutSuchResourceRaises)
{
    EXPECT_EQ(raisedBy([&] { window.setIcon(L"NO_SUCH_ICON"); }), L"LoadImageW failed.");
}

TEST_F(WindowTest, SetClientSizeGivesExactlyThatClientArea)
{
    for (const SIZE size : {SIZE{300, 200}, SIZE{517, 333}}) {
        ASSERT_TRUE(window.setClientSize(size.cx, size.cy));
        RECT client{};
        GetClientRect(window.hwnd, &client);
        EXPECT_EQ(client.right, size.cx);
        EXPECT_EQ(client.bottom, size.cy);
        EXPECT_EQ(window.clientWidth, size.cx);
        EXPECT_EQ(window.clientHeight, size.cy);
    }
}

RECT workArea()
{
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

TEST_F(WindowTest, CentresOnTheWorkArea)
{
    const RECT work = workArea();
    ASSERT_TRUE(SetWindowPos(window.hwnd, nullptr, 0, 0, 301, 201, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE));
    ASSERT_TRUE(window.centerOnWorkArea());
    // Half the free space on each side, truncated: a work area 1920 wide gives (1920 - 301) / 2 =
    // 809.
    EXPECT_EQ(window.x, work.left + (work.right - work.left - 301) / 2);
    EXPECT_EQ(window.y, work.top + (work.bottom - work.top - 201) / 2);
}

TEST_F(WindowTest, WindowLargerThanTheWorkAreaIsCentredTruncatingTowardZero)
{
    const RECT work = workArea();
    const int workWidth = work.right - work.left;
    const int workHeight = work.bottom - work.top;
    ASSERT_TRUE(SetWindowPos(window.hwnd, nullptr, 0, 0, workWidth + 5, workHeight + 3,
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE));
    // An odd excess shows the rounding: -5 / 2 is -2 toward zero, -3 by flooring.
    ASSERT_EQ(window.width, workWidth + 5) << "the window was not sized as asked";
    ASSERT_EQ(window.height, workHeight + 3);
    ASSERT_TRUE(window.centerOnWorkArea());
    EXPECT_EQ(window.x, work.left - 2);
    // The height exceeds the work area by 3, and -3 / 2 truncates to -1.
    EXPECT_EQ(window.y, work.top - 1);
}

struct AttributeCall {
    DWORD attribute;
    BOOL value;
    bool operator==(const AttributeCall&) const = default;
};

// Globals, because the hook is a plain function pointer that cannot capture test state.
std::vector<AttributeCall> attributeCalls;
bool refuseAttribute20 = false;

// Stands in for DwmSetWindowAttribute: records the attribute and its BOOL value, and refuses
// attribute 20 when asked so the test can see the window try 19 next.
HRESULT WINAPI recordAttribute(HWND, DWORD attribute, LPCVOID value, DWORD size)
{
    EXPECT_EQ(size, sizeof(BOOL));
    attributeCalls.push_back({attribute, *static_cast<const BOOL*>(value)});
    return refuseAttribute20 && attribute == 20 ? E_INVALIDARG : S_OK;
}

TEST_F(WindowTest, SetThemeTellsTheFrameItsColourModeAndKeepsTheTheme)
{
    ImportHook hook("dwmapi.dll", "DwmSetWindowAttribute", reinterpret_cast<void*>(&recordAttribute));
    struct Case {
        UI::Theme theme;
        bool refuse20;
        std::vector<AttributeCall> calls;
    };
    const Case cases[] = {
        {UI::darkTheme(96), false, {{20, TRUE}}},
        {UI::lightTheme(96), false, {{20, FALSE}}},
        {UI::systemColorTheme(96), false, {{20, FALSE}}},
        // Builds before Windows 10 20H1 know the attribute as 19.
        {UI::darkTheme(96), true, {{20, TRUE}, {19, TRUE}}},
    };
    for (const Case& c : cases) {
        // Reset for every case, since the list is global and outlives each call.
        attributeCalls.clear();
        refuseAttribute20 = c.refuse20;
        EXPECT_TRUE(window.setTheme(c.theme));
        // The frame is told only on Windows 10 and later.
        EXPECT_EQ(attributeCalls, UI::isWindows10OrLater() ? c.calls : std::vector<AttributeCall>{});
        EXPECT_EQ(window.theme.isDark, c.theme.isDark);
        EXPECT_EQ(window.theme.windowColor, c.theme.windowColor);
    }
}

TEST_F(WindowTest, FailureInAHandlerIsKeptForTheMessageLoop)
{
    // Handlers throw in the toolkit's way, a wide string literal; the sent message returns 0
    // instead of letting the exception out of the window procedure.
    window.messageHandlers[WM_USER] = [](WPARAM, LPARAM, UINT) -> LRESULT { throw L"First failed."; };
    window.messageHandlers[WM_USER + 1] = [](WPARAM, LPARAM, UINT) -> LRESULT { throw L"Second failed."; };
    EXPECT_EQ(send(WM_USER), 0);
    EXPECT_EQ(send(WM_USER + 1), 0);
    // The first failure is kept and the second does not overwrite it.
    EXPECT_EQ(raisedBy(UI::raisePendingFailure), L"First failed.");
    EXPECT_EQ(raisedBy(UI::raisePendingFailure), L"") << "raised once, then forgotten";
}

}
