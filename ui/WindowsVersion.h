#pragma once

namespace UI {

// True on Windows 10 and later. The answer depends on the application
// manifest declaring Windows 10 compatibility; without it the system reports
// an older version. Asked afresh at every call.
bool isWindows10OrLater();

}
