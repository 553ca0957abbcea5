// Feeds arbitrary files to the file commands' loader, which takes EDIDs and
// DisplayIDs longer than 256 bytes whole: it must keep to its own limit,
// split off a tail without losing a byte, repair structures of any length
// within their bytes, and the text formats must carry every byte back.

#include "FuzzTarget.h"
#include "data/block/DisplayData.h"
#include "data/block/TransferFault.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using FuzzTarget::require;

// The structure and its tail are the loaded bytes, split.
void splitKeepsEveryByte(const DisplayData& loaded)
{
    DisplayData structure = loaded;
    const std::vector<std::uint8_t> tail = structure.takeTail();
    require(structure.size() <= loaded.size());
    std::vector<std::uint8_t> joined = structure.bytes;
    joined.insert(joined.end(), tail.begin(), tail.end());
    require(joined == loaded.bytes);
    require(tail.empty() || structure.size() == structure.expectedSize());

    structure.repairHeader();
    structure.removeInvalidExtensionBlocks();
    structure.fixEdidChecksums();
    require(structure.size() < 128 || structure.edidChecksumValid());
    DisplayData section = loaded;
    section.takeTail();
    section.fixDisplayIdChecksums();
    require(section.size() < 5 || section.displayIdChecksumValid());
    TransferFault::find(loaded);
}

// Every byte survives a text format, whatever the bytes are.
void textFormatsCarryEveryByte(const DisplayData& loaded)
{
    using Save = bool (DisplayData::*)(const std::wstring&) const;
    for (const Save save : {&DisplayData::saveDump, &DisplayData::saveHexList}) {
        if (loaded.size() == 0) {
            continue;
        }
        const std::wstring path = FuzzTarget::scratchFile("saved").wstring();
        require((loaded.*save)(path));
        DisplayData back;
        require(back.loadWholeFile(path));
        require(back.bytes == loaded.bytes);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size)
{
    DisplayData loaded;
    require(loaded.loadWholeFile(FuzzTarget::savedInput(input, size)));
    require(loaded.size() <= DisplayData::maxFileSize);
    require(loaded.fullSize >= loaded.size() && loaded.fullSize <= DisplayData::maxFileSize + 1);
    splitKeepsEveryByte(loaded);
    textFormatsCarryEveryByte(loaded);
    return 0;
}
