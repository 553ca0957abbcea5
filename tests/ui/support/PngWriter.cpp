/*
 * Writes an 8-bit RGB image as a minimal PNG: the signature, an IHDR chunk, one IDAT chunk holding
 * the rows as uncompressed deflate stored blocks inside a zlib stream, and an empty IEND chunk.
 * write prepares the rows, chunk frames each part with its length and CRC-32, and storedZlib wraps
 * the pixel bytes with the zlib header and Adler-32 checksum.
 */
#include "PngWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

// Most significant byte first, as PNG and zlib need: 300 becomes 00 00 01 2C.
void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

}

bool PngWriter::write(const std::wstring& path, int width, int height, const std::vector<std::uint8_t>& rgb)
{
    std::vector<std::uint8_t> raw;
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    // The sizes of a canvas, never negative.
    const auto rows = static_cast<std::size_t>(height);
    for (std::size_t y = 0; y < rows; ++y) {
        // Every row begins with its filter byte; a 2-pixel row is 1 + 6 = 7 bytes.
        raw.push_back(0); // filter type None
        raw.insert(raw.end(), rgb.begin() + static_cast<std::ptrdiff_t>(y * stride),
                   rgb.begin() + static_cast<std::ptrdiff_t>((y + 1) * stride));
    }
    std::vector<std::uint8_t> header;
    putBigEndian(header, static_cast<std::uint32_t>(width));
    putBigEndian(header, static_cast<std::uint32_t>(height));
    // Bit depth 8, colour type 2 (truecolour), then standard compression and filter methods and no
    // interlace.
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8-bit RGB, no interlace
    std::vector<std::uint8_t> file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    chunk(file, "IHDR", header);
    chunk(file, "IDAT", storedZlib(raw));
    chunk(file, "IEND", {});
    std::ofstream out(std::filesystem::path(path), std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    // The stream's state after writing tells whether opening and writing both worked.
    return static_cast<bool>(out);
}

void PngWriter::chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data)
{
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    // The length counts only the data, but the CRC covers the type and the data, so it starts
    // after the length.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBigEndian(out, crc32(out.data() + start, out.size() - start));
}

std::vector<std::uint8_t> PngWriter::storedZlib(const std::vector<std::uint8_t>& raw)
{
    constexpr std::size_t maxBlock = 65535;
    // The zlib header for a deflate stream with no preset dictionary.
    std::vector<std::uint8_t> out{0x78, 0x01};
    std::size_t offset = 0;
    // A do-while so that empty data still produces one final, empty block.
    do {
        const std::size_t length = std::min(maxBlock, raw.size() - offset);
        const bool last = offset + length == raw.size();
        // The first byte sets the final-block flag with block type 0, stored; LEN and its
        // complement NLEN follow, low byte first. 100000 bytes make blocks of 65535 and 34465.
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(length));
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        out.push_back(static_cast<std::uint8_t>(~length));
        out.push_back(static_cast<std::uint8_t>(~length >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(offset),
                   raw.begin() + static_cast<std::ptrdiff_t>(offset + length));
        offset += length;
    } while (offset < raw.size());
    // Adler-32 of the uncompressed data, modulo the prime 65521, stored big-endian after the
    // blocks.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    putBigEndian(out, (b << 16) | a);
    return out;
}

std::uint32_t PngWriter::crc32(const std::uint8_t* data, std::size_t length, std::uint32_t crc)
{
    // Inverting on entry and exit lets a previous result be passed in to continue a running CRC.
    crc = ~crc;
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            // 0u - (crc & 1) is all ones when the low bit is set, so the polynomial is applied
            // without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}
