#pragma once

#include <cstdint>
#include <span>
#include <string>

// Hexadecimal texts of the call log: uppercase digits, bytes space-separated.
std::string hexWord(std::uint32_t value, int digits);
std::string hexBytes(std::span<const std::uint8_t> bytes);
