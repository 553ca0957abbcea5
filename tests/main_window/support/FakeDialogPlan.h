#pragma once

#include <windows.h>

#include <shobjidl.h>

#include <string>
#include <vector>

// What a test's own file dialog does and what happens to it: the call that
// is to fail, the file the user "chooses", and a log of the dialog's and
// its item's last releases and the settings they were given, which the
// test reads after the command.
struct FakeDialogPlan {
    // "SetTitle", "Show", "GetResult", "GetDisplayName", ...: that call
    // returns failure; empty for none.
    std::string failing;
    std::wstring path;
    UINT typeIndex = 1;

    // Filled in by the dialog.
    std::wstring title;
    std::wstring okButtonLabel;
    std::wstring defaultExtension;
    std::vector<std::wstring> fileTypes;
    // As the dialog was last set; the shell's own start with none.
    FILEOPENDIALOGOPTIONS options = 0;
    HWND owner = nullptr;
    // The path as the item handed it out; freeing it is the caller's part.
    const wchar_t* handedPath = nullptr;
    // "item released", "dialog released", in the order they happened; a
    // test adds what it watches itself (the path's free, CoUninitialize).
    std::vector<std::string> events;
    // Dialogs and items alive now.
    int alive = 0;

    HRESULT result(const char* call) const
    {
        return failing == call ? E_FAIL : S_OK;
    }
};
