#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

// What the fuzz targets share: the check that stops at a fault, and the
// files they hand the loaders.
namespace FuzzTarget {

// Aborts unless condition holds, so that libFuzzer keeps the input.
void require(bool condition);

// A file in a folder of this process's own, so that parallel fuzzing jobs
// never share one; the folder is removed at exit.
std::filesystem::path scratchFile(const std::string& name);

// The input as the file scratchFile("input"), whose path it returns.
std::wstring savedInput(const std::uint8_t* input, std::size_t size);

} // namespace FuzzTarget
