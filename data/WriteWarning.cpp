/*
 * Builds the warning for a write: empty when the data look sound, else one newline-ended sentence
 * naming the first problem. forEdid takes an EDID or a DisplayID, checked in that order;
 * forDisplayId takes only a DisplayID.
 */
#include "data/WriteWarning.h"

namespace {

constexpr wchar_t displayIdChecksumInvalid[] = L"DisplayID checksum is invalid.\n";

} // namespace

std::wstring WriteWarning::forEdid(const DisplayData& data)
{
    if (data.isEdid()) {
        return data.edidChecksumValid() ? L"" : L"EDID checksum is invalid.\n";
    }
    if (data.isDisplayId()) {
        return data.displayIdChecksumValid() ? L"" : displayIdChecksumInvalid;
    }
    return L"Data is not a valid EDID or DisplayID.\n";
}

std::wstring WriteWarning::forDisplayId(const DisplayData& data)
{
    if (!data.isDisplayId()) {
        return L"Data is not a valid DisplayID.\n";
    }
    return data.displayIdChecksumValid() ? L"" : displayIdChecksumInvalid;
}
