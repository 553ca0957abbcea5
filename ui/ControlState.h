#pragma once

#include <cstddef>

namespace UI {

// The visual state a control is drawn in; each control decides its own.
enum class ControlState {
    Normal,
    Focused,
    Hot, // the mouse pointer is over the control
    HotFocused,
    Pressed, // a pushed button, an open drop-down list
    Disabled,
};

inline constexpr std::size_t controlStateCount = 6;

}
