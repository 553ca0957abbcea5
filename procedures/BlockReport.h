#pragma once

#include "data/block/DisplayData.h"
#include "procedures/SummaryLines.h"

#include <optional>
#include <string>
#include <vector>

// What a block is and what is wrong with it, in info's words: its kind and
// sizes, a transfer fault, its product, the header's, each extension
// block's and the checksums' validity, then the summary's fields. The
// command line prints these lines for each file it reads, the window's
// Details shows them for the block it holds.
class BlockReport {
public:
    static std::vector<SummaryLines::Field> fields(const DisplayData& data);
    // A field as one line: "name: value".
    static std::wstring line(const SummaryLines::Field& field);

    // The facts the fields are made of, for the front ends' other forms.
    static const wchar_t* kindName(const DisplayData& data);
    static std::optional<std::wstring> productId(const DisplayData& data);
    static std::optional<std::wstring> productName(const DisplayData& data);
    // Validity of each extension block of an EDID, block 1 first.
    static std::vector<bool> extensionBlocks(const DisplayData& data);
    // The checksums of what the data are; none for other data.
    static std::optional<bool> checksums(const DisplayData& data);
    static std::optional<std::wstring> transferFault(const DisplayData& data);
};
