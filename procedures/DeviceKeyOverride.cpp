/*
 * Finds the Windows device key that belongs to a display, then installs, removes, puts back,
 * reports and exports that key's EDID override through MonitorKeyStore. choose and chooseByProduct
 * pass to among, which picks one Instance by comparing each key's stored EDID with the EEPROM's.
 * The Target it returns carries that choice, every instance name and a copy of the chosen
 * Instance, and later calls work from that copy. install, remove and putBack all run through
 * change. change lets the store save any override already present before it touches the key, and
 * turns the store's Change into an Outcome. The remaining functions build the text the front ends
 * show.
 */
#include "procedures/DeviceKeyOverride.h"

#include "data/block/PrintableText.h"
#include "data/files/FileAccess.h"
#include "data/files/OverrideBackup.h"
#include "data/files/OverrideInf.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>

namespace {

using Instance = MonitorKeyStore::Instance;
using Change = MonitorKeyStore::Change;
using Outcome = DeviceKeyOverride::Outcome;

constexpr std::size_t blockSize = OverrideProcedure::blockSize;

// Each name goes on its own indented line after a newline, so the list can follow a sentence; no
// names give empty text.
std::wstring instanceList(const std::vector<std::wstring>& names)
{
    std::wstring text;
    for (const std::wstring& name : names) {
        text += L"\n  " + name;
    }
    return text;
}

// Only whole blocks are taken: a tail shorter than blockSize is left out, so 2.5 blocks' worth of
// bytes give 2 blocks.
std::vector<MonitorKeyStore::Bytes> blocksOf(const DisplayData& data)
{
    std::vector<MonitorKeyStore::Bytes> blocks;
    for (std::size_t start = 0; start + blockSize <= data.bytes.size(); start += blockSize) {
        blocks.emplace_back(data.bytes.begin() + static_cast<std::ptrdiff_t>(start),
                            data.bytes.begin() + static_cast<std::ptrdiff_t>(start + blockSize));
    }
    return blocks;
}

// The key's change, with the override already there saved first.
DeviceKeyOverride::Result
change(const DeviceKeyOverride::Target& target, const std::wstring& backupFolder, Outcome done,
       const std::function<MonitorKeyStore::Result(const MonitorKeyStore::BeforeChange&)>& run)
{
    DeviceKeyOverride::Result result;
    // The outcome asked for stays only when the store reports Change::done; every other change
    // replaces it.
    result.outcome = done;
    // The store gets this check to run before it changes the key. With no override blocks there is
    // nothing to keep, and it answers true. Otherwise the effective EDID from the Target's copy of
    // the instance is saved, and result.backupPath is set.
    const MonitorKeyStore::Result changed = run([&] {
        return target.instance.overrideBlocks.empty()
            || OverrideBackup::save(DeviceKeyOverride::effectiveEdid(target.instance), backupFolder, result.backupPath);
    });
    // The store's code is kept whatever the change, for the open and change failure reports.
    result.code = changed.code;
    switch (changed.change) {
    case Change::done:
        break;
    case Change::nothingThere:
        result.outcome = Outcome::nothingThere;
        break;
    case Change::denied:
        result.outcome = Outcome::denied;
        break;
    case Change::openFailed:
        result.outcome = Outcome::openFailed;
        break;
    case Change::stopped:
        result.outcome = Outcome::noBackup;
        // The report names the folder as OverrideBackup::folder gives it from the one passed in.
        result.backupFolder = OverrideBackup::folder(backupFolder);
        break;
    case Change::changeFailed:
        result.outcome = Outcome::changeFailed;
        break;
    }
    return result;
}

} // namespace

DeviceKeyOverride::Target DeviceKeyOverride::choose(const MonitorKeyStore& keys, const DisplayData& eeprom)
{
    std::wstring productId;
    // Without a product ID there is no key to look up, so a default-built Target is returned and
    // keys is not asked.
    if (!eeprom.productId(productId)) {
        return Target();
    }
    return among(productId, keys.instances(productId), eeprom);
}

DeviceKeyOverride::Target DeviceKeyOverride::chooseByProduct(const MonitorKeyStore& keys, const std::wstring& productId)
{
    // The EEPROM block is empty here, so among chooses a single instance anyway. With several
    // instances, it gives unreadableAmongSeveral unless exactly one of them matches the empty
    // block.
    return among(productId, keys.instances(productId), DisplayData());
}

