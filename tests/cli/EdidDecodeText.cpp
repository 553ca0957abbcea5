/*
 * Turns edid-decode's text report into summary fields, named and formatted as info prints them.
 * Parser walks the report line by line and keeps the current block's kind and field-name prefix. A
 * "Block N, name:" heading at column zero switches blocks; every other line goes to the reader for
 * that kind, and lines of other kinds are ignored. Data block lines are collected per block and
 * written as one comma-joined field when the next heading or the end of the report arrives. Names
 * printed without a tag go through small lookup tables, and an unknown name yields a value that
 * matches no real field.
 */
#include "EdidDecodeText.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <sstream>
#include <utility>

namespace {

std::string hex(unsigned value)
{
    // Every caller passes at most 0xFF, so the longest result, "0xFF", and its terminator fit in
    // eight bytes.
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

// A decimal number rounded half up to two decimals, done on the digits so
// that no binary fraction moves a half.
std::string twoDecimals(const std::string& number)
{
    // Example: "59.950550" splits at index 2, so the whole part gives 5900 hundredths; "170", with
    // no point, gives 17000.
    const std::size_t point = number.find('.');
    long long hundredths = std::stoll(number.substr(0, point)) * 100;
    std::string fraction = point == std::string::npos ? "" : number.substr(point + 1);
    // Pads the fraction so its third digit always exists: "" becomes "000" and "2" becomes "200".
    fraction.resize(3, '0');
    // Example: "33.755" gives 3375 + 1 = 3376, printed "33.76"; "59.950550" gives 5995, printed
    // "59.95".
    hundredths += std::stoll(fraction.substr(0, 2)) + (fraction[2] >= '5' ? 1 : 0);
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%02lld", hundredths / 100, hundredths % 100);
    return text;
}

std::optional<unsigned> hexAfter(const std::string& text, const std::string& marker)
{
    const std::size_t at = text.find(marker);
    if (at == std::string::npos) {
        return std::nullopt;
    }
    // Reads exactly the two characters after the marker as hex, so "(0x70)" with marker "(0x"
    // gives 0x70.
    return static_cast<unsigned>(std::stoul(text.substr(at + marker.size(), 2), nullptr, 16));
}

// The name of a data block line: without the colon that ends it and without
// the details that follow a parenthesis or comma.
std::string baseName(std::string line)
{
    // Drops the final character, which isDataBlock has already required to be the colon.
    line.pop_back();
    const std::size_t details = line.find_first_of("(,");
    if (details != std::string::npos) {
        // The space before the details goes too: "Vendor-Specific Data Block (HDMI), OUI
        // 00-0C-03:" gives "Vendor-Specific Data Block".
        line.erase(line[details - 1] == ' ' ? details - 1 : details);
    }
    return line;
}

template <class Value>
std::optional<Value> lookUp(const std::vector<std::pair<std::string, Value>>& table, const std::string& name)
{
    // Linear search; the first entry with an equal key wins, and no match gives nullopt.
    for (const auto& [key, value] : table) {
        if (key == name) {
            return value;
        }
    }
    return std::nullopt;
}

std::string unmapped(const std::string& what)
{
    // The parenthesised wording can never equal a real field value, so the comparison fails and
    // names the unknown text.
    return "(edid-decode's " + what + " is not in the test's tables)";
}

std::string extensionTag(const std::string& name)
{
    static const std::vector<std::pair<std::string, unsigned>> tags = {
        {"CTA-861 Extension Block", 0x02},
        {"Video Timing Extension Block", 0x10},
        {"Display Information Extension Block", 0x40},
        {"Localized String Extension Block", 0x50},
        {"Microdisplay Interface Extension Block", 0x60},
        {"DisplayID Extension Block", 0x70},
        {"Block Map Extension Block", 0xF0},
        {"Manufacturer-Specific Extension Block", 0xFF},
    };
    // A block that edid-decode cannot name carries its tag in its own text, which is used before
    // the table.
    if (const auto tag = hexAfter(name, "Unknown EDID Extension Block 0x")) {
        return hex(*tag);
    }
    const auto tag = lookUp(tags, name);
    return tag ? hex(*tag) : unmapped(name);
}

std::string ctaDataBlock(const std::string& line)
{
    static const std::vector<std::pair<std::string, std::string>> names = {
        {"Audio Data Block", "audio"},
        {"Video Data Block", "video"},
        {"Vendor-Specific Data Block", "vendor-specific"},
        {"Speaker Allocation Data Block", "speaker allocation"},
        {"Video Capability Data Block", "extended 0x00"},
        {"Colorimetry Data Block", "extended 0x05"},
        {"HDR Static Metadata Data Block", "extended 0x06"},
        {"YCbCr 4:2:0 Video Data Block", "extended 0x0E"},
        {"YCbCr 4:2:0 Capability Map Data Block", "extended 0x0F"},
        {"Video Format Data Block", "tag 0x06"},
    };
    // A tag printed in the line itself wins over the name table, which only covers blocks printed
    // without a tag.
    if (const auto tag = hexAfter(line, "(extended tag 0x")) {
        return "extended " + hex(*tag);
    }
    if (const auto tag = hexAfter(line, "(tag 0x")) {
        return "tag " + hex(*tag);
    }
    // Looked up by the bare name, so details after a parenthesis or comma do not stop a match; the
    // unmapped text quotes the whole line.
    const auto name = lookUp(names, baseName(line));
    return name ? *name : unmapped(line);
}

std::string displayIdDataBlock(const std::string& line)
{
    static const std::vector<std::pair<std::string, unsigned>> tags = {
        {"Video Timing Modes Type 1 - Detailed Timings Data Block", 0x03},
        {"Video Timing Modes Type 7 - Detailed Timings Data Block", 0x22},
    };
    // DisplayID data blocks print their tag as "(0x..)"; only the two names in the table come
    // without one.
    if (const auto tag = hexAfter(line, "(0x")) {
        return hex(*tag);
    }
    const auto tag = lookUp(tags, baseName(line));
    return tag ? hex(*tag) : unmapped(line);
}

std::string productType(const std::string& name)
{
    // A standalone display and a television both give type 3.
    static const std::vector<std::pair<std::string, int>> types = {
        {"Extension Section", 0},
        {"Test Structure; test equipment only", 1},
        {"Standalone display device", 3},
        {"Television (TV) display", 3},
    };
    const auto type = lookUp(types, name);
    return type ? std::to_string(*type) : unmapped(name);
}

std::string joined(const std::vector<std::string>& items)
{
    std::string result;
    for (const std::string& item : items) {
        // The separator goes before every item but the first: {"audio", "video"} gives "audio,
        // video".
        result += (result.empty() ? "" : ", ") + item;
    }
    return result;
}

class Parser {
public:
    SummaryFields parse(const std::string& report)
    {
        std::istringstream lines(report);
        std::string line;
        while (std::getline(lines, line)) {
            // The indent is the count of leading spaces and tells nesting apart; an empty or
            // all-space line gives npos and is skipped.
            const std::size_t indent = line.find_first_not_of(' ');
            if (indent != std::string::npos) {
                read(indent, line.substr(indent));
            }
        }
        // Writes the data blocks of the last block, which no following heading would flush.
        endBlock();
        return fields;
    }

private:
    enum class Kind { base, cta, displayId, other };

    void set(const std::string& name, const std::string& value)
    {
        // Replaces any earlier values, so a later line for the same field wins; add appends
        // instead, for descriptors that may repeat.
        fields[name] = {value};
    }

    void add(const std::string& name, const std::string& value)
    {
        fields[name].push_back(value);
    }

    static bool after(const std::string& text, const std::string& start, std::string& rest)
    {
        // rfind from position 0 can only match at the start, which makes this a prefix test.
        if (text.rfind(start, 0) != 0) {
            return false;
        }
        rest = text.substr(start.size());
        return true;
    }

    void endBlock()
    {
        // A block without data blocks gets no field rather than an empty one.
        if (!dataBlocks.empty()) {
            set(blockPrefix + "data blocks", joined(dataBlocks));
        }
        dataBlocks.clear();
    }

    void startBlock(int index, const std::string& name)
    {
        endBlock();
        // Clears the descriptor-heading flag so it never carries from one block into the next.
        firstDescriptor = false;
        // Block 0 is the base EDID; its extension count starts at "0" so a report without an
        // "Extension blocks:" line still has the field, and that line overwrites it.
        if (index == 0) {
            kind = Kind::base;
            blockPrefix.clear();
            set("extension blocks", "0");
            return;
        }
        // Extension fields carry their block number, e.g. "extension block 1 tag".
        blockPrefix = "extension block " + std::to_string(index) + " ";
        const std::string tag = extensionTag(name);
        set(blockPrefix + "tag", tag);
        // Only CTA-861 (0x02) and DisplayID (0x70) blocks are read further; read ignores the lines
        // of other kinds.
        kind = tag == "0x02" ? Kind::cta : tag == "0x70" ? Kind::displayId : Kind::other;
    }

    void read(std::size_t indent, const std::string& text)
    {
        std::string rest;
        const std::size_t comma = text.find(", ");
        // Example: "Block 0, Base EDID:" has its comma at 7; stoi reads "0" and stops at the
        // comma, and the name is the 9 characters from index 9, "Base EDID", without the colon.
        if (indent == 0 && after(text, "Block ", rest) && comma != std::string::npos && text.back() == ':') {
            startBlock(std::stoi(rest), text.substr(comma + 2, text.size() - comma - 3));
        } else if (kind == Kind::base) {
            readBase(text);
        } else if (kind == Kind::cta) {
            readCta(indent, text);
        } else if (kind == Kind::displayId) {
            readDisplayId(indent, text);
        }
    }

    static bool isDataBlock(std::size_t indent, const std::string& text)
    {
        // A data block heading sits two spaces deep and ends with a colon; its deeper content
        // lines are not matched.
        return indent == 2 && text.back() == ':' && text.find("Data Block") != std::string::npos;
    }

    void readCta(std::size_t indent, const std::string& text)
    {
        std::string rest;
        // Only a revision at the block's top level counts, not a deeper "Revision:" line inside a
        // data block.
        if (indent == 2 && after(text, "Revision: ", rest)) {
            set(blockPrefix + "CTA-861 revision", rest);
        } else if (isDataBlock(indent, text)) {
            dataBlocks.push_back(ctaDataBlock(text));
        }
    }

    void readDisplayId(std::size_t indent, const std::string& text)
    {
        std::string rest;
        if (indent == 2 && after(text, "Version: ", rest)) {
            set(blockPrefix + "DisplayID version", rest);
        } else if (after(text, "Display Product Type: ", rest)
                   || after(text, "Display Product Primary Use Case: ", rest)) {
            set(blockPrefix + "product type", productType(rest));
        } else if (isDataBlock(indent, text)) {
            dataBlocks.push_back(displayIdDataBlock(text));
        }
    }

    // DTD 1:  1920x1080i  60.000000 Hz  16:9  33.750 kHz  74.250000 MHz (...)
    void readTiming(const std::string& text)
    {
        // For the example above the words are "DTD", "1:", "1920x1080i", "60.000000", "Hz",
        // "16:9", "33.750", "kHz", "74.250000", "MHz".
        std::istringstream words(text);
        std::string label, number, mode, refresh, hz, aspect, lineRate, khz, clock, mhz;
        words >> label >> number >> mode >> refresh >> hz >> aspect >> lineRate >> khz >> clock >> mhz;
        const std::size_t times = mode.find('x');
        // A line not shaped like the example sets none of the four fields.
        if (hz != "Hz" || mhz != "MHz" || times == std::string::npos) {
            return;
        }
        // A trailing i marks interlacing and is stripped: "1920x1080i" gives "1920x1080" with
        // interlaced "yes".
        const bool interlaced = mode.back() == 'i';
        set("preferred timing", interlaced ? mode.substr(0, mode.size() - 1) : mode);
        set("interlaced", interlaced ? "yes" : "no");
        // A timing whose totals are zero has no rate.
        if (refresh != "inf") {
            set("refresh rate", twoDecimals(refresh) + " Hz");
        }
        set("pixel clock", twoDecimals(clock) + " MHz");
    }

    // Monitor ranges (GTF): 56-76 Hz V, 30-83 kHz H, max dotclock 170 MHz
    void readRanges(const std::string& text)
    {
        // The example gives "56-76 Hz", "30-83 kHz" and "170.00 MHz"; set keeps whichever of this
        // and a "Real max dotclock:" line comes later.
        const std::size_t values = text.find("): ");
        int minV = 0, maxV = 0, minH = 0, maxH = 0, clock = 0;
        if (text.rfind("Monitor ranges (", 0) != 0 || values == std::string::npos
            || std::sscanf(text.c_str() + values + 3, "%d-%d Hz V, %d-%d kHz H, max dotclock %d MHz", &minV, &maxV,
                           &minH, &maxH, &clock)
                != 5) {
            // All five numbers must be read, else nothing is set.
            return;
        }
        set("vertical rate", std::to_string(minV) + "-" + std::to_string(maxV) + " Hz");
        set("horizontal rate", std::to_string(minH) + "-" + std::to_string(maxH) + " kHz");
        set("max pixel clock", twoDecimals(std::to_string(clock)) + " MHz");
    }

    // One word before it: "DisplayPort interface", not "Digital interface is
    // not defined".
    static std::optional<std::string> interfaceName(const std::string& text)
    {
        const std::string suffix = " interface";
        // Requires at least one character before the suffix.
        if (text.size() <= suffix.size() || text.compare(text.size() - suffix.size(), suffix.size(), suffix) != 0) {
            return std::nullopt;
        }
        const std::string name = text.substr(0, text.size() - suffix.size());
        // A name containing a space rejects the line, so longer sentences ending in " interface"
        // are not taken.
        return name.find(' ') == std::string::npos ? std::optional<std::string>(name) : std::nullopt;
    }

    // A quoted descriptor text.
    static std::string unquoted(const std::string& text)
    {
        // Drops the first and last characters: "'SN-0042'" gives "SN-0042"; text shorter than two
        // characters is returned unchanged.
        return text.size() >= 2 ? text.substr(1, text.size() - 2) : text;
    }

    void readBase(const std::string& text)
    {
        static const std::vector<std::pair<std::string, std::string>> plain = {
            {"EDID Structure Version & Revision: ", "EDID version"},
            {"Manufacturer: ", "manufacturer"},
            {"Model: ", "product code"},
            {"Serial Number: ", "serial number"},
            {"Made in: ", "made in"},
            {"Model year: ", "model year"},
            {"Bits per primary color channel: ", "bits per color"},
            {"Aspect ratio: ", "aspect ratio"},
            {"Extension blocks: ", "extension blocks"},
        };
        std::string rest;
        int width = 0;
        int height = 0;
        // The flag tells whether the previous line was the descriptor heading; it is updated
        // before any early return so every line resets it, and only a "DTD 1:" right after the
        // heading is read.
        const bool firstAfterHeading = firstDescriptor;
        firstDescriptor = text == "Detailed Timing Descriptors:";
        // Prefixes are tried in table order and the first match ends the line's handling; none of
        // them is a prefix of another.
        for (const auto& [label, name] : plain) {
            if (after(text, label, rest)) {
                set(name, rest);
                return;
            }
        }
        if (text == "Analog display" || text == "Digital display") {
            set("input", text == "Analog display" ? "analog" : "digital");
        } else if (const auto name = interfaceName(text)) {
            set("interface", *name);
        } else if (std::sscanf(text.c_str(), "Maximum image size: %d cm x %d cm", &width, &height) == 2) {
            set("screen size", std::to_string(width) + " x " + std::to_string(height) + " cm");
        } else if (firstAfterHeading && after(text, "DTD 1:", rest)) {
            // Only the first descriptor place holds the preferred timing.
            readTiming(text);
        } else if (after(text, "Display Product Name: ", rest)) {
            // Appended rather than set, so several name descriptors all appear, in report order.
            add("monitor name", unquoted(rest));
        } else if (after(text, "Display Product Serial Number: ", rest)) {
            add("serial number text", unquoted(rest));
        } else if (after(text, "Real max dotclock: ", rest)) {
            set("max pixel clock", twoDecimals(rest.substr(0, rest.find(' '))) + " MHz");
        } else {
            // Any unmatched line is offered to the range reader, which ignores lines not shaped
            // like a range.
            readRanges(text);
        }
    }

    SummaryFields fields;
    // Starts as other, so lines before the first block heading are ignored.
    Kind kind = Kind::other;
    // Empty for the base block, whose field names carry no prefix.
    std::string blockPrefix;
    // Summary names of the current block's data blocks, in report order, until endBlock writes
    // them.
    std::vector<std::string> dataBlocks;
    bool firstDescriptor = false;
};

} // namespace

SummaryFields EdidDecodeText::parse(const std::string& report)
{
    // A fresh parser for each report, so no block state carries over between calls.
    return Parser().parse(report);
}
