#pragma once

#include <string>

// A window class name no other test uses: the running test's name and a
// running number, so tests never depend on one another's classes.
std::wstring uniqueClassName();

// Handles every message waiting for this thread's windows.
void pumpMessages();

// <folder of the test executable>/screenshots, created if needed.
std::wstring screenshotFolder();