// Traced cases: no instances leave noKey, and one instance is chosen even when its EDID differs.
// With several instances: exactly one match is chosen; otherwise an empty EEPROM block gives
// unreadableAmongSeveral, no match gives noneHoldsTheEdid, and two or more give
// severalHoldTheEdid.
DeviceKeyOverride::Target DeviceKeyOverride::among(const std::wstring& productId,
                                                   const std::vector<MonitorKeyStore::Instance>& instances,
                                                   const DisplayData& eeprom)
{
    Target target;
    target.choice = Choice::noKey;
    target.productId = productId;
    target.eeprom = eeprom;
    std::vector<const Instance*> matching;
    for (const Instance& instance : instances) {
        // Every name is kept, matching or not, so the reports can list them all.
        target.instanceNames.push_back(instance.name);
        if (OverrideProcedure::sameEdid(DisplayData(instance.edid), eeprom)) {
            matching.push_back(&instance);
        }
    }
    if (matching.size() == 1 || (matching.empty() && instances.size() == 1)) {
        target.choice = Choice::chosen;
        // The chosen Instance is copied into the Target, which is what later calls read.
        target.instance = matching.empty() ? instances.front() : *matching.front();
    } else if (instances.size() > 1) {
        target.choice = eeprom.bytes.empty() ? Choice::unreadableAmongSeveral
            : matching.empty()               ? Choice::noneHoldsTheEdid
                                             : Choice::severalHoldTheEdid;
    }
    return target;
}

std::wstring DeviceKeyOverride::report(const Target& target, const MonitorKeyStore& keys)
{
    // The shared opening of the three several-key reports, e.g. "Windows has 3 device keys for the
    // monitor ABC1234, and ".
    const std::wstring several = L"Windows has " + std::to_wstring(target.instanceNames.size())
        + L" device keys for the monitor " + target.productId + L", and ";
    switch (target.choice) {
    case Choice::chosen:
        // A chosen key needs no report, so the text is empty.
        return {};
    case Choice::noProductId:
        return L"The display's EDID has no product ID, which names its device key. Nothing was changed.";
    case Choice::noKey:
        return L"Windows has no device key for the monitor " + target.productId + L" ("
            + keys.productPath(target.productId) + L"). Nothing was changed.";
    case Choice::noneHoldsTheEdid:
    case Choice::severalHoldTheEdid:
        return several + (target.choice == Choice::noneHoldsTheEdid ? L"none" : L"more than one")
            + L" holds the EDID read from the display. Nothing was changed." + instanceList(target.instanceNames);
    case Choice::unreadableAmongSeveral:
        return several + L"the display's EEPROM cannot be read to tell which is its own. Nothing was changed."
            + instanceList(target.instanceNames);
    }
    return {};
}

std::vector<std::wstring> DeviceKeyOverride::stateLines(const Target& target, const MonitorKeyStore& keys)
{
    // Without a chosen key, the state is the single line report gives.
    if (target.choice != Choice::chosen) {
        return {report(target, keys)};
    }
    std::vector<std::wstring> lines{keyLine(target, keys)};
    if (target.instanceNames.size() > 1) {
        lines.push_back(L"Windows has " + std::to_wstring(target.instanceNames.size())
                        + L" device keys for the monitor " + target.productId
                        + L"; this display's is the one holding the EDID read from it.");
    }
    if (target.instance.overrideBlocks.empty()) {
        lines.emplace_back(L"Override: none.");
        return lines;
    }
    // The effective EDID, not the key's own copy, supplies the name, size and product shown.
    const DisplayData edid = effectiveEdid(target.instance);
    std::wstring name;
    std::wstring productId;
    lines.push_back(L"Override: " + (edid.productName(name) ? PrintableText::printable(name) : L"no name") + L", "
                    + std::to_wstring(edid.bytes.size()) + L" bytes, product "
                    + (edid.productId(productId) ? PrintableText::printable(productId) : L"none") + L", in "
                    + keys.overridePath(target.productId, target.instance.name) + L".");
    lines.push_back(ownerLine(target.instance));
    return lines;
}

