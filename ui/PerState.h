#pragma once

#include "ui/ControlState.h"

#include <array>

namespace UI {

// One value for each ControlState, indexed by the state itself.
template <class T>
struct PerState {
    std::array<T, controlStateCount> values{};

    T& operator[](ControlState state)
    {
        return values[static_cast<std::size_t>(state)];
    }
    const T& operator[](ControlState state) const
    {
        return values[static_cast<std::size_t>(state)];
    }
    bool operator==(const PerState&) const = default;
};

}
