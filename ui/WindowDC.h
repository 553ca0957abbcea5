#pragma once

#include "ui/DC.h"

namespace UI {

class Control;

// The whole window of a control, non-client area included, from
// GetWindowDC; released with ReleaseDC.
class WindowDC : public DC {
public:
    // Raises "GetWindowDC failed.".
    explicit WindowDC(const Control& control);
};

}
