#pragma once

#include <optional>
#include <string>

// A value read from text a user typed: the value, or the words that say
// why the text is not one.
template <class Value>
struct Parsed {
    std::optional<Value> value;
    std::wstring refusal;

    static Parsed refused(std::wstring words)
    {
        return {std::nullopt, std::move(words)};
    }
};
