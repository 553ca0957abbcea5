#pragma once

#include "data/block/DisplayData.h"
#include "display/MonitorKeyStore.h"
#include "procedures/OverrideProcedure.h"

#include <cstddef>
#include <string>
#include <vector>

// The override on Windows, as both front ends run it: the EDID_OVERRIDE
// values of the monitor's device key, which the monitor driver reads in
// place of the EEPROM's blocks when it starts; replaced values are backed
// up first, and a monitor INF carries them to another machine. Over the
// display core's MonitorKeyStore, which the Windows back end implements.
class DeviceKeyOverride {
public:
    enum class Choice {
        chosen,
        noProductId,
        noKey,
        noneHoldsTheEdid,
        severalHoldTheEdid,
        // Several keys, and no EEPROM read to tell them apart.
        unreadableAmongSeveral,
    };

    // The device key an override goes to, and the monitor it was chosen for.
    struct Target {
        Choice choice = Choice::noProductId;
        std::wstring productId;
        // The EEPROM's EDID as read; empty when the display cannot be read.
        DisplayData eeprom;
        MonitorKeyStore::Instance instance;
        // Every key of the product, for the message when none or several fit.
        std::vector<std::wstring> instanceNames;
    };

    // Windows keeps a device key for each connection a monitor of the
    // product was seen on; the display's is the one holding the EDID read
    // from its EEPROM, or the only one.
    static Target choose(const MonitorKeyStore& keys, const DisplayData& eeprom);
    // The same for a display named by its product ID whose EEPROM cannot be read.
    static Target chooseByProduct(const MonitorKeyStore& keys, const std::wstring& productId);
    // Why no key was chosen; empty when one was.
    static std::wstring report(const Target& target, const MonitorKeyStore& keys);
    // What the chosen key holds: the key, which of several it is, and the
    // override with its name, size and product and who installed it; why
    // there is none when no key was chosen.
    static std::vector<std::wstring> stateLines(const Target& target, const MonitorKeyStore& keys);
    // The line that names the chosen key.
    static std::wstring keyLine(const Target& target, const MonitorKeyStore& keys);

    // The system's copy of the monitor's EDID in the chosen key.
    static DisplayData systemCopy(const Target& target);
    // What the monitor driver gives the system: the override's blocks laid
    // over the system's copy of the EEPROM.
    static DisplayData effectiveEdid(const MonitorKeyStore::Instance& instance);
    // data against the EEPROM, else the system's copy of the EDID.
    static OverrideProcedure::Check check(const Target& target, const DisplayData& data, bool force);

    enum class Outcome {
        installed,
        removed,
        // The override there before an install is back.
        putBack,
        nothingThere,
        // Windows refused to open the key for a change: the front end says
        // how to get the rights. Nothing changed.
        denied,
        openFailed,
        // The override already there could not be saved: nothing changed.
        noBackup,
        // The key may hold part of the change.
        changeFailed,
    };
    struct Result {
        Outcome outcome = Outcome::installed;
        // The system's error code for openFailed and changeFailed.
        long code = 0;
        // The saved override, when one was replaced.
        std::wstring backupPath;
        // Where it was to go, for noBackup.
        std::wstring backupFolder;
        std::size_t blocks = 0;
    };

    // Writes data, checked, as the override, one value per 128-byte block.
    static Result install(MonitorKeyStore& keys, const Target& target, const DisplayData& data,
                          const std::wstring& backupFolder);
    static Result remove(MonitorKeyStore& keys, const Target& target, const std::wstring& backupFolder);
    // Undoes an install over target: the override earlier held before it
    // is written back, as the tool that made it left it, or, when it held
    // none, the override goes; after the same backup.
    static Result putBack(MonitorKeyStore& keys, const Target& target, const MonitorKeyStore::Instance& earlier,
                          const std::wstring& backupFolder);
    // One override that removing every one of Oskal's came to.
    struct Removal {
        Target target;
        // Another tool's override, left as it is: result says nothing then.
        bool left = false;
        Result result;
    };
    // Removes every override Oskal installed, of every product and
    // instance, each after its backup as remove makes it; the overrides of
    // other tools come back as left. Needs no display: it is the way back
    // when no screen shows anything.
    static std::vector<Removal> removeAll(MonitorKeyStore& keys, const std::wstring& backupFolder);
    // Who installed the instance's override.
    static std::wstring ownerLine(const MonitorKeyStore::Instance& instance);
    // The line for an override removeAll left.
    static std::wstring leftLine(const Target& target, const MonitorKeyStore& keys);
    // What removeAll says when it found none of Oskal's.
    static std::wstring noneOfOursLine();

    // The outcome in the program's words; empty for denied.
    static std::wstring report(const Result& result, const Target& target, const MonitorKeyStore& keys);
    // The line that names the saved override.
    static std::wstring backupLine(const std::wstring& backupPath);

    enum class ExportOutcome { written, noOverride, saveFailed };
    // A monitor INF with the installed override at path; date is DriverVer's (MM/DD/YYYY).
    static ExportOutcome exportInf(const Target& target, const std::wstring& path, const std::string& date);
    // What was written, for written.
    static std::wstring exportReport(const Target& target, const std::wstring& path);
    // How to install the INF written at path on a machine.
    static std::wstring exportAdvice(const std::wstring& path);
    // Today's local date as DriverVer takes it.
    static std::string today();

private:
    static Target among(const std::wstring& productId, const std::vector<MonitorKeyStore::Instance>& instances,
                        const DisplayData& eeprom);
};
