/*
 * Lists the repairs offered for EDID and DisplayID blocks. Each step pairs a test of whether it is
 * needed with the DisplayData repair it applies. The lists are built once as function-local
 * statics and returned by reference. Their order is therefore the order in which steps are asked
 * about and reported.
 */
#include "data/block/RepairStep.h"

#include "data/block/DisplayDataLayout.h"

#include <algorithm>

namespace {

bool headerDamaged(const DisplayData& data)
{
    return !data.hasEdidHeader();
}

bool extensionBlockInvalid(const DisplayData& data)
{
    const std::int32_t count = RepairStep::extensionBlockCount(data);
    // Index 0 is the base block, so the extension blocks run from 1 to count.
    for (std::int32_t i = 1; i <= count; ++i) {
        if (!data.isValidExtensionBlock(i)) {
            return true;
        }
    }
    return false;
}

bool edidChecksumWrong(const DisplayData& data)
{
    return !data.edidChecksumValid();
}

bool displayIdChecksumWrong(const DisplayData& data)
{
    return !data.displayIdChecksumValid();
}

} // namespace

std::wstring RepairStep::question() const
{
    return std::wstring(problem) + L" " + offer;
}

std::wstring RepairStep::report() const
{
    return std::wstring(problem) + L" " + outcome;
}

const std::vector<RepairStep>& RepairStep::edidSteps()
{
    // The checksum step comes last, so checksums are fixed over any bytes that the header repair
    // and the removal of extension blocks have changed.
    static const std::vector<RepairStep> steps = {
        {L"header", L"EDID header is corrupted.", L"Fix?", L"Fixed.", headerDamaged,
         [](DisplayData& data) { data.repairHeader(); }, true},
        {L"extensions", L"EDID extension block is invalid.", L"Remove?", L"Removed.", extensionBlockInvalid,
         [](DisplayData& data) { data.removeInvalidExtensionBlocks(); }, false},
        {L"checksums", L"EDID checksum is invalid.", L"Fix?", L"Fixed.", edidChecksumWrong,
         [](DisplayData& data) { data.fixEdidChecksums(); }, false},
    };
    return steps;
}

const std::vector<RepairStep>& RepairStep::displayIdSteps()
{
    static const std::vector<RepairStep> steps = {
        {L"checksums", L"DisplayID checksum is invalid.", L"Fix?", L"Fixed.", displayIdChecksumWrong,
         [](DisplayData& data) { data.fixDisplayIdChecksums(); }, false},
    };
    return steps;
}

std::int32_t RepairStep::extensionBlockCount(const DisplayData& data)
{
    using EdidLayout::blockSize;
    // This counts blocks rounded up: 300 bytes give (300 + 127) / 128 = 3 blocks. With a declared
    // count of 5, min(3, 6) - 1 = 2 extensions. A lone 128-byte block with count 0 gives min(1, 1)
    // - 1 = 0. The read of the count byte needs at least 127 bytes.
    const std::int32_t held = (data.size() + blockSize - 1) / blockSize;
    return std::min(held, byteAt(data, EdidLayout::extensionCountOffset) + 1) - 1;
}
