/*
 * Lists, checks and restores backups of a monitor's EDID or DisplayID. The backups functions read
 * the monitor or take blocks already read, and list entries that match the product ID. check
 * compares a loaded backup with the monitor's block and fills Findings. bar and refusal turn the
 * one hard stop into text, and doubt turns the overridable ones into text. run hands the backup to
 * WriteProcedure with the restore warning, and the text helpers build the sentences the entries
 * and refusals show.
 */
#include "procedures/RestoreProcedure.h"

#include "data/block/DisplayDataPtr.h"
#include "data/block/TextChars.h"
#include "data/block/WriteWarning.h"
#include "procedures/LoadProcedure.h"
#include "procedures/ReadProcedure.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <utility>

namespace {

// The test is by identity, not by value: only the BlockTarget::displayId object itself maps to
// edid, and any other target, a copy of displayId included, maps to displayId.
const BlockTarget& otherTarget(const BlockTarget& target)
{
    return &target == &BlockTarget::displayId ? BlockTarget::edid : BlockTarget::displayId;
}

// Pads only values below 10: 7 gives "07" and 15 gives "15".
std::wstring twoDigits(long long value)
{
    return (value < 10 ? L"0" : L"") + std::to_wstring(value);
}

} // namespace

// The block starts empty and readInto fills it; readInto also stores it in the display's cache for
// target, and a failed read throws failedToCommunicate.
DisplayDataPtr RestoreProcedure::monitorBlock(Oskal::DisplayImpl& display, const BlockTarget& target)
{
    DisplayDataPtr block(std::make_unique<DisplayData>());
    ReadProcedure::readInto(display, target, block);
    return block;
}

std::vector<BackupFile::Entry> RestoreProcedure::backups(Oskal::DisplayImpl& display, const BlockTarget& target,
                                                         const std::wstring& folder)
{
    std::wstring productId;
    // The product ID comes from what the monitor holds now, so listing needs a live read.
    monitorBlock(display, target)->productId(productId);
    return BackupFile::list(folder, target.backupKind, productId);
}

DisplayDataPtr RestoreProcedure::agreedBlock(Oskal::DisplayImpl& display, const BlockTarget& target)
{
    // agreedRead throws when the monitor does not answer; a nullopt here means the reads
    // disagreed, and that becomes the report text thrown as a failure.
    const auto held = WriteProcedure::agreedRead(display, target);
    if (!held) {
        throw WriteProcedure::readsDisagreeReport;
    }
    auto block = std::make_unique<DisplayData>(*held);
    // As a backup loaded whole says it: every byte is the source's.
    block->fullSize = block->size();
    return DisplayDataPtr(std::move(block));
}

std::vector<BackupFile::Entry> RestoreProcedure::backups(const std::wstring& folder, const DisplayData& edid,
                                                         const DisplayData* displayId)
{
    std::wstring productId;
    edid.productId(productId);
    // EDID entries come first and DisplayID entries are appended after them, so the stable sort
    // keeps EDID before DisplayID when two entries compare equal.
    std::vector<BackupFile::Entry> entries = BackupFile::list(folder, BackupFile::Kind::edid, productId);
    if (displayId) {
        productId.clear();
        displayId->productId(productId);
        const auto more = BackupFile::list(folder, BackupFile::Kind::displayId, productId);
        entries.insert(entries.end(), more.begin(), more.end());
    }
    std::stable_sort(entries.begin(), entries.end(), [](const BackupFile::Entry& a, const BackupFile::Entry& b) {
        // Entries of the monitor's own product go first: with a not other and b other, the result
        // is true, so a goes first. When both are alike, the later time goes first; equal times
        // keep their listed order.
        return a.otherProduct != b.otherProduct ? b.otherProduct : a.time > b.time;
    });
    return entries;
}

