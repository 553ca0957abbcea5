#pragma once

#include "data/block/DisplayData.h"

#include <cstdint>
#include <vector>

// The CTA-861 extension blocks of an EDID, as the edits find their parts.
// Offsets are from the start of the data.
namespace CtaBlocks {

// Where each CTA-861 block the extension count declares and the data hold
// starts.
std::vector<std::int32_t> starts(const DisplayData& data);
// Where the block's detailed timings start: the offset its byte 2 gives, or
// the end of the header when it gives none; never past the checksum.
std::int32_t timingsStart(const DisplayData& data, std::int32_t start);
// Where the block's checksum is, which ends its timing space.
std::int32_t checksumOffset(std::int32_t start);
// The detailed timings of the block, in order.
std::vector<std::int32_t> timings(const DisplayData& data, std::int32_t start);

} // namespace CtaBlocks
