#pragma once

#include "data/block/DisplayData.h"

#include <array>
#include <cstdint>

// Byte positions of the EDID and DisplayID structures.

namespace EdidLayout {

constexpr std::int32_t blockSize = 128;
constexpr std::array<std::uint8_t, 8> header = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
constexpr std::int32_t headerSize = static_cast<std::int32_t>(header.size());

constexpr std::int32_t manufacturerOffset = 8;
constexpr std::int32_t productCodeOffset = 10;
// The serial number: 32 bits, least significant byte first; zero says none is given.
constexpr std::int32_t serialNumberOffset = 12;
constexpr std::int32_t serialNumberSize = 4;
constexpr std::int32_t versionOffset = 18;
constexpr std::int32_t revisionOffset = 19;
constexpr std::int32_t extensionCountOffset = 126;

// Every EDID without a header that is still recognised must be version 1.
constexpr std::uint8_t version1 = 0x01;
constexpr std::uint8_t maxRevision = 4;

// What bytes 8-127 of a base block sum to when the block checksums
// correctly once the header is put back.
constexpr std::uint8_t headerlessSum = [] {
    std::uint8_t sum = 0;
    for (const std::uint8_t value : header) {
        sum = static_cast<std::uint8_t>(sum + value);
    }
    return static_cast<std::uint8_t>(0 - sum);
}();

// The four 18-byte descriptors of the base block. A display descriptor
// starts 00 00 00, then its tag, then 00; its text fills the rest.
constexpr std::array<std::int32_t, 4> descriptorOffsets = {54, 72, 90, 108};
constexpr std::int32_t descriptorTagOffset = 3;
constexpr std::int32_t descriptorTextOffset = 5;
constexpr std::int32_t descriptorTextLength = 13;
constexpr std::uint8_t productNameTag = 0xFC;
constexpr std::uint8_t dataStringTag = 0xFE;
constexpr std::uint8_t serialTextTag = 0xFF;
constexpr std::uint8_t textEnd = 0x0A;

constexpr std::int32_t descriptorSize = 18;
constexpr std::uint8_t rangeLimitsTag = 0xFD;
// A descriptor that holds nothing, free for any other.
constexpr std::uint8_t unusedDescriptorTag = 0x10;

constexpr std::int32_t inputOffset = 20;
constexpr std::uint8_t digitalInputBit = 0x80;
// The screen size in whole centimetres.
constexpr std::int32_t screenWidthCmOffset = 21;
constexpr std::int32_t screenHeightCmOffset = 22;
// Version 1.4 digital input: the colour encodings beside RGB 4:4:4.
constexpr std::int32_t featuresOffset = 24;
constexpr std::uint8_t colourEncodingMask = 0x18;

// Eight two-byte standard timings; 01 01 marks an unused one.
constexpr std::int32_t standardTimingsOffset = 38;
constexpr std::int32_t standardTimingCount = 8;
constexpr std::uint8_t unusedStandardTiming = 0x01;

constexpr std::uint8_t blockMapTag = 0xF0;

// The manufacturer ID packs three 5-bit letters, 1 meaning A.
constexpr std::uint8_t letterBase = 0x40;
constexpr unsigned letterMask = 0x1F;
constexpr std::array<int, 3> letterShifts = {10, 5, 0};

} // namespace EdidLayout

// An 18-byte detailed timing: the pixel clock in 10 kHz units, least
// significant byte first, then the active and blanking counts as 8 low bits
// each, their high nibbles sharing one byte (the active count's on top).
namespace DetailedTimingLayout {

constexpr std::int32_t pixelClockKHzUnit = 10;
constexpr std::int32_t horizontalActiveOffset = 2;
constexpr std::int32_t horizontalBlankingOffset = 3;
constexpr std::int32_t horizontalHighNibblesOffset = 4;
constexpr std::int32_t verticalActiveOffset = 5;
constexpr std::int32_t verticalBlankingOffset = 6;
constexpr std::int32_t verticalHighNibblesOffset = 7;
// The porches and syncs: 8 and 10 bits horizontally, 6 vertically, their
// top bits gathered in byte 11; then the image size in mm, its high
// nibbles in byte 14.
constexpr std::int32_t horizontalFrontPorchOffset = 8;
constexpr std::int32_t horizontalSyncOffset = 9;
constexpr std::int32_t verticalPorchSyncOffset = 10;
constexpr std::int32_t porchSyncHighOffset = 11;
constexpr std::int32_t imageWidthOffset = 12;
constexpr std::int32_t imageHeightOffset = 13;
constexpr std::int32_t imageHighOffset = 14;
constexpr std::int32_t flagsOffset = 17;
constexpr std::uint8_t interlacedFlag = 0x80;

} // namespace DetailedTimingLayout

