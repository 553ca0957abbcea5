#pragma once

#include "data/block/DisplayData.h"
#include "data/block/DisplayDataLayout.h"

#include <cstddef>
#include <cstdint>
#include <string>

// What both platforms' overrides share: judging a file, taken whole as
// LoadProcedure::loadWhole takes it, before it becomes the EDID the system
// puts in front of the monitor's own, and keeping what an override
// replaces. The front ends word the verdict with report(); a forceable one
// stands aside for --force, as write's doubts do.
class OverrideProcedure {
public:
    // The most blocks an override takes: a base block and the 255
    // extensions its count byte can declare. Windows' EDID_OVERRIDE values
    // are named by block number (at most three digits are read back) and
    // the kernel takes no more than the count declares either.
    static constexpr std::size_t maxBlocks = 256;
    static constexpr auto blockSize = static_cast<std::size_t>(EdidLayout::blockSize);

    enum class Verdict {
        accepted,
        // Refused whatever --force says: the system cannot take the file as an EDID override.
        displayId,
        notWholeBlocks,
        tooManyBlocks,
        // Refused without --force.
        otherProduct,
        // Neither the EEPROM nor the system's copy says which product the monitor is.
        noReference,
        doubtful,
    };

    // Which EDID says which product the monitor is.
    enum class Reference { eeprom, systemCopy, none };

    struct Check {
        Verdict verdict = Verdict::accepted;
        Reference reference = Reference::none;
        std::wstring fileProductId;
        std::wstring monitorProductId;
        // WriteWarning's doubt for doubtful.
        std::wstring warning;
        // The file's bytes, or DisplayData::maxFileSize + 1 when it holds more.
        std::int32_t fileSize = 0;
    };

    // The EDID that says which monitor this is: the EEPROM's when it reads
    // as an EDID, else the system's copy when that does, else none.
    static Reference reference(const DisplayData& eeprom, const DisplayData& systemCopy);
    // data against the monitor's EEPROM and the system's copy of its EDID
    // (either may be empty); force lets the forceable verdicts pass.
    static Check check(const DisplayData& data, const DisplayData& eeprom, const DisplayData& systemCopy, bool force);
    // Whether --force would let the verdict pass.
    static bool forceable(Verdict verdict);
    // The verdict in the program's words, about the file at path; empty for
    // accepted. A forceable one ends in a line break, for the front end's
    // line on --force.
    static std::wstring report(const Check& check, const std::wstring& path);

    // The same EDID: equal over the blocks that expected declares.
    static bool sameEdid(const DisplayData& found, const DisplayData& expected);
};
