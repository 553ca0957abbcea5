#pragma once

#include "data/block/DisplayData.h"
#include "data/block/DisplayDataPtr.h"

#include <string>

// Taking a file's block, as both front ends do before they use it: the
// window asks about what is doubtful, the command line refuses it.
class LoadProcedure {
public:
    // What a loaded block is, judged before any repair changes it.
    struct Findings {
        // An EDID or a DisplayID.
        bool known = false;
        // The file's product ID differs from the monitor's.
        bool otherProduct = false;
        std::wstring fileProductId;
        std::wstring displayProductId;
        // The file held more than a block keeps, and only its start was taken.
        bool cut = false;
    };

    // The file's block in whichever of the three formats it is. Raises
    // "Failed to load file." when it cannot be read and "File is empty."
    // when it holds no byte.
    static DisplayDataPtr load(const std::wstring& path);
    // The same for the file commands: every byte of the file up to
    // DisplayData::maxFileSize, untrimmed (DisplayData::loadWholeFile).
    static DisplayDataPtr loadWhole(const std::wstring& path);
    // loaded against the EDID of the monitor it would go to.
    static Findings check(const DisplayData& loaded, const DisplayData& displayEdid);
    // Says that only the start of loaded's file was taken (fullSize passes size).
    static std::wstring cutReport(const DisplayData& loaded);
    // Says that a file is for another product than the display's, in the
    // words write, restore and override all refuse it with; howKnown, when
    // given, tells where the display's product ID was read.
    static std::wstring otherProductReport(const std::wstring& fileProductId, const std::wstring& displayProductId,
                                           const std::wstring& howKnown = {});

private:
    using Loader = bool (DisplayData::*)(const std::wstring& path);

    static DisplayDataPtr loadWith(const std::wstring& path, Loader loader);
};
