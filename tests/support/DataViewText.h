#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the data view shows for these bytes: two upper-case digits a byte,
// 16 a line, lines ended by CR LF. Written out here rather than taken from
// the window, so that a test sees the view the user reads.
std::wstring dataViewText(const std::vector<std::uint8_t>& bytes);
