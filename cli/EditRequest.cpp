/*
 * Turns one edit option and its value into a function that changes a DisplayData. parse() matches
 * the option by name and hands the value to a helper. The helper checks the value at once,
 * throwing a wide-string message when it is malformed. The parsed value is captured in the
 * returned lambda, and the edit classes make the actual change only when that function is called.
 */
#include "cli/EditRequest.h"

#include "data/block/DisplayDataLayout.h"
#include "data/edid/CvtTiming.h"
#include "data/edid/EdidDescriptorText.h"
#include "data/edid/EdidSerialNumber.h"
#include "data/edits/EdidExtensionDrop.h"
#include "data/edits/EdidModeEdit.h"
#include "data/edits/EdidProductIdEdit.h"
#include "data/edits/EdidRangeLimitsEdit.h"
#include "data/edits/EdidRgbOnly.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A decimal number without sign, at most maximum; nothing when it is not one.
std::optional<std::int64_t> decimal(std::wstring_view text, std::int64_t maximum)
{
    // Empty text is refused rather than read as zero.
    if (text.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9') {
            return std::nullopt;
        }
        // Checking after every digit keeps value within maximum * 10 + 9, so it cannot overflow
        // for the limits used here. With a limit of 9999, "10000" fails on its fifth digit.
        value = value * 10 + (c - L'0');
        if (value > maximum) {
            return std::nullopt;
        }
    }
    return value;
}

// The text as bytes; a character beyond ASCII becomes one the data layer
// refuses as not printable.
std::string ascii(const std::wstring& text)
{
    std::string bytes;
    for (const wchar_t c : text) {
        // Each character becomes exactly one byte, so the length the data layer checks equals the
        // number of characters typed.
        bytes.push_back(static_cast<std::uint32_t>(c) < 0x80 ? static_cast<char>(c) : '\x7F');
    }
    return bytes;
}

std::vector<std::wstring_view> split(std::wstring_view text, wchar_t separator)
{
    std::vector<std::wstring_view> parts;
    // Every separator starts a new part, so "a--b" gives three parts with an empty middle one, and
    // empty text gives one empty part. Empty parts then fail the callers' checks.
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::wstring_view::npos ? std::wstring_view::npos : end - start));
        if (end == std::wstring_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

constexpr std::int64_t maxSerial = 0xFFFFFFFF;
constexpr std::int64_t maxRate = 9999;

EditRequest::Change serial(const std::wstring& value)
{
    const auto number = decimal(value, maxSerial);
    if (!number) {
        // The limit is the largest 32-bit value, so the cast below cannot wrap.
        throw L"--serial takes a number from 0 to 4294967295.";
    }
    return [serialNumber = static_cast<std::uint32_t>(*number)](DisplayData& data) {
        EdidSerialNumber::write(data, serialNumber);
    };
}

EditRequest::Change descriptorText(std::uint8_t tag, const std::wstring& value)
{
    return [tag, text = ascii(value)](DisplayData& data) { EdidDescriptorText::write(data, tag, text); };
}

EditRequest::Change productId(const std::wstring& value)
{
    return [id = ascii(value)](DisplayData& data) { EdidProductIdEdit::write(data, id); };
}

EditRequest::Change dropExtension(const std::wstring& value)
{
    if (value == L"all") {
        return EdidExtensionDrop::dropAll;
    }
    // Any number from 1 up to the block size passes here; whether that block exists is left to
    // EdidExtensionDrop.
    const auto index = decimal(value, EdidLayout::blockSize);
    if (!index || *index == 0) {
        throw L"--drop-extension takes a block number from 1, or all.";
    }
    return [index = static_cast<std::int32_t>(*index)](DisplayData& data) { EdidExtensionDrop::drop(data, index); };
}

// V1-V2
std::optional<std::pair<int, int>> rateRange(std::wstring_view text)
{
    const auto bounds = split(text, L'-');
    // A minus sign can only separate, so "-5-10" splits into three parts and is refused; no
    // negative bound gets through.
    if (bounds.size() != 2) {
        return std::nullopt;
    }
    const auto minimum = decimal(bounds[0], maxRate);
    const auto maximum = decimal(bounds[1], maxRate);
    if (!minimum || !maximum) {
        return std::nullopt;
    }
    return std::pair<int, int>(static_cast<int>(*minimum), static_cast<int>(*maximum));
}

EditRequest::Change range(const std::wstring& value)
{
    const auto parts = split(value, L':');
    // Two or three parts are needed. "48-144:30-160" sets no clock, while "48-144:30-160:600" sets
    // maxPixelClockMHz to 600; one part or four parts throw.
    const auto vertical = parts.size() >= 2 ? rateRange(parts[0]) : std::nullopt;
    const auto horizontal = parts.size() >= 2 ? rateRange(parts[1]) : std::nullopt;
    const auto clock = parts.size() == 3 ? decimal(parts[2], maxRate) : std::nullopt;
    if (!vertical || !horizontal || parts.size() > 3 || (parts.size() == 3 && !clock)) {
        throw L"--range takes V1-V2:H1-H2 or V1-V2:H1-H2:MHZ, e.g. 48-144:30-160:600.";
    }
    EdidRangeLimitsEdit::Limits limits;
    std::tie(limits.minVerticalHz, limits.maxVerticalHz) = *vertical;
    std::tie(limits.minHorizontalKHz, limits.maxHorizontalKHz) = *horizontal;
    if (clock) {
        limits.maxPixelClockMHz = static_cast<int>(*clock);
    }
    return [limits](DisplayData& data) { EdidRangeLimitsEdit::write(data, limits); };
}

constexpr std::int64_t maxModeFigure = 99999;

// WxH@R
EdidModeEdit::Mode mode(std::wstring_view text)
{
    const std::size_t times = text.find(L'x');
    const std::size_t at = text.find(L'@');
    // When '@' is missing, at is npos and times < at still holds, so the width is read and the
    // height and refresh fail instead. For "1920x1080@60", times is 4 and at is 9, so the height
    // comes from "1080".
    const auto width = times < at ? decimal(text.substr(0, times), maxModeFigure) : std::nullopt;
    const auto height = times < at && at != std::wstring_view::npos
        ? decimal(text.substr(times + 1, at - times - 1), maxModeFigure)
        : std::nullopt;
    const auto refresh = at != std::wstring_view::npos ? decimal(text.substr(at + 1), maxModeFigure) : std::nullopt;
    if (!width || !height || !refresh) {
        throw L"A mode is WIDTHxHEIGHT@HZ in whole numbers, e.g. 1920x1080@60.";
    }
    return {static_cast<int>(*width), static_cast<int>(*height), static_cast<int>(*refresh)};
}

CvtTiming::Blanking blanking(std::wstring_view name)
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
    throw L"The timing formula is cvt, rb or rb2.";
}

