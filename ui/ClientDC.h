#pragma once

#include "ui/DC.h"

namespace UI {

class Control;

// The client area of a control, from GetDC; released with ReleaseDC.
class ClientDC : public DC {
public:
    // Raises "GetDC failed.".
    explicit ClientDC(const Control& control);
};

}
