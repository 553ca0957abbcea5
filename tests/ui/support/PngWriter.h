#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes 8-bit RGB pictures as PNG files. Test support only: the image data
// is stored uncompressed (deflate's stored blocks), which every reader accepts.
class PngWriter {
public:
    // rgb holds width * height * 3 bytes, rows top to bottom.
    static bool write(const std::wstring& path, int width, int height, const std::vector<std::uint8_t>& rgb);

private:
    static void chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data);
    static std::vector<std::uint8_t> storedZlib(const std::vector<std::uint8_t>& raw);
    static std::uint32_t crc32(const std::uint8_t* data, std::size_t length, std::uint32_t crc = 0);
};
