// info's summary of every blob of tests/data, written out by hand from how
// make-blobs.py builds each one, and its JSON groups.

#include "CliRun.h"

#include "core/DataTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace DataTestSupport;

namespace {

using Lines = std::vector<std::string>;

// What a blob changes from the base block make-blobs.py builds; the defaults alone give the
// summary of edid-no-ext-valid.bin and edid-no-name.bin's neighbours, as their rows with
// edidLines({}) show.
struct EdidBase {
    std::string manufacturer = "OSK";
    // The serial number; its text is OSK000 and the number.
    int serial = 1;
    // False leaves out the "serial number text" line, for blobs whose descriptors carry no serial
    // text.
    bool serialText = true;
    // std::nullopt leaves out the "monitor name" line; a value replaces the name printed.
    std::optional<std::string> name = "OSKAL TEST";
    // False leaves out all three range-limit lines: vertical rate, horizontal rate and max pixel
    // clock.
    bool rangeLimits = true;
    // Any negative count, used as -1, leaves out the "extension blocks" line so that a row can
    // append lines of its own before adding it itself.
    int extensions = 0;
};

// The base block make-blobs.py builds, with what a blob changes in it.
Lines edidLines(const EdidBase& base)
{
    // The same decimal text ends both serial lines: serial 2 gives "serial number: 2" and "serial
    // number text: OSK0002".
    const std::string serial = std::to_string(base.serial);
    Lines lines = {"manufacturer: " + base.manufacturer, "product code: 4660", "serial number: " + serial};
    if (base.serialText) {
        lines.push_back("serial number text: OSK000" + serial);
    }
    // These fixed lines sit between the serial lines and the monitor name, matching the order info
    // prints its fields in, since the comparison is of whole ordered lists.
    lines.insert(lines.end(),
                 {"made in: week 1 of 2020", "EDID version: 1.4", "input: digital", "bits per color: 8",
                  "interface: DisplayPort", "screen size: 60 x 34 cm", "preferred timing: 1920x1080",
                  "refresh rate: 60.00 Hz", "pixel clock: 148.50 MHz", "interlaced: no"});
    // Only the name line depends on this field; the range limits that follow are independent of
    // it.
    if (base.name) {
        lines.push_back("monitor name: " + *base.name);
    }
    if (base.rangeLimits) {
        lines.insert(lines.end(),
                     {"vertical rate: 56-76 Hz", "horizontal rate: 30-83 kHz", "max pixel clock: 170.00 MHz"});
    }
    // -1 leaves the count for the caller, after lines of its own.
    if (base.extensions >= 0) {
        // The count comes last, after every base-block line, so extension lines appended by a row
        // follow it as info prints them.
        lines.push_back("extension blocks: " + std::to_string(base.extensions));
    }
    return lines;
}

// Takes the first list by value, appends to that copy and returns it, so a row reads as base +
// blocks without altering a shared list such as ctaBlock.
Lines operator+(Lines first, const Lines& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The CTA-861 block make-blobs.py builds, as extension block number.
Lines ctaLines(int number)
{
    // Every line carries the block's number: ctaLines(2) gives "extension block 2 tag: 0x02
    // (CTA-861)" and the matching revision and data-block lines.
    const std::string block = "extension block " + std::to_string(number);
    return {block + " tag: 0x02 (CTA-861)", block + " CTA-861 revision: 3", block + " data blocks: video, audio"};
}

// The CTA block as extension 1, shared by every row whose blob holds one such block.
const Lines ctaBlock = ctaLines(1);

// Builds the three DisplayID section lines; the version and product type are passed as printed
// text, the size as a number.
Lines displayIdLines(const std::string& version, const std::string& type, int size, const std::string& tags)
{
    Lines lines = {"DisplayID version: " + version, "product type: " + type, "section size: " + std::to_string(size)};
    // An empty tag list means the section has no data blocks, and info then prints no "data
    // blocks" line, as for displayid-empty-section.bin.
    if (!tags.empty()) {
        lines.push_back("data blocks: " + tags);
    }
    return lines;
}

// One blob of tests/data and the summary lines info must print for it, in order; an empty list
// means info prints no summary at all.
struct SummaryCase {
    std::string blob;
    Lines summary;
};

// Product type 3 with the name info prints for it in DisplayID 1.2 sections.
const std::string standalone = "3 (standalone display)";
// The same number 3 is printed as television for the DisplayID 2.0 blobs.
const std::string television = "3 (television)";

// Both the parameters of CliSummaryTest and the list EveryBlobHasItsRow checks against the folder,
// so each file added to tests/data needs a row here.
std::vector<SummaryCase> summaryCases()
{
    // Shared by the rows whose blob decodes as the default base block declaring one extension that
    // is a CTA block.
    const Lines oneCta = edidLines({.extensions = 1}) + ctaBlock;
    return {
        {"data-20-bytes.dat", {}},
        {"data-20-bytes.txt", {}},
        {"data-300-bytes.bin", {}},
        {"displayid-2sections-256-held.bin", displayIdLines("1.2", standalone, 251, "0x00")},
        {"displayid-empty-section.bin", displayIdLines("1.2", standalone, 0, "")},
        {"displayid-overrun-block.bin", {}},
        {"displayid-payload-252.bin", {}},
        {"displayid-product-payload11.bin", displayIdLines("1.2", standalone, 14, "0x00")},
        {"displayid-product-payload4.bin", displayIdLines("1.2", standalone, 7, "0x00")},
        {"displayid-short-name.bin", displayIdLines("1.2", standalone, 20, "0x00")},
        {"displayid-v12-oui-tag20.bin", displayIdLines("1.2", standalone, 24, "0x20")},
        {"displayid-v12-product-block.bin", displayIdLines("1.2", standalone, 24, "0x00")},
        {"displayid-v20-legacy-tag.bin", displayIdLines("2.0", television, 21, "0x00")},
        {"displayid-v20-product-block.bin", displayIdLines("2.0", television, 35, "0x21, 0x20")},
        {"dump-bad-offset.dat", {}},
        {"dump-empty-last-row.dat", {}},
        {"dump-lowercase-title.dat", {}},
        {"dump-title-colon.dat", {}},
        {"edid-1ext-blank-ff.bin",
         edidLines({.extensions = 1}) + Lines{"extension block 1 tag: 0xFF (vendor-specific)"}},
        {"edid-1ext-blank-zero.bin", edidLines({.extensions = 1}) + Lines{"extension block 1 tag: 0x00"}},
        {"edid-1ext-cta-timing.bin", oneCta},
        {"edid-1ext-header-copy.bin", edidLines({.extensions = 1}) + Lines{"extension block 1 tag: 0x00"}},
        // The block cut short is not decoded.
        {"edid-1ext-partial.bin", edidLines({.extensions = 1})},
        {"edid-1ext-valid.bin", oneCta},
        {"edid-1ext-valid.dat", oneCta},
        {"edid-1ext-valid.txt", oneCta},
        {"edid-2ext-384.bin", edidLines({.extensions = 2}) + ctaLines(1) + ctaLines(2)},
        {"edid-3ext-256-held.bin", edidLines({.extensions = 3}) + ctaBlock},
        // Every block of a long EDID is decoded.
        {"edid-3ext-512.bin", edidLines({.extensions = 3}) + ctaLines(1) + ctaLines(2) + ctaLines(3)},
        {"edid-3ext-512-bad-checksums.bin", edidLines({.extensions = 3}) + ctaLines(1) + ctaLines(2) + ctaLines(3)},
        // The header's bytes read as the fields they stand on.
        {"edid-header-repeated.bin",
         {"manufacturer: @G_", "product code: 65535", "serial number: 16777215", "made in: 2245",
          "EDID version: 255.255", "input: digital", "screen size: 255 x 255 cm", "preferred timing: 3840x4095",
          "refresh rate: 0.04 Hz", "pixel clock: 2.55 MHz", "interlaced: no", "extension blocks: 255",
          "extension block 1 tag: 0x00"}},
        {"edid-bad-checksums.bin", oneCta},
        {"edid-damaged-header.bin", edidLines({})},
        {"edid-manufacturer-zero.bin", edidLines({.manufacturer = "@@@"})},
        {"edid-name-13-chars.bin", edidLines({.serialText = false, .name = "OSKAL MONITOR"})},
        {"edid-name-fake-descriptor.bin", edidLines({.serialText = false, .name = "MONITOR", .rangeLimits = false})},
        // A data string is the product name's stand-in, not a monitor name.
        {"edid-name-fe-only.bin", edidLines({.serialText = false, .name = std::nullopt})},
        // Loading keeps only the block the base block declares.
        {"edid-no-ext-256-held.bin", edidLines({})},
        {"edid-no-ext-valid.bin", edidLines({})},
        {"edid-no-name.bin", edidLines({.name = std::nullopt})},
        {"edid-no-range-limits.bin", edidLines({.rangeLimits = false})},
        // The maximum vertical rate through version 1.4's +255 offset.
        {"edid-range-offsets-360hz.bin",
         edidLines({.serialText = false, .name = "OSKAL 360", .rangeLimits = false, .extensions = -1})
             + Lines{"vertical rate: 48-360 Hz", "horizontal rate: 30-160 kHz", "max pixel clock: 600.00 MHz",
                     "extension blocks: 0"}},
        // Another unit of the model: its own serial number and text.
        {"edid-serial-twin.bin", edidLines({.serial = 2})},
        {"hexlist-odd-digit.txt", {}},
        {"hexlist-prefixed-commas.txt", {}},
        {"hexlist-run-no-separators.txt", {}},
    };
}

// The lines info printed before the summary came.
bool isEarlierLine(const std::string& name)
{
    // Field names info prints before its summary; summaryLines drops them so only the summary is
    // compared.
    static const std::set<std::string> earlier = {"format",       "kind",   "size",      "product ID",
                                                  "product name", "header", "checksums", "transfer fault"};
    // A line named just "extension block N" is printed earlier; a per-block summary field has
    // another word after the number.
    const std::string block = "extension block ";
    // Traced: "extension block 1" has the prefix and no space after position 16, so it is earlier;
    // "extension block 1 tag" has one, so it is kept.
    return earlier.count(name) != 0 || (name.rfind(block, 0) == 0 && name.find(' ', block.size()) == std::string::npos);
}

// The summary lines of info's text output, without their two-space indent and without the lines
// isEarlierLine names.
Lines summaryLines(const std::string& output)
{
    Lines lines;
    std::istringstream text(output);
    std::string line;
    // The first line is the heading and carries no field.
    std::getline(text, line);
    while (std::getline(text, line)) {
        // EXPECT rather than ASSERT, so a misindented line is reported and parsing still goes on
        // with the rest.
        EXPECT_EQ(line.rfind("  ", 0), 0u) << line;
        const std::string field = line.substr(2);
        // The name is the text before the first colon; a line with no colon uses all of it as the
        // name.
        if (!isEarlierLine(field.substr(0, field.find(':')))) {
            lines.push_back(field);
        }
    }
    return lines;
}

class CliSummaryTest : public testing::TestWithParam<SummaryCase> {};

TEST_P(CliSummaryTest, PrintsTheBlobsSummary)
{
    // Runs the tool in this process through CliRun, on the blob's full path under the data folder.
    const CliRun run = CliRun::run({L"info", (dataDir() / GetParam().blob).wstring()});
    EXPECT_EQ(run.exitCode, ExitCode::success);
    // The output is shown on failure, so a wrong row can be rewritten from it.
    EXPECT_EQ(summaryLines(run.out), GetParam().summary) << run.out;
}

// Test names may hold only letters, digits and underscores: "edid-1ext-valid.bin" becomes
// "edid_1ext_valid_bin".
std::string blobCaseName(const testing::TestParamInfo<SummaryCase>& info)
{
    std::string name = info.param.blob;
    for (char& c : name) {
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Blobs, CliSummaryTest, testing::ValuesIn(summaryCases()), blobCaseName);

// Every blob has its row, so that a new one gets its summary written too.
TEST(CliSummaryTest, EveryBlobHasItsRow)
{
    // A set, so a blob listed twice still counts once.
    std::set<std::string> rows;
    for (const SummaryCase& row : summaryCases()) {
        rows.insert(row.blob);
    }
    for (const auto& entry : std::filesystem::directory_iterator(dataDir())) {
        const std::string name = entry.path().filename().string();
        // Only regular files are checked; subfolders and the folder's README and generator script
        // are skipped.
        if (entry.is_regular_file() && name != "README.md" && name != "make-blobs.py") {
            EXPECT_EQ(rows.count(name), 1u) << name;
        }
    }
}

std::string json(const std::string& blob)
{
    // Runs info with --json on the blob; EXPECT keeps the test going so the output is still
    // returned and searched.
    const CliRun run = CliRun::run({L"info", L"--json", (dataDir() / blob).wstring()});
    EXPECT_EQ(run.exitCode, ExitCode::success);
    return run.out;
}

TEST(CliSummaryJsonTest, EdidWithCtaBlockGivesEveryGroup)
{
    // The expected text ends in a newline, so the extensions group must close the output; the
    // failure message runs the tool a second time to show it.
    EXPECT_NE(json("edid-1ext-valid.bin")
                  .find(R"("checksums":true,)"
                        R"("identification":{"manufacturer":"OSK","productCode":4660,"serialNumber":1,)"
                        R"("serialText":"OSK0001","monitorName":"OSKAL TEST"},)"
                        R"("manufacture":{"week":1,"year":2020},)"
                        R"("edidVersion":{"version":1,"revision":4},)"
                        R"("input":{"digital":true,"bitsPerColor":8,"interface":"DisplayPort"},)"
                        R"("screen":{"widthCm":60,"heightCm":34},)"
                        R"("preferredTiming":{"width":1920,"height":1080,"refreshHz":60.00,"pixelClockMHz":148.50,)"
                        R"("interlaced":false},)"
                        R"("rangeLimits":{"minVerticalHz":56,"maxVerticalHz":76,"minHorizontalKHz":30,)"
                        R"("maxHorizontalKHz":83,"maxPixelClockMHz":170.00},)"
                        R"("extensions":{"count":1,"blocks":[{"index":1,"tag":2,"name":"CTA-861","revision":3,)"
                        R"("dataBlocks":[{"tag":2},{"tag":1}]}]}})"
                        "\n"),
              std::string::npos)
        << json("edid-1ext-valid.bin");
}

// A field the block does not carry is left out, and so is a group left
// with nothing.
TEST(CliSummaryJsonTest, FieldsNotCarriedAreLeftOut)
{
    const std::string noName = json("edid-no-name.bin");
    // Without a name the identification group ends at serialText, with no trailing member.
    EXPECT_EQ(noName.find("monitorName"), std::string::npos) << noName;
    EXPECT_NE(noName.find(R"("serialText":"OSK0001"})"), std::string::npos) << noName;
    const std::string partial = json("edid-1ext-partial.bin");
    // The block cut short leaves extensions with only its count, no blocks array.
    EXPECT_NE(partial.find(R"("extensions":{"count":1}})"), std::string::npos) << partial;
    const std::string empty = json("displayid-empty-section.bin");
    // A section with no data blocks gives no dataBlockTags member; its size 0 is still printed.
    EXPECT_NE(empty.find(R"("displayId":{"version":1,"revision":2,"productType":3,)"
                         R"("productTypeName":"standalone display","sectionSize":0}})"),
              std::string::npos)
        << empty;
}

TEST(CliSummaryJsonTest, DisplayIdGivesItsSection)
{
    const std::string out = json("displayid-v20-product-block.bin");
    // Tags 33 and 32 are the decimal values of the text summary's 0x21 and 0x20, kept in the same
    // order.
    EXPECT_NE(out.find(R"("checksums":true,"displayId":{"version":2,"revision":0,"productType":3,)"
                       R"("productTypeName":"television","sectionSize":35,"dataBlockTags":[33,32]}})"),
              std::string::npos)
        << out;
}

TEST(CliSummaryJsonTest, OtherDataGetNoSummary)
{
    const std::string out = json("data-300-bytes.bin");
    // Data that is neither EDID nor DisplayID ends the object right after a null checksums value,
    // with no group following it.
    EXPECT_NE(out.find(R"("checksums":null})"), std::string::npos) << out;
}

} // namespace
