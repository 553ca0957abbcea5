#pragma once

#include "ui/DC.h"

namespace UI {

// The screen, from GetDC(NULL); released with ReleaseDC(NULL, ...).
class ScreenDC : public DC {
public:
    // Raises "GetDC failed.".
    ScreenDC();
};

}