RestoreProcedure::Findings RestoreProcedure::check(const DisplayData& backup, const std::wstring& path,
                                                   const BlockTarget& target, const DisplayData& held)
{
    Findings findings;
    // The only finding that bars a write; everything else is a doubt the user may override.
    findings.tooLong = backup.size() > DisplayData::maxSize;
    // When the path names no kind, only the content check below can mark the other address.
    const auto kind = BackupFile::kindOf(path);
    // An EDID never belongs behind the DisplayID's address, whatever the
    // file is called; the EDID's address may hold a DisplayID.
    findings.otherAddress =
        (kind && *kind != target.backupKind) || (target.backupKind == BackupFile::Kind::displayId && backup.isEdid());
    // The product comparison is LoadProcedure's; three of its findings are used here.
    const LoadProcedure::Findings product = LoadProcedure::check(backup, held);
    findings.otherProduct = product.otherProduct;
    findings.backupProductId = product.fileProductId;
    findings.displayProductId = product.displayProductId;
    // Only the EDID's address holds a serial to tell two monitors apart by.
    if (target.backupKind == BackupFile::Kind::edid) {
        findings.backupSerial = BackupFile::serialOf(backup);
        findings.displaySerial = BackupFile::serialOf(held);
        // For the DisplayID target the serial fields stay default, so otherSerial stays false.
        findings.otherSerial = BackupFile::otherSerial(findings.backupSerial, findings.displaySerial);
    }
    return findings;
}

std::wstring RestoreProcedure::bar(const Findings& findings)
{
    return findings.tooLong ? L"The backup holds more than 256 bytes, more than one address takes." : L"";
}

std::wstring RestoreProcedure::refusal(const Findings& findings)
{
    const std::wstring reason = bar(findings);
    // An empty bar stays empty, so callers can test refusal for emptiness to know the backup may
    // be written.
    return reason.empty() ? reason : reason + L" Nothing was written.";
}

std::wstring RestoreProcedure::doubt(const Findings& findings, const BlockTarget& target)
{
    // Checks run in a fixed order and only the first match is reported: a backup from the other
    // address and of another product yields only the address sentence.
    if (findings.otherAddress) {
        return L"The backup is of " + addressName(otherTarget(target)) + L", not of " + addressName(target) + L".";
    }
    if (findings.otherProduct) {
        return LoadProcedure::otherProductReport(findings.backupProductId, findings.displayProductId);
    }
    if (findings.otherSerial) {
        return L"Serial number does not match display: the backup is of " + serialText(findings.backupSerial)
            + L", the display is " + serialText(findings.displaySerial) + L".";
    }
    return {};
}

WriteProcedure::Result RestoreProcedure::run(Oskal::DisplayImpl& display, const BlockTarget& target,
                                             const DisplayData& backup, const std::wstring& backupFolder,
                                             WriteFrontEnd& frontEnd)
{
    // The copy keeps the shared BlockTarget's own warning intact; the restore warning holds for
    // this write only, while address and cache still come from target.
    BlockTarget restoring = target;
    restoring.writeWarning = WriteWarning::forRestore;
    return WriteProcedure::run(display, restoring, backup, backupFolder, frontEnd);
}

std::wstring RestoreProcedure::addressName(const BlockTarget& target)
{
    // Uses the same identity test as otherTarget, so a copy of displayId is named the EDID.
    return &target == &BlockTarget::displayId ? L"the DisplayID (A4)" : L"the EDID (A0)";
}

std::wstring RestoreProcedure::kindName(BackupFile::Kind kind)
{
    return kind == BackupFile::Kind::displayId ? L"DisplayID" : L"EDID";
}

std::wstring RestoreProcedure::timeText(const BackupFile::Entry& entry)
{
    using namespace std::chrono;
    // The day is floored on local time, and the remainder gives the clock; month 3, day 5 and 9
    // hours print as 03, 05 and 09, while the year is printed unpadded.
    const local_days day = floor<days>(entry.time);
    const year_month_day date(day);
    const hh_mm_ss<seconds> time(entry.time - day);
    return std::to_wstring(static_cast<int>(date.year())) + L"-" + twoDigits(static_cast<unsigned>(date.month())) + L"-"
        + twoDigits(static_cast<unsigned>(date.day())) + L" " + twoDigits(time.hours().count()) + L":"
        + twoDigits(time.minutes().count()) + L":" + twoDigits(time.seconds().count());
}

std::wstring RestoreProcedure::serialText(const EdidUnitFields& serial)
{
    // The number comes first and the quoted text follows after a space; either one stands alone,
    // so 42 with no text gives just 42.
    std::wstring text = serial.number ? std::to_wstring(*serial.number) : L"";
    if (serial.text) {
        text += (text.empty() ? L"\"" : L" \"") + TextChars::widened(EdidUnitFields::shownText(*serial.text)) + L"\"";
    }
    return text.empty() ? L"none" : text;
}
