#pragma once

#include "display/DisplayPtr.h"

#include <cstdint>
#include <string>
#include <vector>

// Pieces of simulator scenarios, and what a test reads back from displays.

// Lines that put bytes into a display's EEPROM at a write address.
std::string eepromLines(std::uint8_t address, const std::vector<std::uint8_t>& bytes);

// A display (ADL logical index or NVAPI output bit) whose EDID carries the
// name, so that a test can tell which displays were found; more goes before
// the EEPROM lines.
std::string displayLines(int id, const std::string& name, const std::string& more = {});

std::string adapterLine(int index, const std::string& path);

// The EDID product name of each display, in order.
std::vector<std::string> productNames(const std::vector<DisplayPtr>& entries);
