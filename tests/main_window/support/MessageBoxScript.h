#pragma once

#include "CbtHook.h"
#include "ui/support/ImportHook.h"

#include <windows.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

// Plays the user's part in the message boxes of a test, so that a test
// reads as a dialogue:
//
//     MessageBoxScript boxes;
//     boxes.expect({window.hwnd, L"Failed to communicate with display.", L"Read EDID", MB_ICONERROR}, IDOK);
//     click(window.readEdidButton);
//     EXPECT_EQ(window.dataView.text(), L"No data");
//
// Each MessageBoxW call is seen as it is made (owner, text, caption, type:
// the same under Wine as under Windows) and checked against the next
// expected box; the real box then comes up and is answered, as soon as it
// is active, by a click on the scripted button. A box nobody expected, or
// whose scripted button it lacks, fails the test and is ended with IDCANCEL;
// a box that never becomes active is ended after a few seconds, so no test
// hangs on one. Boxes still expected when the script ends fail the test.
// One script at a time, on the thread that shows the boxes.
class MessageBoxScript {
public:
    struct Box {
        HWND owner = nullptr;
        std::wstring text;
        std::wstring caption;
        // MB_ICONERROR, MB_ICONWARNING | MB_YESNO, ...
        UINT type = 0;
    };

    MessageBoxScript();
    MessageBoxScript(const MessageBoxScript&) = delete;
    MessageBoxScript& operator=(const MessageBoxScript&) = delete;
    ~MessageBoxScript();

    // The next box must be this one; answer: IDOK, IDYES, IDNO, ...
    // whileShown runs as the box is called up, to look at the program's
    // state while the box waits for its answer.
    void expect(const Box& box, int answer, std::function<void()> whileShown = {});
    // As expect, for a box whose text ends in something made only as it
    // comes up (a file name): its text must begin with box.text; the whole
    // of it is in shown.
    void expectBeginning(const Box& box, int answer, std::function<void()> whileShown = {});

    // Every box shown so far, in order.
    std::vector<Box> shown;

private:
    struct Step {
        Box box;
        int answer = 0;
        std::function<void()> whileShown;
        bool wholeText = true;
    };

    static int WINAPI onMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
    static LRESULT CALLBACK onCbt(int code, WPARAM wParam, LPARAM lParam);
    static void CALLBACK onTimeout(HWND window, UINT message, UINT_PTR timer, DWORD time);
    static bool isDialog(HWND window);

    void answer(HWND box);

    std::deque<Step> script;
    ImportHook callHook;
    CbtHook cbtHook;
    // The box up now and the answer it gets (0: it ends with IDCANCEL).
    HWND box = nullptr;
    int pendingAnswer = 0;
    bool answered = false;
};
