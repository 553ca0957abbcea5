#pragma once

#include "ui/Control.h"

#include <windows.h>

#include <utility>
#include <vector>

// A control whose native procedure is watched: every message that the
// control's handlers forward, or that no handler answers, is recorded before
// it reaches the native control. Derived test classes also open the
// control's protected state to the test.
template <class ControlType>
class NativeWatch : public ControlType {
public:
    struct Message {
        UINT message;
        WPARAM wParam;
    };

    template <class... Args>
    explicit NativeWatch(Args&&... args)
        : ControlType(std::forward<Args>(args)...)
    {
        nativeProc = this->originalProc;
        this->originalProc = &NativeWatch::recordingProc;
    }

    ~NativeWatch() override
    {
        // The base detaches with the procedure it finds here.
        this->originalProc = nativeProc;
    }

    // Whether the native control was handed this message with this wParam.
    bool nativeSaw(UINT message, WPARAM wParam) const
    {
        for (const Message& seen : nativeMessages) {
            if (seen.message == message && seen.wParam == wParam) {
                return true;
            }
        }
        return false;
    }

    std::vector<Message> nativeMessages;

private:
    static LRESULT CALLBACK recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // Only the attached control hands messages on.
        auto* watch = static_cast<NativeWatch*>(UI::Control::attachedTo(window));
        watch->nativeMessages.push_back({message, wParam});
        return CallWindowProcW(watch->nativeProc, window, message, wParam, lParam);
    }

    WNDPROC nativeProc = nullptr;
};
