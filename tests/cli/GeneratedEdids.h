#pragma once

#include <cstdint>
#include <string>
#include <vector>

// EDIDs made for the comparison with edid-decode, each varying one thing a
// summary field depends on: the input, the version, each descriptor there
// or not, a zero screen size, an interlaced timing, and every kind of
// extension block, CTA-861 and DisplayID with data blocks among them. Each
// is at most 256 bytes, all of which info reads.
struct GeneratedEdid {
    std::string name;
    std::vector<std::uint8_t> bytes;

    static std::vector<GeneratedEdid> all();
    // A DisplayID section carried in the extension block of an EDID.
    static std::vector<std::uint8_t> withDisplayIdExtension(const std::vector<std::uint8_t>& section);
};
