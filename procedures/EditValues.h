#pragma once

#include "data/edid/DetailedTiming.h"
#include "data/edits/EdidModeEdit.h"
#include "data/edits/EdidRangeLimitsEdit.h"
#include "procedures/Parsed.h"

#include <cstdint>
#include <string>
#include <string_view>

// The values of the edits as a user types them, in the command line's
// options and the window's fields alike.
namespace EditValues {

// 0 to 4294967295.
Parsed<std::uint32_t> serial(std::wstring_view text);
// An extension block number from 1, or all (0).
Parsed<std::int32_t> extension(std::wstring_view text);
// V1-V2:H1-H2 or V1-V2:H1-H2:MHZ.
Parsed<EdidRangeLimitsEdit::Limits> range(std::wstring_view text);
// Three letters and four hexadecimal digits, in either case; the ID in
// uppercase.
Parsed<std::string> productId(std::wstring_view text);
// WIDTHxHEIGHT@HZ.
Parsed<EdidModeEdit::Mode> mode(std::wstring_view text);
// WIDTHxHEIGHT@HZ, optionally followed by :cvt, :rb or :rb2: the CVT timing
// of the mode, refused when a detailed timing cannot hold it.
Parsed<DetailedTiming> cvtMode(std::wstring_view text);

} // namespace EditValues