// The display range limits descriptor. From version 1.4 its byte 4 may add
// 255 to the maximum rate or to both rates (bits 1-0 for the vertical, 3-2
// for the horizontal one), and a CVT descriptor takes quarter MHz steps,
// counted in bits 7-2 of byte 12, off the maximum pixel clock.
namespace RangeLimitsLayout {

constexpr std::int32_t flagsOffset = 4;
constexpr std::int32_t minVerticalOffset = 5;
constexpr std::int32_t maxVerticalOffset = 6;
constexpr std::int32_t minHorizontalOffset = 7;
constexpr std::int32_t maxHorizontalOffset = 8;
constexpr std::int32_t maxPixelClockOffset = 9;
constexpr std::int32_t timingSupportOffset = 10;
constexpr std::int32_t cvtClockOffset = 12;

constexpr int revisionWithRateOffsets = 4;
constexpr int rateOffset = 255;
constexpr int verticalFlagsShift = 0;
constexpr int horizontalFlagsShift = 2;
constexpr std::uint8_t rateFlagsMask = 0x03;
constexpr std::uint8_t maxRateOffsetFlag = 0x02;
constexpr std::uint8_t bothRatesOffsetFlag = 0x03;

constexpr int pixelClockMHzUnit = 10;
constexpr std::uint8_t cvtSupported = 0x04;
constexpr int cvtClockShift = 2;
constexpr int cvtClockStepsPerMHz = 4;

} // namespace RangeLimitsLayout

// A CTA-861 extension block: a header, the data block collection from byte
// 4, then detailed timings from the offset byte 2 gives up to the checksum;
// an offset of 0 says the block carries neither.
namespace CtaLayout {

constexpr std::uint8_t tag = 0x02;
constexpr std::int32_t revisionOffset = 1;
constexpr std::int32_t timingsOffset = 2;
constexpr std::int32_t flagsOffset = 3;
constexpr std::int32_t collectionOffset = 4;
constexpr std::uint8_t yCbCr444Flag = 0x20;
constexpr std::uint8_t yCbCr422Flag = 0x10;
constexpr std::uint8_t nativeTimingsMask = 0x0F;
// Data block header: tag in bits 7-5, payload length in bits 4-0. A block
// of the extended tag starts its payload with its own tag.
constexpr int dataBlockTagShift = 5;
constexpr std::uint8_t dataBlockLengthMask = 0x1F;
constexpr std::uint8_t extendedTag = 7;
constexpr std::uint8_t yCbCr420VideoTag = 0x0E;
constexpr std::uint8_t yCbCr420CapabilityTag = 0x0F;

} // namespace CtaLayout

namespace DisplayIdLayout {

constexpr std::int32_t sectionMaxSize = 256;
constexpr std::int32_t versionOffset = 0;
constexpr std::int32_t payloadLengthOffset = 1;
constexpr std::int32_t extensionCountOffset = 3;
constexpr std::int32_t sectionHeaderSize = 4;
// Header plus the checksum byte that ends every section.
constexpr std::int32_t sectionOverhead = sectionHeaderSize + 1;
constexpr std::int32_t maxPayloadLength = sectionMaxSize - sectionOverhead;
// Lower structure versions are not DisplayID; from 2.0 on the product
// identification block carries its own tag.
constexpr std::uint8_t minVersion = 0x10;
constexpr std::uint8_t version2 = 0x20;

// Data block: tag, revision, payload length, payload.
constexpr std::int32_t blockTagOffset = 0;
constexpr std::int32_t blockPayloadLengthOffset = 2;
constexpr std::int32_t blockHeaderSize = 3;

constexpr std::uint8_t productBlockTag = 0x00;
constexpr std::uint8_t productBlockTagV2 = 0x20;
// Payload of the product identification block.
constexpr std::int32_t productManufacturerOffset = 0;
constexpr std::int32_t productManufacturerSize = 3;
constexpr std::int32_t productCodeOffset = 3;
constexpr std::int32_t productNameLengthOffset = 11;
constexpr std::int32_t productNameOffset = 12;
constexpr std::int32_t minProductIdPayload = productCodeOffset + 2;
constexpr std::int32_t minProductNamePayload = productNameOffset;

} // namespace DisplayIdLayout

// Byte at an offset the caller has checked against size().
inline std::uint8_t byteAt(const DisplayData& data, std::int32_t offset)
{
    return data.bytes[static_cast<std::size_t>(offset)];
}
