#include "procedures/WriteProcedure.h"

#include "data/BackupFile.h"
#include "data/DisplayDataPtr.h"
#include "procedures/ReadProcedure.h"

#include <chrono>
#include <memory>

namespace {

using Outcome = WriteProcedure::Outcome;

// A write that fails part-way leaves the monitor with neither block, and the
// cache, the only other copy of the old one, goes with the next read.
bool saveBackup(const DisplayData& before, const BlockTarget& target, const std::wstring& folder, std::wstring& path)
{
    return !folder.empty()
        && BackupFile::save(before, target.backupKind, folder, std::chrono::system_clock::now(), path);
}

} // namespace

WriteProcedure::Result WriteProcedure::run(Oskal::DisplayImpl& display, const BlockTarget& target,
                                           const DisplayData& data, const std::wstring& backupFolder,
                                           WriteFrontEnd& frontEnd)
{
    DisplayDataPtr before(std::make_unique<DisplayData>());
    ReadProcedure::readInto(display, target, before);
    if (data.matches(*before)) {
        return {Outcome::alreadyMatches, {}, {}};
    }
    if (!frontEnd.confirm(target.writeWarning(data), *before)) {
        return {Outcome::declined, {}, {}};
    }
    Result result{Outcome::noBackup, {}, {}};
    if (!saveBackup(*before, target, backupFolder, result.backupPath)) {
        return result;
    }
    frontEnd.writeStarting(result.backupPath);
    try {
        display.writeAndVerify(target.address, display.*target.cache, data);
        result.outcome = Outcome::written;
    } catch (const wchar_t* failure) {
        result.failure = failure;
        result.outcome = result.failure == Oskal::DisplayImpl::writeProtected ? Outcome::failedUnchanged
                                                                              : Outcome::failedPossiblyChanged;
    }
    return result;
}

std::wstring WriteProcedure::report(const Result& result)
{
    switch (result.outcome) {
    case Outcome::written:
        return L"Data written successfully.";
    case Outcome::alreadyMatches:
        return L"Data already matches display.";
    case Outcome::declined:
        return {};
    case Outcome::noBackup:
        return L"Failed to save a backup of the display's data.";
    case Outcome::failedUnchanged:
        return result.failure;
    case Outcome::failedPossiblyChanged:
        return result.failure + L"\n" + backupLine(result.backupPath);
    }
    return {};
}

std::wstring WriteProcedure::backupLine(const std::wstring& backupPath)
{
    return L"The display's previous data are saved in " + backupPath + L".";
}
