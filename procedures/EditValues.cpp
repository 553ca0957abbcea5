/*
 * Turns the text a user types for each edit into a value or a refusal message. Two helpers do the
 * shared work: decimal reads an unsigned whole number capped at a maximum, and split cuts text at
 * every separator. Each public parser returns either the value with an empty refusal, or Parsed's
 * refused form with the words to show. cvtMode builds on mode and also computes the CVT timing, so
 * a mode that no detailed timing can hold is refused while it is parsed.
 */
#include "procedures/EditValues.h"

#include "data/edid/CvtTiming.h"
#include "data/edid/EdidProductId.h"

#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// A decimal number without sign, at most maximum; nothing when it is not one.
std::optional<std::int64_t> decimal(std::wstring_view text, std::int64_t maximum)
{
    // An empty text is refused, so a missing number such as the second half of "48-" never reads
    // as 0.
    if (text.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9') {
            return std::nullopt;
        }
        // Digits accumulate left to right, and leading zeros are accepted ("007" gives 7).
        // Checking against maximum after each digit stops growth early; for example, "10000" with
        // maximum 9999 is refused at the fifth digit.
        value = value * 10 + (c - L'0');
        if (value > maximum) {
            return std::nullopt;
        }
    }
    return value;
}

std::vector<std::wstring_view> split(std::wstring_view text, wchar_t separator)
{
    std::vector<std::wstring_view> parts;
    // Always yields at least one part. An empty text gives one empty part, and adjacent separators
    // give empty parts, which decimal then refuses. For example, "48-144" split on '-' gives "48"
    // and "144".
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        // When no separator is left, npos makes substr take the rest of the text as the last part.
        parts.push_back(text.substr(start, end == std::wstring_view::npos ? std::wstring_view::npos : end - start));
        if (end == std::wstring_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

constexpr std::int64_t maxSerial = 0xFFFFFFFF;
// The base block's count byte numbers at most 255 extension blocks.
constexpr std::int64_t maxExtension = 0xFF;
// Caps both rate bounds and the pixel clock in range.
constexpr std::int64_t maxRate = 9999;
// Caps each of width, height and refresh in mode.
constexpr std::int64_t maxModeFigure = 99999;

// V1-V2
std::optional<std::pair<int, int>> rateRange(std::wstring_view text)
{
    // Exactly two bounds are required, so "48" or "48-60-70" is refused.
    const auto bounds = split(text, L'-');
    if (bounds.size() != 2) {
        return std::nullopt;
    }
    const auto minimum = decimal(bounds[0], maxRate);
    const auto maximum = decimal(bounds[1], maxRate);
    if (!minimum || !maximum) {
        return std::nullopt;
    }
    // Both casts fit in int because maxRate bounds the values.
    return std::pair<int, int>(static_cast<int>(*minimum), static_cast<int>(*maximum));
}

// Maps the formula name after the colon in cvtMode. Names are matched exactly, so "RB" is refused.
std::optional<CvtTiming::Blanking> blanking(std::wstring_view name)
{
    if (name == L"rb") {
        return CvtTiming::Blanking::reduced;
    }
    if (name == L"cvt") {
        return CvtTiming::Blanking::normal;
    }
    if (name == L"rb2") {
        return CvtTiming::Blanking::reducedV2;
    }
    return std::nullopt;
}

} // namespace

namespace EditValues {

Parsed<std::uint32_t> serial(std::wstring_view text)
{
    const auto number = decimal(text, maxSerial);
    if (!number) {
        return Parsed<std::uint32_t>::refused(L"--serial takes a number from 0 to 4294967295.");
    }
    // The empty second member is the absent refusal.
    return {static_cast<std::uint32_t>(*number), {}};
}

Parsed<std::int32_t> extension(std::wstring_view text)
{
    // "all" is encoded as 0, which is why block number 0 itself is refused below.
    if (text == L"all") {
        return {0, {}};
    }
    const auto index = decimal(text, maxExtension);
    if (!index || *index == 0) {
        return Parsed<std::int32_t>::refused(L"--drop-extension takes a block number from 1, or all.");
    }
    return {static_cast<std::int32_t>(*index), {}};
}

Parsed<EdidRangeLimitsEdit::Limits> range(std::wstring_view text)
{
    // Takes two or three colon-separated parts: vertical rates, horizontal rates, then an optional
    // pixel clock. For example, "48-144:30-160:600" gives 48-144 Hz, 30-160 kHz and 600 MHz.
    const auto parts = split(text, L':');
    const auto vertical = parts.size() >= 2 ? rateRange(parts[0]) : std::nullopt;
    const auto horizontal = parts.size() >= 2 ? rateRange(parts[1]) : std::nullopt;
    // The clock is read only when a third part exists; with two parts it stays empty, and that is
    // not an error.
    const auto clock = parts.size() == 3 ? decimal(parts[2], maxRate) : std::nullopt;
    // parts.size() > 3 is tested on its own because vertical and horizontal still parse from the
    // first two parts of a four-part text.
    if (!vertical || !horizontal || parts.size() > 3 || (parts.size() == 3 && !clock)) {
        return Parsed<EdidRangeLimitsEdit::Limits>::refused(
            L"--range takes V1-V2:H1-H2 or V1-V2:H1-H2:MHZ, e.g. 48-144:30-160:600.");
    }
    EdidRangeLimitsEdit::Limits limits;
    std::tie(limits.minVerticalHz, limits.maxVerticalHz) = *vertical;
    std::tie(limits.minHorizontalKHz, limits.maxHorizontalKHz) = *horizontal;
    // Without a clock part, maxPixelClockMHz keeps whatever Limits initialises it to.
    if (clock) {
        limits.maxPixelClockMHz = static_cast<int>(*clock);
    }
    return {limits, {}};
}

Parsed<std::string> productId(std::wstring_view text)
{
    // EdidProductId does the checking, and its refusal text is passed through unchanged.
    auto id = EdidProductId::parse(text);
    if (!id) {
        return Parsed<std::string>::refused(EdidProductId::refusal);
    }
    return {std::move(id), {}};
}

Parsed<EdidModeEdit::Mode> mode(std::wstring_view text)
{
    // Both finds return npos when the character is absent. Requiring times < at rejects a text
    // with no 'x', or with '@' before 'x', because npos compares greater than any position.
    const std::size_t times = text.find(L'x');
    const std::size_t at = text.find(L'@');
    const auto width = times < at ? decimal(text.substr(0, times), maxModeFigure) : std::nullopt;
    // The height lies strictly between the 'x' and the '@'. For example, in "1920x1080@60" times
    // is 4 and at is 9, so substr(5, 4) gives "1080".
    const auto height = times < at && at != std::wstring_view::npos
        ? decimal(text.substr(times + 1, at - times - 1), maxModeFigure)
        : std::nullopt;
    // The refresh is everything after the first '@'; a second '@' inside it makes decimal refuse
    // it.
    const auto refresh = at != std::wstring_view::npos ? decimal(text.substr(at + 1), maxModeFigure) : std::nullopt;
    if (!width || !height || !refresh) {
        return Parsed<EdidModeEdit::Mode>::refused(L"A mode is WIDTHxHEIGHT@HZ in whole numbers, e.g. 1920x1080@60.");
    }
    return {EdidModeEdit::Mode{static_cast<int>(*width), static_cast<int>(*height), static_cast<int>(*refresh)}, {}};
}

Parsed<DetailedTiming> cvtMode(std::wstring_view text)
{
    // For example, "2560x1440@144:rb2" splits into the mode and the formula. parts[0] exists even
    // for an empty text, because split always returns one part.
    const auto parts = split(text, L':');
    if (parts.size() > 2) {
        return Parsed<DetailedTiming>::refused(
            L"--add-mode takes WIDTHxHEIGHT@HZ, optionally followed by :cvt, :rb or :rb2.");
    }
    const auto size = mode(parts[0]);
    // The mode's own refusal is passed on, so the user sees why the size itself failed.
    if (!size.value) {
        return Parsed<DetailedTiming>::refused(size.refusal);
    }
    // Without a formula part, reduced blanking is the default.
    const auto formula = parts.size() == 2 ? blanking(parts[1]) : CvtTiming::Blanking::reduced;
    if (!formula) {
        return Parsed<DetailedTiming>::refused(L"The timing formula is cvt, rb or rb2.");
    }
    // A timing no detailed timing holds is refused here already, so that a
    // field refuses it as it is typed, not only the change that adds it.
    try {
        const DetailedTiming timing =
            CvtTiming::compute(size.value->width, size.value->height, size.value->refreshHz, *formula);
        // Both compute and checkFits report a problem by throwing a const wchar_t*; only that type
        // is caught and turned into a refusal.
        timing.checkFits();
        return {timing, {}};
    } catch (const wchar_t* problem) {
        return Parsed<DetailedTiming>::refused(problem);
    }
}

} // namespace EditValues
