/*
 * Wraps a window handle of another process. Every read goes through SendMessageTimeoutW bounded by
 * answerTimeout, so a stuck program yields nullopt or empty text, while clicks, keys and close
 * requests are posted. Text reads first ask for the length, then fetch into a buffer one longer
 * for the terminator and trim it to the count copied. Child lookup enumerates the descendants,
 * keeps the direct children, and matches the class without regard to case.
 */
#include "ProgramWindow.h"

#include <oleacc.h>

#include <algorithm>
#include <cwctype>
#include <memory>

namespace {

// Bounded, yet long enough for a program that runs under an emulator,
// where a paint takes seconds and Wine would already call it hung.
constexpr UINT answerTimeout = 60 * 1000;
constexpr int messageBoxTextId = 0xFFFF;
const wchar_t* const dialogClass = L"#32770";

// Used on both sides of a class comparison, one character at a time through towlower.
std::wstring lowerCase(std::wstring text)
{
    std::ranges::transform(text, text.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return text;
}

// EnumChildWindows callback: lParam points at the caller's vector, and returning TRUE keeps the
// enumeration going, so every descendant is collected.
BOOL CALLBACK collectChild(HWND child, LPARAM lParam)
{
    auto& found = *reinterpret_cast<std::vector<HWND>*>(lParam);
    found.push_back(child);
    return TRUE;
}

}

ProgramWindow::ProgramWindow(HWND native)
    : window(native)
{
}

HWND ProgramWindow::handle() const
{
    return window;
}

DWORD ProgramWindow::processId() const
{
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    return id;
}

DWORD ProgramWindow::threadId() const
{
    return GetWindowThreadProcessId(window, nullptr);
}

std::wstring ProgramWindow::className() const
{
    wchar_t name[256] = {};
    const int length = GetClassNameW(window, name, static_cast<int>(std::size(name)));
    return std::wstring(name, static_cast<std::size_t>(std::max(length, 0)));
}

std::wstring ProgramWindow::text() const
{
    const std::optional<LRESULT> length = query(WM_GETTEXTLENGTH);
    // Also covers a window that does not answer, which then gets no WM_GETTEXT at all.
    if (!length || *length <= 0) {
        return {};
    }
    // WM_GETTEXT takes the buffer size including the terminator: a length of 7 gives a buffer of
    // 8, and 7 copied characters trim it back to 7.
    std::wstring text(static_cast<std::size_t>(*length) + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_NORMAL,
                             answerTimeout, &copied)) {
        return {};
    }
    // The min keeps the terminator slot out of the result even if the copied count says more.
    text.resize(std::min<std::size_t>(copied, text.size() - 1));
    return text;
}

bool ProgramWindow::isVisible() const
{
    return IsWindowVisible(window) != FALSE;
}

bool ProgramWindow::isEnabled() const
{
    return IsWindowEnabled(window) != FALSE;
}

HWND ProgramWindow::owner() const
{
    return GetWindow(window, GW_OWNER);
}

RECT ProgramWindow::rectangle() const
{
    RECT rect{};
    GetWindowRect(window, &rect);
    // GetWindowRect gives screen coordinates; mapping its two corner points into the parent's
    // client area gives coordinates comparable between siblings, while a top-level window keeps
    // screen coordinates.
    if (const HWND parent = GetAncestor(window, GA_PARENT); parent && parent != GetDesktopWindow()) {
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
    }
    return rect;
}

std::optional<std::vector<std::wstring>> ProgramWindow::lines() const
{
    const std::optional<LRESULT> count = query(CB_GETCOUNT);
    // CB_ERR is negative, so a box that reports an error is treated like one that does not answer.
    if (!count || *count < 0) {
        return std::nullopt;
    }
    std::vector<std::wstring> found;
    for (LRESULT i = 0; i < *count; ++i) {
        const auto index = static_cast<WPARAM>(i);
        const std::optional<LRESULT> length = query(CB_GETLBTEXTLEN, index);
        if (!length || *length < 0) {
            return std::nullopt;
        }
        std::wstring line(static_cast<std::size_t>(*length) + 1, L'\0');
        DWORD_PTR copied = 0;
        // CB_GETLBTEXT answers with the characters copied or CB_ERR, both checked here.
        if (!SendMessageTimeoutW(window, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(line.data()), SMTO_NORMAL,
                                 answerTimeout, &copied)
            || static_cast<LRESULT>(copied) == CB_ERR) {
            return std::nullopt;
        }
        line.resize(std::min<std::size_t>(copied, line.size() - 1));
        found.push_back(line);
    }
    return found;
}

