#include "procedures/WriteProcedure.h"

#include "data/block/DisplayDataPtr.h"
#include "data/files/BackupFile.h"
#include "procedures/ReadProcedure.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace {

using Outcome = WriteProcedure::Outcome;
using Bytes = std::vector<std::uint8_t>;

constexpr wchar_t unchangedLine[] = L"The display's data are unchanged.";

Bytes readRaw(Oskal::DisplayImpl& display, const BlockTarget& target)
{
    Bytes bytes;
    if (!display.readRaw(target.address, bytes)) {
        throw ReadProcedure::failedToCommunicate;
    }
    return bytes;
}

// The bytes a write of data can change: from offset 0 to the end of the
// block the monitor declares or of data, whichever is longer. A block
// trimmed to what it declares would lose the rest, such as a real extension
// block behind a corrupted extension count.
DisplayData backupBytes(const Bytes& held, const DisplayData& declared, const DisplayData& data)
{
    const auto length = std::min(held.size(), static_cast<std::size_t>(std::max(declared.size(), data.size())));
    return DisplayData(Bytes(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(length)));
}

// A write that fails part-way leaves the monitor with neither block, and the
// cache, the only other copy of the old one, goes with the next read.
bool saveBackup(const DisplayData& backup, const BlockTarget& target, const std::wstring& folder, std::wstring& path)
{
    return !folder.empty()
        && BackupFile::save(backup, target.backupKind, folder, std::chrono::system_clock::now(), path);
}

// After a failure only a read tells whether the monitor kept its bytes.
bool monitorKept(Oskal::DisplayImpl& display, const BlockTarget& target, const Bytes& held)
{
    Bytes now;
    return display.readRaw(target.address, now) && now == held;
}

} // namespace

// A flaky bus can bring different bytes on each read, and a backup of a bad
// read is no backup.
std::optional<Bytes> WriteProcedure::agreedRead(Oskal::DisplayImpl& display, const BlockTarget& target)
{
    const Bytes first = readRaw(display, target);
    const Bytes second = readRaw(display, target);
    if (first == second) {
        return first;
    }
    Bytes third = readRaw(display, target);
    if (third == first || third == second) {
        return third;
    }
    return std::nullopt;
}

WriteProcedure::Result WriteProcedure::run(Oskal::DisplayImpl& display, const BlockTarget& target,
                                           const DisplayData& data, const std::wstring& backupFolder,
                                           WriteFrontEnd& frontEnd)
{
    const std::optional<Bytes> held = agreedRead(display, target);
    if (!held) {
        return {Outcome::readsDisagree, {}, {}};
    }
    const DisplayDataPtr before = Oskal::DisplayImpl::blockFromRead(*held);
    display.*target.cache = before;
    if (data.isStartOf(*held)) {
        return {Outcome::alreadyMatches, {}, {}};
    }
    if (!frontEnd.confirm(target.writeWarning(data), *before)) {
        return {Outcome::declined, {}, {}};
    }
    Result result{Outcome::noBackup, {}, {}};
    if (!saveBackup(backupBytes(*held, *before, data), target, backupFolder, result.backupPath)) {
        return result;
    }
    frontEnd.writeStarting(result.backupPath);
    try {
        display.writeAndVerify(target.address, display.*target.cache, data, *held);
        result.outcome = Outcome::written;
    } catch (const wchar_t* failure) {
        result.failure = failure;
        const bool unchanged =
            result.failure == Oskal::DisplayImpl::writeProtected || monitorKept(display, target, *held);
        if (unchanged) {
            display.*target.cache = before;
        }
        result.outcome = unchanged ? Outcome::failedUnchanged : Outcome::failedPossiblyChanged;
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
    case Outcome::readsDisagree:
        return readsDisagreeReport;
    case Outcome::declined:
        return {};
    case Outcome::noBackup:
        return L"Failed to save a backup of the display's data.";
    case Outcome::failedUnchanged:
        // Write protection says so itself.
        return result.failure == Oskal::DisplayImpl::writeProtected ? result.failure
                                                                    : result.failure + L"\n" + unchangedLine;
    case Outcome::failedPossiblyChanged:
        return result.failure + L"\n" + backupLine(result.backupPath);
    }
    return {};
}

std::wstring WriteProcedure::backupLine(const std::wstring& backupPath)
{
    return L"The display's previous data are saved in " + backupPath + L".";
}
