/*
 * Maps the three data file formats, raw bytes, dump and hex list, to their --format word,
 * extension, description and DisplayData saver. That table is used to choose a format from a word
 * or a file name, to detect one from a file's start, and to save in a chosen format. load reads a
 * file into a DisplayData.
 */
#include "cli/DataFileFormat.h"

#include "data/FileAccess.h"
#include "data/TextFormats.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

using Kind = DataFileFormat::Kind;

struct FormatNames {
    Kind kind;
    std::wstring_view name;
    std::wstring_view extension;
    const wchar_t* description;
    bool (DisplayData::*save)(const std::wstring& path) const;
};

// Each Kind appears once, and lookups scan in this order, taking the first match.
constexpr std::array<FormatNames, 3> formats = {{
    {Kind::raw, L"bin", L".bin", L"raw", &DisplayData::saveRaw},
    {Kind::dump, L"dat", L".dat", L"dump", &DisplayData::saveDump},
    {Kind::hexList, L"txt", L".txt", L"hex list", &DisplayData::saveHexList},
}};

const FormatNames& names(Kind kind)
{
    return *std::find_if(formats.begin(), formats.end(), [kind](const FormatNames& f) { return f.kind == kind; });
}

std::wstring lowerCase(std::wstring text)
{
    // Only ASCII A to Z are folded, which is enough for the three extensions.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; });
    return text;
}

} // namespace

std::optional<Kind> DataFileFormat::fromName(const std::wstring& name)
{
    const auto found =
        std::find_if(formats.begin(), formats.end(), [&](const FormatNames& f) { return f.name == name; });
    return found == formats.end() ? std::nullopt : std::optional<Kind>(found->kind);
}

std::optional<Kind> DataFileFormat::fromExtension(const std::wstring& path)
{
    // Case is ignored, and only the end of the whole path counts: EDID.BIN gives raw, and
    // a.bin.txt gives hex list.
    const std::wstring lower = lowerCase(path);
    const auto found = std::find_if(formats.begin(), formats.end(),
                                    [&](const FormatNames& f) { return lower.ends_with(f.extension); });
    return found == formats.end() ? std::nullopt : std::optional<Kind>(found->kind);
}

bool DataFileFormat::choose(const std::optional<std::wstring>& name, const std::wstring& path, Kind& kind,
                            std::wstring& problem)
{
    // A given name decides alone; the path's extension is used only when no name is given.
    const std::optional<Kind> chosen = name ? fromName(*name) : fromExtension(path);
    if (!chosen) {
        problem = name ? L"Unknown format " + *name + L": use bin, dat or txt."
                       : L"The name " + path + L" tells no format: give --format bin, dat or txt.";
        return false;
    }
    kind = *chosen;
    return true;
}

// The same order as loadFile(): a hex list, else a dump, else raw bytes.
bool DataFileFormat::detect(const std::wstring& path, Kind& kind)
{
    const auto start = FileAccess::readStart(path, TextFormats::textScanLimit);
    if (!start) {
        return false;
    }
    // The first bytes, up to textScanLimit, are tried as a hex list and then as a dump; anything
    // else counts as raw.
    kind = TextFormats::readHexList(*start) ? Kind::hexList : TextFormats::readDump(*start) ? Kind::dump : Kind::raw;
    return true;
}

bool DataFileFormat::load(const std::wstring& path, DisplayData& data, Output& output)
{
    DisplayData loaded;
    if (!loaded.loadFile(path)) {
        output.error(path + L": Failed to load file.");
        return false;
    }
    // A file that loads but has no bytes is refused as well.
    if (loaded.bytes.empty()) {
        output.error(path + L": File is empty.");
        return false;
    }
    // data is replaced only after both checks pass.
    data = std::move(loaded);
    return true;
}

bool DataFileFormat::save(const DisplayData& data, Kind kind, const std::wstring& path)
{
    // Calls the table's member-function pointer for kind on data.
    return (data.*names(kind).save)(path);
}

const wchar_t* DataFileFormat::description(Kind kind)
{
    return names(kind).description;
}
