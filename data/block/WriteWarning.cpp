/*
 * Builds the warning shown before data are written to a monitor; an empty string means there is
 * none. Every function tests for a transfer fault first and returns only its finding. forEdid then
 * judges EDID or DisplayID checksums and otherwise reports unrecognised data; forDisplayId accepts
 * only a DisplayID.
 */
#include "data/block/WriteWarning.h"

#include "data/block/TransferFault.h"

namespace {

constexpr wchar_t displayIdChecksumInvalid[] = L"DisplayID checksum is invalid.\n";

// A transfer fault outweighs every other doubt: the data are no block at all.
std::wstring transferFault(const DisplayData& data)
{
    const TransferFault* fault = TransferFault::find(data);
    // The finding gets its line break here, as the other warnings carry theirs in their literals.
    return fault ? fault->finding() + L"\n" : std::wstring();
}

} // namespace

std::wstring WriteWarning::forEdid(const DisplayData& data)
{
    if (const std::wstring fault = transferFault(data); !fault.empty()) {
        return fault;
    }
    // EDID is tested before DisplayID, so data recognised as an EDID never reach the DisplayID
    // checksum.
    if (data.isEdid()) {
        return data.edidChecksumValid() ? L"" : L"EDID checksum is invalid.\n";
    }
    if (data.isDisplayId()) {
        return data.displayIdChecksumValid() ? L"" : displayIdChecksumInvalid;
    }
    return L"Data is not a valid EDID or DisplayID.\n";
}

std::wstring WriteWarning::forRestore(const DisplayData& data)
{
    // Restored bytes are the monitor's own, so their checksums and format raise no warning.
    return transferFault(data);
}

std::wstring WriteWarning::forDisplayId(const DisplayData& data)
{
    if (const std::wstring fault = transferFault(data); !fault.empty()) {
        return fault;
    }
    if (!data.isDisplayId()) {
        return L"Data is not a valid DisplayID.\n";
    }
    return data.displayIdChecksumValid() ? L"" : displayIdChecksumInvalid;
}
