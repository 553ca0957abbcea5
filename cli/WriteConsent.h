#pragma once

#include "cli/CommandLine.h"
#include "cli/Output.h"
#include "procedures/WriteFrontEnd.h"

#include <cstdint>
#include <string>

// The command line's answer to a write's question, since no one is there to
// be asked: doubtful data are refused unless --force, and --dry-run shows the
// packets the write would start with instead of sending them.
class WriteConsent : public WriteFrontEnd {
public:
    // data is what is to be written to the device at address of a display
    // of vendor.
    WriteConsent(const CommandLine& line, int vendor, std::uint8_t address, const DisplayData& data, Output& output);

    bool confirm(const std::wstring& warning, const DisplayData& before) override;
    // Names the backup before the first packet goes out.
    void writeStarting(const std::wstring& backupPath) override;

    // Tells why nothing is written and how to write anyway.
    static void refuse(const std::wstring& reason, Output& output);

    // Set when confirm said no because of the data, not for a dry run.
    bool refused = false;

private:
    // The packets of the page-mode pass as the write procedure itself builds
    // them, against the block the monitor holds.
    void showDryRun(const DisplayData& before) const;

    bool force;
    bool dryRun;
    int displayVendor;
    std::uint8_t deviceAddress;
    const DisplayData& desired;
    Output& out;
};
