/*
 * Answers the write procedure's questions for the command line. confirm refuses a write that comes
 * with a warning unless --force was given, prints the packets instead of writing on a dry run, and
 * otherwise lets the write go on. desired and out are references, so the data and the output given
 * to the constructor must outlive the consent.
 */
#include "cli/WriteConsent.h"

#include "cli/DryRunDisplay.h"
#include "data/block/TextChars.h"
#include "data/files/TextFormats.h"
#include "procedures/WriteProcedure.h"

#include <vector>

namespace {

std::wstring hexBytes(std::vector<std::uint8_t>::const_iterator begin, std::vector<std::uint8_t>::const_iterator end)
{
    const std::string text = TextFormats::hexListText(std::vector<std::uint8_t>(begin, end));
    return std::wstring(text.begin(), text.end() - 2);
}

} // namespace

WriteConsent::WriteConsent(const CommandLine& line, int vendor, std::uint8_t address, const DisplayData& data,
                           Output& output)
    : force(line.force)
    , dryRun(line.dryRun)
    , displayVendor(vendor)
    , deviceAddress(address)
    , desired(data)
    , out(output)
{
}

bool WriteConsent::confirm(const std::wstring& warning, const DisplayData& before)
{
    // An empty warning means nothing is doubtful; --force passes over a warning, yet a dry run
    // still stops after it.
    if (!warning.empty() && !force) {
        refuse(warning, out);
        refused = true;
        return false;
    }
    if (dryRun) {
        showDryRun(before);
        return false;
    }
    return true;
}

void WriteConsent::writeStarting(const std::wstring& backupPath)
{
    out.line(WriteProcedure::backupLine(backupPath));
}

void WriteConsent::showDryRun(const DisplayData& before) const
{
    DryRunDisplay dryRunDisplay(displayVendor);
    dryRunDisplay.writeBlock(deviceAddress, before, desired, true);
    out.line(L"Would send " + std::to_wstring(dryRunDisplay.packets.size()) + L" page(s) to device "
             + TextChars::hexByteText(deviceAddress) + L", highest offset first:");
    for (const auto& packet : dryRunDisplay.packets) {
        // Each packet carries its offset at index 1 and the page's bytes from index 2 on.
        out.line(L"  offset " + TextChars::hexByteText(packet[1]) + L": " + hexBytes(packet.begin() + 2, packet.end()));
    }
    out.line(L"Bytes that a page does not store would follow one by one. Nothing was sent.");
}

void WriteConsent::refuse(const std::wstring& reason, Output& output)
{
    output.error(reason + L"Nothing was written; give --force to write the data anyway.");
}