std::wstring DeviceKeyOverride::keyLine(const Target& target, const MonitorKeyStore& keys)
{
    // The product's key path, a backslash, then the instance name.
    return L"Device key: " + keys.productPath(target.productId) + L"\\" + target.instance.name;
}

DisplayData DeviceKeyOverride::systemCopy(const Target& target)
{
    return DisplayData(target.instance.edid);
}

// Each override block is copied at number times blockSize over the key's EDID, growing it when a
// block reaches past the end; resize fills any gap with zeros. Example: a one-block EDID with only
// block 3 overridden grows to four blocks, with block 3 from the override and blocks 1 and 2 zero.
DisplayData DeviceKeyOverride::effectiveEdid(const Instance& instance)
{
    MonitorKeyStore::Bytes bytes = instance.edid;
    for (const auto& [number, block] : instance.overrideBlocks) {
        const std::size_t start = number * blockSize;
        if (bytes.size() < start + block.size()) {
            bytes.resize(start + block.size());
        }
        std::copy(block.begin(), block.end(), bytes.begin() + static_cast<std::ptrdiff_t>(start));
    }
    return DisplayData(bytes);
}

OverrideProcedure::Check DeviceKeyOverride::check(const Target& target, const DisplayData& data, bool force)
{
    // The data are checked against both the EEPROM read and the key's own EDID copy.
    return OverrideProcedure::check(data, target.eeprom, systemCopy(target), force);
}

DeviceKeyOverride::Result DeviceKeyOverride::install(MonitorKeyStore& keys, const Target& target,
                                                     const DisplayData& data, const std::wstring& backupFolder)
{
    // The data are split before the change so the block count can be reported whatever the
    // outcome.
    const std::vector<MonitorKeyStore::Bytes> blocks = blocksOf(data);
    Result result = change(target, backupFolder, Outcome::installed, [&](const MonitorKeyStore::BeforeChange& before) {
        // true marks the override as this program's own, which ownerLine and removeAll later read
        // back through ours.
        return keys.writeOverride(target.productId, target.instance.name, blocks, true, before);
    });
    result.blocks = blocks.size();
    return result;
}

DeviceKeyOverride::Result DeviceKeyOverride::remove(MonitorKeyStore& keys, const Target& target,
                                                    const std::wstring& backupFolder)
{
    return change(target, backupFolder, Outcome::removed, [&](const MonitorKeyStore::BeforeChange& before) {
        return keys.removeOverride(target.productId, target.instance.name, before);
    });
}

DeviceKeyOverride::Result DeviceKeyOverride::putBack(MonitorKeyStore& keys, const Target& target,
                                                     const Instance& earlier, const std::wstring& backupFolder)
{
    // An earlier state without an override is restored by removing the current one.
    if (earlier.overrideBlocks.empty()) {
        return remove(keys, target, backupFolder);
    }
    std::vector<MonitorKeyStore::Bytes> blocks;
    // Only the blocks go to the store, in the order overrideBlocks yields them; their numbers are
    // not passed.
    for (const auto& [number, block] : earlier.overrideBlocks) {
        blocks.push_back(block);
    }
    Result result = change(target, backupFolder, Outcome::putBack, [&](const MonitorKeyStore::BeforeChange& before) {
        // earlier.ours keeps the earlier override's owner mark.
        return keys.writeOverride(target.productId, target.instance.name, blocks, earlier.ours, before);
    });
    result.blocks = blocks.size();
    return result;
}

std::vector<DeviceKeyOverride::Removal> DeviceKeyOverride::removeAll(MonitorKeyStore& keys,
                                                                     const std::wstring& backupFolder)
{
    std::vector<Removal> removals;
    // Every product and instance is visited; instances without an override are skipped.
    for (const std::wstring& productId : keys.productIds()) {
        for (const Instance& instance : keys.instances(productId)) {
            if (instance.overrideBlocks.empty()) {
                continue;
            }
            // A chosen Target is built straight from the instance with an empty EEPROM block. The
            // flag after it is set when ours is false; such an override is not removed and keeps a
            // default result.
            Removal removal{{Choice::chosen, productId, DisplayData(), instance, {}}, !instance.ours, {}};
            if (instance.ours) {
                removal.result = remove(keys, removal.target, backupFolder);
            }
            removals.push_back(std::move(removal));
        }
    }
    return removals;
}