std::optional<std::wstring> ProgramWindow::accessibleName() const
{
    IAccessible* raw = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&raw)))
        || !raw) {
        return std::nullopt;
    }
    // Releases the interface on every return path below.
    const std::unique_ptr<IAccessible, void (*)(IAccessible*)> accessible(raw, [](IAccessible* a) { a->Release(); });
    VARIANT self{};
    self.vt = VT_I4;
    // CHILDID_SELF asks for the name of the object itself rather than one of its child elements.
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    if (FAILED(accessible->get_accName(self, &name))) {
        return std::nullopt;
    }
    std::wstring text = name ? std::wstring(name, SysStringLen(name)) : std::wstring();
    // The name has been copied into text, so the BSTR is freed before returning.
    SysFreeString(name);
    return text;
}

std::vector<ProgramWindow> ProgramWindow::children() const
{
    std::vector<HWND> found;
    // EnumChildWindows visits descendants at every depth; only those whose parent is this window
    // are kept.
    EnumChildWindows(window, collectChild, reinterpret_cast<LPARAM>(&found));
    std::vector<ProgramWindow> direct;
    for (HWND child : found) {
        if (GetAncestor(child, GA_PARENT) == window) {
            direct.emplace_back(child);
        }
    }
    return direct;
}

std::optional<ProgramWindow> ProgramWindow::child(const std::wstring& windowClass, const std::wstring& childText) const
{
    for (const ProgramWindow& candidate : children()) {
        // Returns the first match in children() order; the text must match exactly, case included.
        if (lowerCase(candidate.className()) == lowerCase(windowClass) && candidate.text() == childText) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::optional<ProgramWindow> ProgramWindow::child(const std::wstring& windowClass) const
{
    for (const ProgramWindow& candidate : children()) {
        if (lowerCase(candidate.className()) == lowerCase(windowClass)) {
            return candidate;
        }
    }
    return std::nullopt;
}

bool ProgramWindow::isMessageBox() const
{
    return className() == dialogClass && GetDlgItem(window, messageBoxTextId) != nullptr;
}

std::wstring ProgramWindow::messageBoxText() const
{
    const HWND message = GetDlgItem(window, messageBoxTextId);
    return message ? ProgramWindow(message).text() : std::wstring();
}

bool ProgramWindow::answerMessageBox() const
{
    const HWND ok = GetDlgItem(window, IDOK);
    // False when the box has no control with the IDOK identifier or the click cannot be posted.
    return ok && ProgramWindow(ok).click();
}

std::optional<LRESULT> ProgramWindow::query(UINT message, WPARAM wParam, LPARAM lParam) const
{
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, answerTimeout, &answer)) {
        return std::nullopt;
    }
    return static_cast<LRESULT>(answer);
}

bool ProgramWindow::post(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return PostMessageW(window, message, wParam, lParam) != FALSE;
}

bool ProgramWindow::click() const
{
    // Posted, not sent, so the program handles the click inside its own message loop.
    return post(BM_CLICK);
}

bool ProgramWindow::pressKey(UINT virtualKey) const
{
    GUITHREADINFO input{};
    input.cbSize = sizeof(input);
    // Aims the key at the control focused in the window's thread, as a real key press would; when
    // the thread info fails or nothing has focus, the window itself gets it.
    const HWND target = GetGUIThreadInfo(threadId(), &input) && input.hwndFocus ? input.hwndFocus : window;
    const UINT scanCode = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
    // Repeat count 1 and the scan code; a release also has the previous-state
    // and transition bits.
    const auto keyDown = static_cast<LPARAM>(1u | (scanCode << 16));
    const LPARAM keyUp = keyDown | static_cast<LPARAM>(0xC0000000u);
    return PostMessageW(target, WM_KEYDOWN, virtualKey, keyDown) && PostMessageW(target, WM_KEYUP, virtualKey, keyUp);
}
