/*
 * Defines the two targets. Each binds an EEPROM address to the DisplayImpl member caching its
 * block, its backup kind and its write warning. It also holds the function choosing the repairs
 * offered after a read, and the text shown when that function gives null.
 */
#include "procedures/BlockTarget.h"

#include "data/block/WriteWarning.h"

namespace {

// The EDID address may also hold a DisplayID.
const std::vector<RepairStep>* edidRepairs(const DisplayData& data)
{
    // An EDID gets the EDID steps, a DisplayID read here gets the DisplayID steps, and anything
    // else gets null.
    if (data.isEdid()) {
        return &RepairStep::edidSteps();
    }
    return data.isDisplayId() ? &RepairStep::displayIdSteps() : nullptr;
}

// An EDID behind the DisplayID address is not accepted as one.
const std::vector<RepairStep>* displayIdRepairs(const DisplayData& data)
{
    return data.isDisplayId() ? &RepairStep::displayIdSteps() : nullptr;
}

} // namespace

// The rejection names both kinds because edidRepairs accepts both.
const BlockTarget BlockTarget::edid{Oskal::DisplayImpl::edidAddress,
                                    &Oskal::DisplayImpl::edid,
                                    BackupFile::Kind::edid,
                                    WriteWarning::forEdid,
                                    edidRepairs,
                                    L"Data is not a valid EDID or DisplayID."};
const BlockTarget BlockTarget::displayId{Oskal::DisplayImpl::displayIdAddress,
                                         &Oskal::DisplayImpl::displayId,
                                         BackupFile::Kind::displayId,
                                         WriteWarning::forDisplayId,
                                         displayIdRepairs,
                                         L"Data is not a valid DisplayID."};