std::wstring DeviceKeyOverride::ownerLine(const Instance& instance)
{
    return instance.ours ? L"Installed by Oskal." : L"Installed by another tool.";
}

std::wstring DeviceKeyOverride::leftLine(const Target& target, const MonitorKeyStore& keys)
{
    return L"Left as it is: " + keys.overridePath(target.productId, target.instance.name)
        + L" holds an override that another tool installed.";
}

std::wstring DeviceKeyOverride::noneOfOursLine()
{
    return L"No override installed by Oskal was found; nothing was changed.";
}

std::wstring DeviceKeyOverride::report(const Result& result, const Target& target, const MonitorKeyStore& keys)
{
    // The path is built once for the cases that name it.
    const std::wstring path = keys.overridePath(target.productId, target.instance.name);
    switch (result.outcome) {
    case Outcome::installed:
        return L"Override installed: " + std::to_wstring(result.blocks) + L" block(s) in " + path
            + L".\nIt takes effect when the graphics driver restarts (Win+Ctrl+Shift+B), or at the next sign-in or "
              L"reboot.";
    case Outcome::removed:
        return L"Override removed from " + path
            + L".\nThe monitor's own EDID comes back when the graphics driver restarts (Win+Ctrl+Shift+B), or at the "
              L"next sign-in or reboot.";
    case Outcome::putBack:
        return L"The override that was there before is back in " + path + L".";
    case Outcome::nothingThere:
        return L"The display has no override; nothing was changed.";
    case Outcome::denied:
        // denied yields no text here.
        return {};
    case Outcome::openFailed:
        return L"Failed to open " + path + L" (error " + std::to_wstring(result.code) + L"). Nothing was changed.";
    case Outcome::noBackup:
        return L"The override already there could not be saved in the backup folder " + result.backupFolder
            + L". Nothing was changed.";
    case Outcome::changeFailed:
        return L"Failed to change " + path + L" (error " + std::to_wstring(result.code)
            + L"); it may hold part of the change.";
    }
    return {};
}

std::wstring DeviceKeyOverride::backupLine(const std::wstring& backupPath)
{
    return L"The override that was there is saved in " + backupPath + L".";
}

DeviceKeyOverride::ExportOutcome DeviceKeyOverride::exportInf(const Target& target, const std::wstring& path,
                                                              const std::string& date)
{
    // There is nothing to export without an override, and no file is written.
    if (target.instance.overrideBlocks.empty()) {
        return ExportOutcome::noOverride;
    }
    // The INF is given only the file's name, without its folder.
    const std::string name = std::filesystem::path(FileAccess::filePath(path)).filename().string();
    // The wide product ID is narrowed one character at a time, which leaves ASCII characters as
    // they are.
    const std::string productId(target.productId.begin(), target.productId.end());
    // The text is built from the effective EDID, so it holds the key's EDID with the override laid
    // over it.
    return FileAccess::replaceFile(path, OverrideInf::text(effectiveEdid(target.instance), productId, name, date))
        ? ExportOutcome::written
        : ExportOutcome::saveFailed;
}

std::wstring DeviceKeyOverride::exportAdvice(const std::wstring& path)
{
    return L"Install it in an administrator's command prompt with: pnputil /add-driver " + path
        + L" /install (unsigned, it may be refused: its first lines say how to sign it).";
}

std::string DeviceKeyOverride::today()
{
    // Local date as mm/dd/yyyy. localtime_s takes its arguments in the opposite order to
    // localtime_r.
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    // Ten characters and the terminator fit in 16.
    char text[16] = {};
    std::strftime(text, sizeof text, "%m/%d/%Y", &local);
    return text;
}

std::wstring DeviceKeyOverride::exportReport(const Target& target, const std::wstring& path)
{
    // The block count is the effective EDID's size divided by blockSize, rounded down.
    return L"Wrote " + path + L": a monitor INF for MONITOR\\" + target.productId + L" with "
        + std::to_wstring(effectiveEdid(target.instance).bytes.size() / blockSize) + L" EDID_OVERRIDE block(s).";
}
