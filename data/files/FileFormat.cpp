/*
 * Holds one table of the three formats and answers lookups on it by kind, by command-line name and
 * by the end of a file name. Loading goes through detect, which reads the file's start once with
 * FileAccess::readStart and hands it to recognise. recognise tries each format's reader from the
 * lowest detectionRank up (hex list 0, dump 1, raw 2) and keeps the first reader that returns
 * bytes. That order is built on the first call and kept from then on.
 */
#include "data/files/FileFormat.h"

#include "data/files/TextFormats.h"

#include <algorithm>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The bytes themselves; takes any file.
std::optional<Bytes> readRaw(const FileAccess::FileStart& file, std::size_t limit)
{
    // A 300-byte start with a limit of 257 gives 257 bytes. An empty start gives an empty vector,
    // still a value, so raw never refuses.
    const std::size_t count = std::min(limit, file.bytes.size());
    return Bytes(file.bytes.begin(), file.bytes.begin() + static_cast<std::ptrdiff_t>(count));
}

std::wstring lowerCase(std::wstring text)
{
    // Only ASCII A to Z are folded, so the result does not depend on the locale: L"EDID.BIN"
    // becomes L"edid.bin".
    std::transform(text.begin(), text.end(), text.begin(),
                   [](wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; });
    return text;
}

using Kind = FileFormat::Kind;

// Each Kind appears exactly once. The last number in each entry is its detectionRank, so raw,
// which takes any bytes, is tried last.
constexpr std::array<FileFormat, 3> formats = {{
    {Kind::raw, L"bin", L".bin", L"BIN Files", L"*.bin", L"raw", &DisplayData::saveRaw, readRaw, 2},
    {Kind::dump, L"dat", L".dat", L"DAT Files", L"*.dat", L"dump", &DisplayData::saveDump, TextFormats::readDump, 1},
    {Kind::hexList, L"txt", L".txt", L"TXT Files", L"*.txt", L"hex list", &DisplayData::saveHexList,
     TextFormats::readHexList, 0},
}};

// The table's entries from the lowest detection rank up.
std::array<const FileFormat*, 3> detectionOrder()
{
    std::array<const FileFormat*, 3> order{};
    std::transform(formats.begin(), formats.end(), order.begin(), [](const FileFormat& f) { return &f; });
    // Sorting by rank puts hexList (0) first, then dump (1), then raw (2).
    std::sort(order.begin(), order.end(),
              [](const FileFormat* a, const FileFormat* b) { return a->detectionRank < b->detectionRank; });
    return order;
}

} // namespace

const std::array<FileFormat, 3>& FileFormat::all()
{
    return formats;
}

const FileFormat& FileFormat::of(Kind kind)
{
    // Each Kind has one entry in the table, so the search finds it.
    return *std::find_if(formats.begin(), formats.end(), [kind](const FileFormat& f) { return f.kind == kind; });
}

std::optional<Kind> FileFormat::fromName(std::wstring_view name)
{
    const auto found =
        std::find_if(formats.begin(), formats.end(), [&](const FileFormat& f) { return f.name == name; });
    return found == formats.end() ? std::nullopt : std::optional<Kind>(found->kind);
}

std::optional<Kind> FileFormat::fromExtension(const std::wstring& path)
{
    const std::wstring lower = lowerCase(path);
    // The whole path is lowered and matched on its ending, so "C:\EDID\Monitor.DAT" gives dump. No
    // extension ends another, so at most one entry matches.
    const auto found =
        std::find_if(formats.begin(), formats.end(), [&](const FileFormat& f) { return lower.ends_with(f.extension); });
    return found == formats.end() ? std::nullopt : std::optional<Kind>(found->kind);
}

FileFormat::Contents FileFormat::recognise(const FileAccess::FileStart& file, std::size_t limit)
{
    // A function-local static is built once, on the first call.
    static const auto order = detectionOrder();
    for (const FileFormat* format : order) {
        // The text readers refuse a start that gives no bytes or that runs out where the file went
        // on. A file holding "12 34" therefore reads as hexList with the bytes 0x12 and 0x34.
        if (auto bytes = format->reader(file, limit)) {
            return {format->kind, std::move(*bytes)};
        }
    }
    // The raw reader never refuses a file it was given.
    return {Kind::raw, {}};
}

bool FileFormat::detect(const std::wstring& path, Kind& kind)
{
    // The scan reaches four characters per byte of the largest file plus one, so a text form of a
    // whole file fits into the start that is read.
    const auto start = FileAccess::readStart(path, TextFormats::wholeFileReach.textScan);
    if (!start) {
        return false;
    }
    // kind is set only after the start was read, so a failed read leaves the caller's value as it
    // was.
    kind = recognise(*start, TextFormats::wholeFileReach.bytes).kind;
    return true;
}
