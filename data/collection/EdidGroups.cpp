/*
 * Groups one product's EDIDs from a collection by a key that zeroes the unit's own fields and each
 * whole block's last byte, and orders the groups against a monitor's EDID. offer screens each
 * entry and either opens a group or counts the entry into one whose key matches. A new group's
 * index in groups, its key text in keys and the value stored in index stay parallel. ordered
 * scores copies of the groups against own with differingBytes and compare, then sorts them. key,
 * compare and productIdOf are static and need no instance.
 */
#include "data/collection/EdidGroups.h"

#include "data/block/DisplayDataLayout.h"
#include "data/block/TextChars.h"
#include "data/block/TransferFault.h"
#include "data/edid/EdidManufactureDate.h"
#include "data/edid/EdidText.h"
#include "data/edid/EdidUnitFields.h"

#include <algorithm>
#include <numeric>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Of the bytes own holds, those the candidate lacks or holds otherwise. What
// the candidate holds beyond them is not counted: own's bytes are all there
// is to go by, and an erased or cut-short read must not favour the shorter
// candidates.
std::size_t differingBytes(const Bytes& own, const Bytes& candidate)
{
    // Example: own of 256 bytes against a 128-byte candidate counts the 128 bytes the candidate
    // lacks, plus any mismatches among the first 128.
    const std::size_t common = std::min(own.size(), candidate.size());
    std::size_t differing = own.size() - common;
    for (std::size_t i = 0; i < common; ++i) {
        differing += own[i] != candidate[i] ? 1u : 0u;
    }
    return differing;
}

bool isLetter(char c)
{
    return c >= 'A' && c <= 'Z';
}

} // namespace

EdidGroups::EdidGroups(std::string productId)
    : product(std::move(productId))
{
}

EdidGroups::Verdict EdidGroups::offer(const DisplayData& entry)
{
    // The checks run in this order and the first failure decides, so a damaged entry of another
    // product is reported as otherProduct.
    if (!entry.isEdid()) {
        return Verdict::notEdid;
    }
    std::string id;
    entry.productId(id);
    if (id != product) {
        return Verdict::otherProduct;
    }
    if (!entry.hasEdidHeader() || !entry.edidChecksumValid()) {
        return Verdict::damaged;
    }
    if (entry.size() < entry.expectedSize()) {
        return Verdict::blocksMissing;
    }
    const Bytes bytes = key(entry);
    std::string entryKey(bytes.begin(), bytes.end());
    const int year = EdidManufactureDate::read(entry).year;
    // The value stored is groups.size() before the push below, so it is the new group's position;
    // an existing key leaves the map untouched.
    const auto [found, added] = index.try_emplace(entryKey, groups.size());
    if (added) {
        // Count starts at 0 and is raised just below, so a new group counts 1 and its year range
        // is the entry's own year.
        groups.push_back({entry, 0, year, year, 0, std::nullopt});
        keys.push_back(std::move(entryKey));
    }
    Group& group = groups[found->second];
    ++group.count;
    group.firstYear = std::min(group.firstYear, year);
    group.lastYear = std::max(group.lastYear, year);
    // Byte-wise lexicographic order keeps the smallest entry; an equal one leaves the earlier in
    // place.
    if (entry.bytes < group.data.bytes) {
        group.data = entry;
    }
    return Verdict::taken;
}

std::vector<EdidGroups::Group> EdidGroups::ordered(const std::optional<DisplayData>& own) const
{
    std::vector<Group> result = groups;
    if (own) {
        const Bytes ownKey = key(*own);
        for (std::size_t i = 0; i < result.size(); ++i) {
            result[i].difference = differingBytes(ownKey, key(result[i].data));
            result[i].match = compare(*own, result[i].data);
        }
    }
    // Indices are sorted rather than groups so that keys, which Group does not carry, can break
    // ties. Keys are unique map keys, so no two indices tie and the unstable sort still gives a
    // single order.
    std::vector<std::size_t> order(result.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (result[a].difference != result[b].difference) {
            return result[a].difference < result[b].difference;
        }
        if (result[a].count != result[b].count) {
            return result[a].count > result[b].count;
        }
        return keys[a] < keys[b];
    });
    std::vector<Group> sorted;
    sorted.reserve(order.size());
    for (const std::size_t i : order) {
        sorted.push_back(std::move(result[i]));
    }
    return sorted;
}

EdidGroups::Match EdidGroups::compare(const DisplayData& own, const DisplayData& candidate)
{
    // The mended copy supplies both the key and the checksums, while the loop bound uses own's
    // size. A block whose checksum still fails is skipped, not counted as a difference.
    DisplayData mended = own;
    if (EdidUnitFields::baseBlockSound(own)) {
        mended.repairHeader();
    }
    const Bytes ownKey = key(mended);
    const Bytes candidateKey = key(candidate);
    bool compared = false;
    for (std::int32_t block = 0; (block + 1) * EdidLayout::blockSize <= own.size(); ++block) {
        const std::int32_t start = block * EdidLayout::blockSize;
        if (!mended.rangeChecksumValid(start, EdidLayout::blockSize)) {
            continue;
        }
        compared = true;
        const auto ownBlock = ownKey.begin() + start;
        // The size test comes first, so a candidate too short for the block counts as different
        // and its key is never read past its end.
        if (candidate.size() < start + EdidLayout::blockSize
            || !std::equal(ownBlock, ownBlock + EdidLayout::blockSize, candidateKey.begin() + start)) {
            return Match::differs;
        }
    }
    return compared ? Match::equal : Match::nothingReadable;
}

std::optional<std::string> EdidGroups::productIdOf(const DisplayData& data)
{
    // Repeated headers are no EDID's, however much they look like one.
    if (TransferFault::find(data) != nullptr) {
        return std::nullopt;
    }
    std::string id;
    if (data.productId(id)) {
        return id;
    }
    if (data.size() < EdidLayout::productCodeOffset + 2) {
        return std::nullopt;
    }
    // Bit 15 is reserved and 0 in every EDID; letters outside A-Z mean the
    // bytes are damaged or erased.
    const std::string letters = EdidText::manufacturer(data);
    if ((byteAt(data, EdidLayout::manufacturerOffset) & 0x80) != 0
        || !std::all_of(letters.begin(), letters.end(), isLetter)) {
        return std::nullopt;
    }
    id = letters;
    // High byte first: product code bytes 0x34 then 0x12 append 1234 to the letters.
    TextChars::appendHexByte(id, byteAt(data, EdidLayout::productCodeOffset + 1));
    TextChars::appendHexByte(id, byteAt(data, EdidLayout::productCodeOffset));
    return id;
}

std::vector<std::uint8_t> EdidGroups::key(const DisplayData& data)
{
    Bytes result = data.bytes;
    for (const std::int32_t offset : EdidUnitFields::offsets(data)) {
        result[static_cast<std::size_t>(offset)] = 0;
    }
    // With 128-byte blocks, 300 bytes get offsets 127 and 255 zeroed, while the trailing 44 bytes
    // keep all of theirs.
    for (std::size_t last = EdidLayout::blockSize - 1; last < result.size(); last += EdidLayout::blockSize) {
        result[last] = 0;
    }
    return result;
}
