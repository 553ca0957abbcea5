#include "cli/OverrideCommand.h"

#include "cli/DataFiles.h"
#include "cli/DisplayChoice.h"
#include "cli/InfoSummary.h"
#include "cli/Platform.h"
#include "cli/PrintableText.h"
#include "cli/WriteConsent.h"
#include "data/block/WriteWarning.h"
#include "data/files/BackupFile.h"
#include "procedures/LoadProcedure.h"

#ifdef _WIN32
#include "cli/RegistryOverride.h"
#else
#include "cli/KernelOverride.h"
#endif

#include <algorithm>
#include <chrono>

namespace {

constexpr std::size_t blockSize = 128;

std::wstring productIdText(const DisplayData& data)
{
    std::wstring id;
    return data.productId(id) ? PrintableText::printable(id) : L"none";
}

std::wstring productNameText(const DisplayData& data)
{
    std::wstring name;
    return data.productName(name) ? PrintableText::printable(name) : L"none";
}

} // namespace

ExitCode OverrideCommand::run(const CommandLine& line, Output& output)
{
#ifdef _WIN32
    return RegistryOverride::run(line, output);
#else
    return KernelOverride::run(line, output);
#endif
}

ExitCode OverrideCommand::perform(std::span<const Action> actions, const CommandLine& line, Output& output)
{
    const std::wstring& word = line.files.front();
    const auto action = std::ranges::find(actions, std::wstring_view(word), &Action::name);
    if (action == actions.end()) {
        output.error(L"Unknown override action " + word + L".");
        return ExitCode::failure;
    }
    return action->run(line, output);
}

std::optional<std::size_t> OverrideCommand::choose(Displays& displays, const CommandLine& line, Output& output)
{
    std::wstring problem;
    std::size_t index = 0;
    if (!DisplayChoice::open(displays, problem)) {
        output.error(problem);
        return std::nullopt;
    }
    DisplayChoice::showNotes(displays, line, output);
    if (!DisplayChoice::choose(displays, line.display, index, problem)) {
        output.error(problem);
        return std::nullopt;
    }
    return index;
}

bool OverrideCommand::loadChecked(const CommandLine& line, const DisplayData& displayEdid, DisplayData& data,
                                  Output& output)
{
    const std::wstring& path = line.files.back();
    if (!DataFiles::load(path, data, output)) {
        return false;
    }
    const LoadProcedure::Findings findings = LoadProcedure::check(data, displayEdid);
    if (findings.cut) {
        output.error(LoadProcedure::cutReport(data));
    }
    // The operating system takes an override block by block.
    if (data.bytes.empty() || data.bytes.size() % blockSize != 0) {
        output.error(path + L" holds " + std::to_wstring(data.bytes.size())
                     + L" bytes; an override is made of whole 128-byte EDID blocks. Nothing was changed.");
        return false;
    }
    if (line.force) {
        return true;
    }
    if (findings.otherProduct) {
        WriteConsent::refuse(L"Product ID does not match display: the file is for " + findings.fileProductId
                                 + L", the display is " + findings.displayProductId + L".\n",
                             output);
        return false;
    }
    const std::wstring warning = WriteWarning::forEdid(data);
    if (!warning.empty()) {
        WriteConsent::refuse(warning, output);
        return false;
    }
    return true;
}

void OverrideCommand::summarise(const std::wstring& title, const DisplayData& data, Output& output)
{
    output.line(title);
    output.line(L"  product ID: " + productIdText(data));
    output.line(L"  product name: " + productNameText(data));
    output.line(L"  size: " + std::to_wstring(data.size()));
    if (data.isEdid()) {
        output.line(std::wstring(L"  checksums: ") + (data.edidChecksumValid() ? L"valid" : L"invalid"));
    }
    InfoSummary::printText(data, output);
}

bool OverrideCommand::sameEdid(const DisplayData& found, const DisplayData& expected)
{
    const auto size = static_cast<std::size_t>(std::min(expected.expectedSize(), expected.size()));
    return size > 0 && found.bytes.size() >= size && expected.bytes.size() >= size
        && std::equal(expected.bytes.begin(), expected.bytes.begin() + static_cast<std::ptrdiff_t>(size),
                      found.bytes.begin());
}

bool OverrideCommand::backUp(const DisplayData& overrideData, Output& output)
{
    const std::wstring folder = Platform::backupFolder();
    std::wstring path;
    if (folder.empty()
        || !BackupFile::save(overrideData, BackupFile::Kind::edid, folder, std::chrono::system_clock::now(), path)) {
        output.error(L"The override already there could not be saved in the backup folder " + folder
                     + L". Nothing was changed.");
        return false;
    }
    output.line(L"The override that was there is saved in " + path + L".");
    return true;
}
