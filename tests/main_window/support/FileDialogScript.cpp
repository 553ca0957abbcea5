/*
 * Answers common item dialogs from a queue of scripted answers. A CBT hook watches every
 * activation. When a window with the dialog's name field and type list activates for the first
 * time, it is remembered, and a short timer later calls answer. answer records what the dialog
 * shows, takes the next answer, and either cancels or picks the type, types the name and presses
 * OK. Every answer restarts a timeout that fails the test and cancels the dialog if it is still
 * up. A replace-file question owned by the dialog is answered Yes.
 */
#include "FileDialogScript.h"

#include <gtest/gtest.h>

namespace {

// The dialog's own controls, as Wine's common item dialog numbers them.
constexpr int fileNameEdit = 1152;
constexpr int fileTypeList = 1136;
// Time for the dialog to fill its lists before the "user" acts.
constexpr UINT answerDelay = 200;
// Long enough for a slow emulated start, short enough to notice.
constexpr UINT unansweredTimeout = 8000;

// The static hook and timer callbacks reach the current script only through this pointer; the
// destructor clears it, so a late timer or hook call does nothing.
FileDialogScript* active = nullptr;

std::wstring textOf(HWND window)
{
    // One extra character leaves room for the terminator that GetWindowTextW writes; the string is
    // then cut to the count it reports copying.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::vector<std::wstring> listItems(HWND combo)
{
    std::vector<std::wstring> items;
    const auto count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        const auto length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        std::wstring item(static_cast<std::size_t>(length) + 1, L'\0');
        SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data()));
        // Cut to the reported length, which drops the terminator CB_GETLBTEXT wrote.
        item.resize(static_cast<std::size_t>(length));
        items.push_back(item);
    }
    return items;
}

}

FileDialogScript::FileDialogScript()
    : cbtHook(&onCbt)
{
    active = this;
}

FileDialogScript::~FileDialogScript()
{
    active = nullptr;
    // A pending timeout is killed so it never fires for a finished script.
    if (timeoutTimer) {
        KillTimer(nullptr, timeoutTimer);
    }
    if (!script.empty()) {
        ADD_FAILURE() << script.size() << " file dialog(s) never came";
    }
}

void FileDialogScript::choose(const std::wstring& fileName, int typeIndex)
{
    script.push_back({fileName, typeIndex});
}

void FileDialogScript::cancel()
{
    // A default Answer has typeIndex 0, which answer treats as Cancel.
    script.push_back({});
}

bool FileDialogScript::isFileDialog(HWND window)
{
    return GetDlgItem(window, fileNameEdit) != nullptr && GetDlgItem(window, fileTypeList) != nullptr;
}

LRESULT CALLBACK FileDialogScript::onCbt(int code, WPARAM wParam, LPARAM lParam)
{
    if (active && code == HCBT_ACTIVATE) {
        const auto window = reinterpret_cast<HWND>(wParam);
        // The dialog's own question (replace the file that is there?) is
        // answered as the user who typed the name would.
        if (active->dialog && GetWindow(window, GW_OWNER) == active->dialog) {
            if (const HWND yes = GetDlgItem(window, IDYES)) {
                PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), reinterpret_cast<LPARAM>(yes));
                return 0;
            }
        }
        if (isFileDialog(window)) {
            // A dialog that activates again is not answered a second time.
            if (window != active->dialog) {
                active->dialog = window;
                SetTimer(nullptr, 0, answerDelay, &onAnswerTime);
            }
            // Returning without CallNextHookEx keeps hooks set earlier, such as a message-box
            // script's, from seeing the dialog.
            return 0;
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void CALLBACK FileDialogScript::onAnswerTime(HWND, UINT, UINT_PTR timer, DWORD)
{
    // The timer fires once; the dialog is checked to still exist, since it may have closed during
    // the delay.
    KillTimer(nullptr, timer);
    if (active && active->dialog && IsWindow(active->dialog)) {
        active->answer();
    }
}

void FileDialogScript::answer()
{
    shown.push_back({GetWindow(dialog, GW_OWNER), textOf(dialog), listItems(GetDlgItem(dialog, fileTypeList))});
    Answer next;
    // With an empty script, the default Answer cancels the dialog after the failure is reported.
    if (script.empty()) {
        ADD_FAILURE() << "unexpected file dialog \""
                      << std::string(shown.back().title.begin(), shown.back().title.end()) << "\"";
    } else {
        next = script.front();
        script.pop_front();
    }
    if (timeoutTimer) {
        KillTimer(nullptr, timeoutTimer);
    }
    // Each answer restarts the timeout, so only the latest answered dialog is watched.
    timeoutTimer = SetTimer(nullptr, 0, unansweredTimeout, &onTimeout);
    if (next.typeIndex == 0) {
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return;
    }
    const HWND types = GetDlgItem(dialog, fileTypeList);
    // Type indexes are 1-based and the list is 0-based: typeIndex 2 selects the second entry, at
    // index 1.
    SendMessageW(types, CB_SETCURSEL, static_cast<WPARAM>(next.typeIndex - 1), 0);
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the notification is sent by hand, letting the dialog
    // take up the new type before the name is typed.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(fileTypeList, CBN_SELCHANGE), reinterpret_cast<LPARAM>(types));
    SetDlgItemTextW(dialog, fileNameEdit, next.fileName.c_str());
    // Posted, not sent, so this timer callback returns before the dialog handles OK and possibly
    // closes.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

void CALLBACK FileDialogScript::onTimeout(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    if (!active) {
        return;
    }
    // Cleared first so the destructor does not kill a timer that has already fired.
    active->timeoutTimer = 0;
    if (active->dialog && IsWindow(active->dialog)) {
        ADD_FAILURE() << "a file dialog stayed up after its answer";
        PostMessageW(active->dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
}
