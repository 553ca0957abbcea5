// Feeds arbitrary text to the collection's entry reader, then the grouping
// and the unit's fields to what it read. The reader must keep to the size
// limit, read a file cut short no further than the whole file, and read
// back both forms it describes; the grouping's key must keep the block's
// size, and the unit's fields put in must leave the checksums valid.

#include "FuzzTarget.h"
#include "data/collection/CollectionEntry.h"
#include "data/collection/EdidGroups.h"
#include "data/edid/EdidUnitFields.h"
#include "data/files/TextFormats.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

using FuzzTarget::require;

// The rows of the collection's text form: 16 bytes a row, the pairs of the
// dump separated by a space, those of the raw rows by nothing.
std::string rows(const Bytes& bytes, const char* separator)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0xF];
        text += (i % 16 == 15 || i + 1 == bytes.size()) ? "\n" : separator;
    }
    return text;
}

// The older form of the bytes, as the reader describes it.
std::string dumpEntryText(const Bytes& bytes)
{
    return std::string(CollectionEntry::dumpTitle) + "\n\n" + rows(bytes, " ") + "\n----------------\n\nBlock 0\n";
}

// The newer form: the raw rows, then a dump of other bytes, which the
// reader must not consult.
std::string rawEntryText(const Bytes& bytes)
{
    return std::string(CollectionEntry::rawTitle) + "\n" + rows(bytes, "") + "\n" + dumpEntryText({0x00, 0x01});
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
    const EdidUnitFields fields = EdidUnitFields::readable(data);
    fields.putInto(mended);
    require(mended.size() == data.size());
    require(mended.size() < 128 || mended.rangeChecksumValid(0, 128));
    require(EdidGroups::key(mended) == EdidGroups::key(data));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(input), size);
    const std::optional<Bytes> whole = CollectionEntry::readText({text, true});
    const std::optional<Bytes> cut = CollectionEntry::readText({text, false});
    if (cut) {
        require(whole == cut);
    }
    if (!whole) {
        return 0;
    }
    require(!whole->empty() && whole->size() <= TextFormats::wholeFileReach.bytes);
    require(CollectionEntry::readText({dumpEntryText(*whole), true}) == whole);
    require(CollectionEntry::readText({rawEntryText(*whole), true}) == whole);
    groupAndMend(*whole);
    return 0;
}
