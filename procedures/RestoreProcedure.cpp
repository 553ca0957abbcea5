#include "procedures/RestoreProcedure.h"

#include "data/block/DisplayDataPtr.h"
#include "data/block/WriteWarning.h"
#include "procedures/LoadProcedure.h"
#include "procedures/ReadProcedure.h"

#include <memory>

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
    monitorBlock(display, target)->productId(productId);
    return BackupFile::list(folder, target.backupKind, productId);
}

RestoreProcedure::Findings RestoreProcedure::check(const DisplayData& backup, const std::wstring& path,
                                                   const BlockTarget& target, const DisplayData& held)
{
    Findings findings;
    findings.tooLong = backup.size() > DisplayData::maxSize;
    const auto kind = BackupFile::kindOf(path);
    // An EDID never belongs behind the DisplayID's address, whatever the
    // file is called; the EDID's address may hold a DisplayID.
    findings.otherAddress =
        (kind && *kind != target.backupKind) || (target.backupKind == BackupFile::Kind::displayId && backup.isEdid());
    const LoadProcedure::Findings product = LoadProcedure::check(backup, held);
    findings.otherProduct = product.otherProduct;
    findings.backupProductId = product.fileProductId;
    findings.displayProductId = product.displayProductId;
    return findings;
}

WriteProcedure::Result RestoreProcedure::run(Oskal::DisplayImpl& display, const BlockTarget& target,
                                             const DisplayData& backup, const std::wstring& backupFolder,
                                             WriteFrontEnd& frontEnd)
{
    BlockTarget restoring = target;
    restoring.writeWarning = WriteWarning::forRestore;
    return WriteProcedure::run(display, restoring, backup, backupFolder, frontEnd);
}
