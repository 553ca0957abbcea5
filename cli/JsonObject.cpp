/*
 * Builds one JSON object as text. Each adder appends "key":value to members, and str wraps the
 * result in braces. Keys always go through quoted, while values are escaped only by text. Every
 * adder returns the object itself, so calls can be chained.
 */
#include "cli/JsonObject.h"

namespace {

constexpr wchar_t hexDigits[] = L"0123456789abcdef";

} // namespace

JsonObject& JsonObject::text(std::wstring_view key, std::wstring_view value)
{
    return json(key, quoted(value));
}

JsonObject& JsonObject::number(std::wstring_view key, std::int64_t value)
{
    return json(key, std::to_wstring(value));
}

JsonObject& JsonObject::boolean(std::wstring_view key, bool value)
{
    return json(key, value ? L"true" : L"false");
}

JsonObject& JsonObject::null(std::wstring_view key)
{
    return json(key, L"null");
}

JsonObject& JsonObject::json(std::wstring_view key, std::wstring_view value)
{
    // A comma goes before every member except the first, so a single member has no comma at all.
    if (!members.empty()) {
        members += L',';
    }
    members += quoted(key);
    members += L':';
    members += value;
    return *this;
}

std::wstring JsonObject::str() const
{
    return L'{' + members + L'}';
}

// Quotes, backslashes and control characters escaped; everything else is
// written as it is and leaves as UTF-8.
std::wstring JsonObject::quoted(std::wstring_view value)
{
    std::wstring result = L"\"";
    for (const wchar_t c : value) {
        if (c == L'"' || c == L'\\') {
            result += L'\\';
            result += c;
        } else if (static_cast<std::uint32_t>(c) < 0x20) {
            result += L"\\u00";
            result += hexDigits[(c >> 4) & 0xF];
            result += hexDigits[c & 0xF];
        } else {
            result += c;
        }
    }
    return result + L'"';
}
