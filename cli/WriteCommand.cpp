#include "cli/WriteCommand.h"

#include "cli/DataFileFormat.h"
#include "cli/DisplayChoice.h"
#include "cli/DryRunDisplay.h"
#include "cli/Platform.h"
#include "data/BackupFile.h"
#include "data/DisplayData.h"
#include "data/TextFormats.h"
#include "data/WriteWarning.h"
#include "display/DisplayImpl.h"

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace {

// The one failure that leaves the monitor as it was: the backup is not
// needed to put it back.
constexpr std::wstring_view writeProtected = L"Display is write-protected.";

struct WriteTarget {
    std::uint8_t address;
    DisplayDataPtr Oskal::DisplayImpl::*cache;
    BackupFile::Kind backupKind;
    std::wstring (*warning)(const DisplayData& data);
};

constexpr WriteTarget edidTarget{Oskal::DisplayImpl::edidAddress, &Oskal::DisplayImpl::edid, BackupFile::Kind::edid,
                                 WriteWarning::forEdid};
constexpr WriteTarget displayIdTarget{Oskal::DisplayImpl::displayIdAddress, &Oskal::DisplayImpl::displayId,
                                      BackupFile::Kind::displayId, WriteWarning::forDisplayId};

std::wstring hex(std::uint8_t value)
{
    const std::string text = TextFormats::hexListText({value});
    return std::wstring(text.begin(), text.begin() + 2);
}

std::wstring hexBytes(std::vector<std::uint8_t>::const_iterator begin, std::vector<std::uint8_t>::const_iterator end)
{
    const std::string text = TextFormats::hexListText(std::vector<std::uint8_t>(begin, end));
    return std::wstring(text.begin(), text.end() - 2);
}

// The packets of the page-mode pass as the write procedure itself builds
// them, against the block the monitor holds.
void showDryRun(const DisplayData& before, const DisplayData& data, const WriteTarget& target, int vendor,
                Output& output)
{
    DryRunDisplay dryRun(vendor);
    dryRun.writeBlock(target.address, before, data, true);
    output.line(L"Would send " + std::to_wstring(dryRun.packets.size()) + L" page(s) to device " + hex(target.address)
                + L", highest offset first:");
    for (const auto& packet : dryRun.packets) {
        output.line(L"  offset " + hex(packet[1]) + L": " + hexBytes(packet.begin() + 2, packet.end()));
    }
    output.line(L"Bytes that a page does not store would follow one by one. Nothing was sent.");
}

bool saveBackup(const DisplayData& before, const WriteTarget& target, std::wstring& path)
{
    std::wstring folder;
    return Platform::backupFolder(folder)
        && BackupFile::save(before, target.backupKind, folder, std::chrono::system_clock::now(), path);
}

ExitCode write(Oskal::DisplayImpl& display, const DisplayData& data, const WriteTarget& target, const CommandLine& line,
               Output& output)
{
    DisplayDataPtr before(std::make_unique<DisplayData>());
    if (!display.readBlock(target.address, before)) {
        output.error(L"Failed to communicate with display.");
        return ExitCode::failure;
    }
    DisplayDataPtr& cache = display.*target.cache;
    cache = before;
    if (data.matches(*before)) {
        output.line(L"Data already matches display.");
        return ExitCode::success;
    }
    const std::wstring warning = target.warning(data);
    if (!warning.empty() && !line.force) {
        output.error(warning + L"Nothing was written; give --force to write the data anyway.");
        return ExitCode::failure;
    }
    if (line.dryRun) {
        showDryRun(*before, data, target, display.vendor(), output);
        return ExitCode::success;
    }
    std::wstring backupPath;
    if (!saveBackup(*before, target, backupPath)) {
        output.error(L"Failed to save a backup of the display's data.");
        return ExitCode::failure;
    }
    const std::wstring backupLine = L"The display's previous data are saved in " + backupPath + L".";
    output.line(backupLine);
    try {
        display.writeAndVerify(target.address, cache, data);
    } catch (const wchar_t* failure) {
        output.error(failure);
        if (failure != writeProtected) {
            output.error(backupLine);
        }
        return ExitCode::writeFailed;
    }
    output.line(L"Data written successfully.");
    return ExitCode::success;
}

} // namespace

ExitCode WriteCommand::run(const CommandLine& line, Output& output)
{
    const std::wstring& input = line.files.front();
    DisplayData data;
    if (!DataFileFormat::load(input, data, output)) {
        return ExitCode::failure;
    }
    const std::unique_ptr<Displays> displays = Platform::displays();
    const std::optional<std::size_t> index = DisplayChoice::find(*displays, line, output);
    if (!index) {
        return ExitCode::failure;
    }
    return write(displays->display(*index), data, line.displayId ? displayIdTarget : edidTarget, line, output);
}
