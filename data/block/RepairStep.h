#pragma once

#include "data/block/DisplayData.h"

#include <cstdint>
#include <string>
#include <vector>

// One repair the program offers for a block. The window asks about each step
// in turn; the command line applies the ones chosen and says what it did,
// in the same order and words.
struct RepairStep {
    // Names the step on the command line: header, extensions, checksums.
    const wchar_t* name;
    // "EDID header is corrupted."
    const wchar_t* problem;
    // What the window asks ("Fix?") and what is reported once done ("Fixed.").
    const wchar_t* offer;
    const wchar_t* outcome;
    bool (*needed)(const DisplayData& data);
    void (*apply)(DisplayData& data);
    // Declining this step ends the checks: the later ones would judge blocks
    // behind a header the user chose to keep as it is.
    bool endsWhenDeclined;

    std::wstring question() const;
    std::wstring report() const;

    // Header, extension blocks, checksums; for data that isEdid().
    static const std::vector<RepairStep>& edidSteps();
    // The checksum; for data that isDisplayId().
    static const std::vector<RepairStep>& displayIdSteps();

    // The extension blocks the base block declares, as far as data hold
    // them; a trailing partial block counts, so that it is offered for
    // removal. data must be an EDID.
    static std::int32_t extensionBlockCount(const DisplayData& data);
};
