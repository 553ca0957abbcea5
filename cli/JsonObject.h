#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// One JSON object on one line, its members in the order they are added.
class JsonObject {
public:
    JsonObject& text(std::wstring_view key, std::wstring_view value);
    JsonObject& number(std::wstring_view key, std::int64_t value);
    JsonObject& boolean(std::wstring_view key, bool value);
    JsonObject& null(std::wstring_view key);
    // value is JSON already (an array, say).
    JsonObject& json(std::wstring_view key, std::wstring_view value);

    std::wstring str() const;

    static std::wstring quoted(std::wstring_view value);

private:
    std::wstring members;
};
