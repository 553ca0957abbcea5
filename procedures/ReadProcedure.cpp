#include "procedures/ReadProcedure.h"

#include "data/block/TransferFault.h"

namespace {

// A read brings 256 bytes at most; the data may declare more.
std::wstring sizeWarning(const DisplayData& data)
{
    if (data.size() >= data.expectedSize()) {
        return {};
    }
    const std::wstring size = std::to_wstring(data.size());
    return L"Data contains more than " + size + L" bytes.\nOnly the first " + size + L" bytes were read.";
}

} // namespace

ReadProcedure::Result ReadProcedure::run(Oskal::DisplayImpl& display, const BlockTarget& target, DisplayDataPtr& data)
{
    readInto(display, target, data);
    // What the adapter made up is neither cut nor to be repaired.
    if (const TransferFault* fault = TransferFault::find(*data)) {
        return {{}, nullptr, fault->verdict};
    }
    Result result{sizeWarning(*data), target.repairsAfterRead(*data), {}};
    if (!result.repairs) {
        result.rejection = target.rejection;
    }
    return result;
}

void ReadProcedure::readInto(Oskal::DisplayImpl& display, const BlockTarget& target, DisplayDataPtr& block)
{
    // On failure readBlock leaves block as it was.
    if (!display.readBlock(target.address, block)) {
        throw failedToCommunicate;
    }
    display.*target.cache = block;
}
