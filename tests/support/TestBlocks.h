#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Identification blocks made to measure for the tests.
namespace TestBlocks {

// Byte i holds i: neither an EDID nor a DisplayID, so a read keeps all of it.
std::vector<std::uint8_t> pattern(int size);

// A well-formed EDID: header, manufacturer letters and product code, a
// monitor-name descriptor when name is not empty, the given number of
// non-blank extension blocks, and correct checksums throughout.
std::vector<std::uint8_t> edid(const std::string& manufacturer, std::uint16_t productCode, const std::string& name = {},
                               int extensions = 0);

// A one-section DisplayID 1.x structure with only a product identification
// block carrying the manufacturer letters, product code and name.
std::vector<std::uint8_t> displayId(const std::string& manufacturer, std::uint16_t productCode,
                                    const std::string& name);

// What some adapters return for every offset: 256 bytes of the EDID header
// again and again.
std::vector<std::uint8_t> headerRepeated();

}
