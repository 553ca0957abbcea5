// Feeds arbitrary files to the loader, then every query and repair to what
// it loaded and to the input bytes themselves: none may read or write past
// the bytes held, and the loader must keep to the size limits.

#include "FuzzTarget.h"
#include "data/block/DisplayData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using FuzzTarget::require;

// Calls every const query with offsets, lengths and block indexes around the edges of the data, so
// that the sanitizers catch any read past the bytes held. Most results are discarded: only the
// answers that hold whatever the bytes are get required.
void queryAll(const DisplayData& data)
{
    const std::int32_t size = data.size();
    data.hasEdidHeader();
    data.isEdid();
    data.isDisplayId();
    require(data.expectedSize() >= 0);
    // Offsets before, at and just past the end. For 10 bytes, size - 128 is -118 and size - 5 is
    // 5.
    for (const std::int32_t offset : {-1, 0, 1, 126, 127, 128, size - 128, size - 5, size - 1, size}) {
        for (const std::int32_t length : {-1, 0, 1, 5, 128, 256, size}) {
            data.rangeChecksumValid(offset, length);
        }
    }
    // Runs from -1 to one past the last whole block. For 300 bytes that is -1 to 3, so both a
    // partial block and an absent one are asked about.
    for (std::int32_t index = -1; index <= size / 128 + 1; ++index) {
        data.isValidExtensionBlock(index);
    }
    data.edidChecksumValid();
    data.displayIdChecksumValid();
    require(data.matches(data));

    std::string narrowId;
    std::wstring wideId;
    std::string narrowName;
    std::wstring wideName;
    // The narrow and wide forms must agree on success and on length, whatever bytes they come
    // from.
    require(data.productId(narrowId) == data.productId(wideId));
    require(data.productName(narrowName) == data.productName(wideName));
    require(narrowId.size() == wideId.size() && narrowName.size() == wideName.size());
}

// Each repair starts from its own copy of original, so that one repair's output cannot hide a
// fault in the next.
void repairAll(const DisplayData& original)
{
    DisplayData data = original;
    data.repairHeader();
    require(data.size() < 128 || data.hasEdidHeader());
    data.removeInvalidExtensionBlocks();
    require(data.size() <= original.size());
    data.fixEdidChecksums();
    require(data.size() < 128 || data.edidChecksumValid());

    data = original;
    data.fixDisplayIdChecksums();
    require(data.size() < 5 || data.displayIdChecksumValid());
    // Offsets -1 and size - 1 put the 4-byte range partly outside the data. The range must check
    // out only when fixChecksum reports success.
    for (const std::int32_t offset : {-1, 0, 3, data.size() - 1}) {
        DisplayData fixed = original;
        if (fixed.fixChecksum(offset, 4)) {
            require(fixed.rangeChecksumValid(offset, 4));
        }
    }

    data = original;
    data.applySizeLimits();
    require(data.size() <= DisplayData::maxSize && data.fullSize >= data.size());
    const std::vector<std::uint8_t> limited = data.bytes;
    // A second pass over data that is already limited must leave its bytes unchanged.
    data.applySizeLimits();
    require(data.bytes == limited);
}

void exercise(const DisplayData& data)
{
    queryAll(data);
    repairAll(data);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size)
{
    DisplayData loaded;
    require(loaded.loadFile(FuzzTarget::savedInput(input, size)));
    require(loaded.size() <= DisplayData::maxSize && loaded.fullSize <= DisplayData::maxSize + 1);
    require(loaded.fullSize >= loaded.size());
    exercise(loaded);
    // The raw input bytes skip the loader and its limits, so the queries and repairs also see
    // sizes that loadFile would never hand them.
    exercise(DisplayData(std::vector<std::uint8_t>(input, input + size)));
    return 0;
}
