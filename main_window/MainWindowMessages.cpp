/*
 * Message boxes owned by the main window, and the wrapper commands run in: a wide C string thrown
 * by a command becomes an error box titled with that command's caption.
 */
#include "main_window/MainWindow.h"

int MainWindow::showMessage(const std::wstring& text, const std::wstring& caption, UINT flags)
{
    return MessageBoxW(hwnd, text.c_str(), caption.c_str(), flags);
}

bool MainWindow::ask(const std::wstring& text, const std::wstring& caption)
{
    return showMessage(text, caption, MB_YESNO | MB_ICONWARNING) == IDYES;
}

void MainWindow::runCommand(const std::wstring& caption, const std::function<void()>& steps)
{
    // Exceptions of any other type pass through unhandled.
    try {
        steps();
    } catch (const wchar_t* failure) {
        showMessage(failure, caption, MB_ICONERROR);
    }
}
