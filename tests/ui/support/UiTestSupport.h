#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>
#include <utility>

// A window class name no other test uses: the running test's name and a
// running number, so tests never depend on one another's classes.
std::wstring uniqueClassName();

// Handles every message waiting for this thread's windows.
void pumpMessages();

// <folder of the test executable>/screenshots, created if needed.
std::wstring screenshotFolder();

// Keys pressed (true) and released (false), in order, through the system's
// input queue, as the keyboard sends them to the window with the focus.
void typeKeys(std::initializer_list<std::pair<WORD, bool>> keys);