EditRequest::Change addMode(const std::wstring& value)
{
    const auto parts = split(value, L':');
    if (parts.size() > 2) {
        throw L"--add-mode takes WIDTHxHEIGHT@HZ, optionally followed by :cvt, :rb or :rb2.";
    }
    const EdidModeEdit::Mode size = mode(parts[0]);
    const DetailedTiming timing = CvtTiming::compute(
        size.width, size.height, size.refreshHz, parts.size() == 2 ? blanking(parts[1]) : CvtTiming::Blanking::reduced);
    return [timing](DisplayData& data) { EdidModeEdit::add(data, timing); };
}

} // namespace

EditRequest::Change EditRequest::parse(const CommandLine::Edit& edit)
{
    const std::wstring& value = edit.value;
    if (edit.option == L"--name") {
        return descriptorText(EdidLayout::productNameTag, value);
    }
    if (edit.option == L"--serial-text") {
        return descriptorText(EdidLayout::serialTextTag, value);
    }
    if (edit.option == L"--serial") {
        return serial(value);
    }
    if (edit.option == L"--product-id") {
        return productId(value);
    }
    if (edit.option == L"--drop-extension") {
        return dropExtension(value);
    }
    if (edit.option == L"--range") {
        return range(value);
    }
    if (edit.option == L"--rgb-only") {
        return EdidRgbOnly::apply;
    }
    if (edit.option == L"--add-mode") {
        return addMode(value);
    }
    if (edit.option == L"--remove-mode") {
        // The mode is parsed inside the capture, so a malformed value throws from parse() and not
        // when the change runs.
        return [size = mode(value)](DisplayData& data) { EdidModeEdit::remove(data, size); };
    }
    if (edit.option == L"--preferred") {
        return [size = mode(value)](DisplayData& data) { EdidModeEdit::prefer(data, size); };
    }
    // Unknown options throw too, so a caller never receives an empty Change.
    throw L"This change is not known.";
}
