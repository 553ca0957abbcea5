// Feeds arbitrary text to the collection's entry reader, then the grouping
// and the serial number to what it read. The reader must keep to the size
// limit, read a file cut short no further than the whole file, and read
// back the form it describes; the grouping's key must keep the block's size,
// and a serial put in must leave the checksums valid.

#include "FuzzTarget.h"
#include "data/collection/CollectionEntry.h"
#include "data/collection/EdidGroups.h"
#include "data/edid/EdidSerial.h"
#include "data/files/TextFormats.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

using FuzzTarget::require;

// The collection's own form of the bytes, as the reader describes it.
std::string entryText(const Bytes& bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text = std::string(CollectionEntry::dumpTitle) + "\n\n";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0xF];
        text += (i % 16 == 15 || i + 1 == bytes.size()) ? '\n' : ' ';
    }
    return text + "\n----------------\n\nBlock 0\n";
}

void groupAndMend(const Bytes& bytes)
{
    const DisplayData data(bytes);
    require(EdidGroups::key(data).size() == bytes.size());
    const std::optional<std::string> id = EdidGroups::productIdOf(data);
    EdidGroups groups(id.value_or("OSK1234"));
    if (groups.offer(data) == EdidGroups::Verdict::taken) {
        const auto ordered = groups.ordered(data);
        require(ordered.size() == 1 && ordered.front().difference == 0);
        require(EdidGroups::compare(data, ordered.front().data) == EdidGroups::Match::equal);
    }
    DisplayData mended = data;
    const EdidSerial serial = EdidSerial::readable(data);
    serial.putInto(mended);
    require(mended.size() == data.size());
    require(mended.size() < 128 || mended.rangeChecksumValid(0, 128));
    require(EdidGroups::key(mended) == EdidGroups::key(data));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(input), size);
    const std::optional<Bytes> whole = CollectionEntry::readHexDump({text, true});
    const std::optional<Bytes> cut = CollectionEntry::readHexDump({text, false});
    if (cut) {
        require(whole == cut);
    }
    if (!whole) {
        return 0;
    }
    require(!whole->empty() && whole->size() <= TextFormats::blockReach.bytes);
    require(CollectionEntry::readHexDump({entryText(*whole), true}) == whole);
    groupAndMend(*whole);
    return 0;
}
