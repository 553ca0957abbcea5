#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A block of monitor identification bytes: an EDID (128-byte base block plus
// 128-byte extension blocks), a DisplayID structure (sections of up to 256
// bytes), or bytes that are neither.
class DisplayData {
public:
    // The most bytes a block keeps: the EEPROM offset travels as one byte.
    static constexpr std::int32_t maxSize = 256;
    // The most bytes the file commands take from a file whole: as much as
    // the longest structure declares (a DisplayID of 256 full sections; an
    // EDID declares at most 32768), far past what a monitor's EEPROM serves
    // over one address.
    static constexpr std::int32_t maxFileSize = 256 * 256;

    std::vector<std::uint8_t> bytes;
    // Bytes the source delivered after trimming to expectedSize() and before
    // the maxSize limit; set by applySizeLimits(). After loadWholeFile(),
    // the bytes the file holds, or maxFileSize + 1 when it holds more.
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
    // Whether other begins with every byte of this block: unlike matches(),
    // a shorter other never does.
    bool isStartOf(std::span<const std::uint8_t> other) const;

    // The one rule of a block a monitor or the window takes: trimmed to
    // expectedSize(), then to maxSize.
    void applySizeLimits();
    // Cuts off the bytes past expectedSize() and hands them back: what a
    // file holds behind the structure it starts with.
    std::vector<std::uint8_t> takeTail();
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
    // A file's block, under applySizeLimits(), as the window and write take it.
    bool loadFile(const std::wstring& path);
    // Every byte of a file up to maxFileSize, untrimmed, as the file
    // commands take it: an EDID of any length keeps all its blocks.
    bool loadWholeFile(const std::wstring& path);
};
