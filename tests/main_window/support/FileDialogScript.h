#pragma once

#include "CbtHook.h"

#include <windows.h>

#include <deque>
#include <string>
#include <vector>

// Plays the user's part in the shell's file dialogs of a test, as
// MessageBoxScript does in the message boxes:
//
//     FileDialogScript dialogs;
//     dialogs.choose(L"C:\\users\\me\\edid.dat", 2);
//     click(window.saveFileButton);
//
// Each common item dialog that comes up on this thread is answered from the
// script, a moment after it is active, the way a user would: the file type
// picked in its type list, the name typed into its name field, OK pressed;
// or Cancel. Its question whether to replace a file that is there is
// answered Yes. The dialog's title and the types it offers are recorded. A
// dialog nobody expected is cancelled and fails the test, as does one that
// is still up a few seconds after its answer; answers still waiting when
// the script ends fail the test. The activation is not passed on to hooks
// set before this one, so that a message-box script never takes the dialog
// for a box. One script at a time, on the thread that shows the dialogs.
class FileDialogScript {
public:
    struct Seen {
        HWND owner = nullptr;
        std::wstring title;
        // As the type list shows them.
        std::vector<std::wstring> types;
    };

    FileDialogScript();
    FileDialogScript(const FileDialogScript&) = delete;
    FileDialogScript& operator=(const FileDialogScript&) = delete;
    ~FileDialogScript();

    // The next dialog: typeIndex (1-based, as the dialog reports it) picked,
    // fileName (a full path, or a name in the folder it shows) typed, OK.
    void choose(const std::wstring& fileName, int typeIndex);
    // The next dialog is cancelled.
    void cancel();

    // Every dialog answered so far, in order.
    std::vector<Seen> shown;

private:
    struct Answer {
        std::wstring fileName;
        // 0: Cancel.
        int typeIndex = 0;
    };

    static LRESULT CALLBACK onCbt(int code, WPARAM wParam, LPARAM lParam);
    static void CALLBACK onAnswerTime(HWND window, UINT message, UINT_PTR timer, DWORD time);
    static void CALLBACK onTimeout(HWND window, UINT message, UINT_PTR timer, DWORD time);
    static bool isFileDialog(HWND window);

    void answer();

    std::deque<Answer> script;
    CbtHook cbtHook;
    // The dialog up now, once it was seen.
    HWND dialog = nullptr;
    UINT_PTR timeoutTimer = 0;
};
