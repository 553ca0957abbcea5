#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A block of monitor identification bytes: an EDID (128-byte base block plus
// 128-byte extension blocks), a DisplayID structure (sections of up to 256
// bytes), or bytes that are neither.
class DisplayData {
public:
    // The most bytes a block keeps: the EEPROM offset travels as one byte.
    static constexpr std::int32_t maxSize = 256;

    std::vector<std::uint8_t> bytes;
    // Bytes the source delivered after trimming to expectedSize() and before
    // the maxSize limit; set by applySizeLimits().
    std::int32_t fullSize = 0;

    DisplayData() = default;
    explicit DisplayData(std::vector<std::uint8_t> data);

    std::int32_t size() const;

    bool hasEdidHeader() const;
    bool isEdid() const;
    bool isDisplayId() const;
    std::int32_t expectedSize() const;

    bool rangeChecksumValid(std::int32_t offset, std::int32_t length) const;
    bool fixChecksum(std::int32_t offset, std::int32_t length);
    bool isValidExtensionBlock(std::int32_t index) const;
    bool edidChecksumValid() const;
    bool displayIdChecksumValid() const;
    bool matches(const DisplayData& other) const;

    void applySizeLimits();
    void repairHeader();
    void removeInvalidExtensionBlocks();
    void fixEdidChecksums();
    void fixDisplayIdChecksums();

    // Identity texts; on false, out is left untouched.
    bool productId(std::string& out) const;
    bool productId(std::wstring& out) const;
    bool productName(std::string& out) const;
    bool productName(std::wstring& out) const;

    // File formats; the path is a wide file-system path on every platform.
    bool saveRaw(const std::wstring& path) const;
    bool saveDump(const std::wstring& path) const;
    bool saveHexList(const std::wstring& path) const;
    bool loadFile(const std::wstring& path);
};
