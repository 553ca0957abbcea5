// info's summary against edid-decode, the reference decoder users and driver
// developers trust: on the EDID blobs of tests/data, on the DisplayID blobs
// carried in an EDID extension block (edid-decode reads DisplayID only
// there), and on EDIDs made to vary each field, every field that both print
// must agree. Natively only: it runs the installed edid-decode.

#include "CliRun.h"
#include "EdidDecodeRun.h"
#include "EdidDecodeText.h"
#include "GeneratedEdids.h"
#include "SummaryFields.h"

#include "core/DataTestSupport.h"
#include "data/block/DisplayData.h"
#include "data/block/TransferFault.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>

using namespace DataTestSupport;

namespace {

struct DiffCase {
    std::string name;
    Bytes bytes;
};

// A failed case is named rather than dumped.
void PrintTo(const DiffCase& diffCase, std::ostream* stream)
{
    *stream << diffCase.name;
}

// Blobs edid-decode turns away: a block cut short of 128 bytes, and a base
// block without its header.
const std::set<std::string> refusedBlobs = {"edid-1ext-partial.bin", "edid-damaged-header.bin"};

// The most a DisplayID section may take inside an extension block, between
// its tag and its checksum.
constexpr std::int32_t sectionRoomInExtension = 126;

std::string caseName(const std::string& prefix, std::string file)
{
    std::replace_if(
        file.begin(), file.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return prefix + file;
}

std::vector<DiffCase> diffCases()
{
    std::vector<DiffCase> cases;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir())) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        DisplayData data;
        if (!data.loadFile(file.wstring())) {
            continue;
        }
        const std::string name = file.filename().string();
        // A transfer fault holds no EDID to decode: info names the fault and
        // edid-decode reads garbage fields from it.
        if (TransferFault::find(data)) {
            continue;
        }
        if (data.isEdid()) {
            cases.push_back({caseName("Blob_", name), data.bytes});
        } else if (data.isDisplayId() && data.size() <= sectionRoomInExtension) {
            cases.push_back({caseName("DisplayIdBlob_", name), GeneratedEdid::withDisplayIdExtension(data.bytes)});
        }
    }
    for (const GeneratedEdid& edid : GeneratedEdid::all()) {
        cases.push_back({"Generated_" + edid.name, edid.bytes});
    }
    return cases;
}

bool isRefused(const std::string& name)
{
    return std::any_of(refusedBlobs.begin(), refusedBlobs.end(),
                       [&name](const std::string& file) { return name == caseName("Blob_", file); });
}

// The block number and the field of "extension block N FIELD".
std::optional<std::pair<int, std::string>> extensionField(const std::string& name)
{
    const std::string start = "extension block ";
    const std::size_t space = name.find(' ', start.size());
    if (name.rfind(start, 0) != 0 || space == std::string::npos) {
        return std::nullopt;
    }
    const std::string number = name.substr(start.size(), space - start.size());
    if (number.empty() || !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return std::make_pair(std::stoi(number), name.substr(space + 1));
}

bool isSummaryField(const std::string& name)
{
    static const std::set<std::string> baseFields = {
        "manufacturer",     "product code",  "serial number",   "serial number text",
        "made in",          "model year",    "EDID version",    "input",
        "bits per color",   "interface",     "screen size",     "aspect ratio",
        "preferred timing", "refresh rate",  "pixel clock",     "interlaced",
        "monitor name",     "vertical rate", "horizontal rate", "max pixel clock",
        "extension blocks",
    };
    static const std::set<std::string> blockFields = {
        "tag", "CTA-861 revision", "data blocks", "DisplayID version", "product type", "section size",
    };
    const auto field = extensionField(name);
    return baseFields.count(name) != 0 || (field && blockFields.count(field->second) != 0);
}

// The size of a DisplayID section, which edid-decode does not print.
bool isUncompared(const std::string& name)
{
    const auto field = extensionField(name);
    return field && field->second == "section size";
}

// The summary lines of info's text; a tag or product type is compared by
// its number, the name beside it being ours.
SummaryFields infoFields(const std::string& text)
{
    SummaryFields fields;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t colon = line.find(": ");
        if (line.rfind("  ", 0) != 0 || line[2] == ' ' || colon == std::string::npos) {
            continue;
        }
        const std::string name = line.substr(2, colon - 2);
        if (!isSummaryField(name) || isUncompared(name)) {
            continue;
        }
        std::string value = line.substr(colon + 2);
        const auto field = extensionField(name);
        if (field && (field->second == "tag" || field->second == "product type")) {
            value = value.substr(0, value.find(' '));
        }
        fields[name].push_back(value);
    }
    return fields;
}

// edid-decode goes on past the extension blocks the base block declares,
// as far as the bytes go; info stops there.
void dropUndeclaredBlocks(SummaryFields& fields, int declared)
{
    for (auto field = fields.begin(); field != fields.end();) {
        const auto block = extensionField(field->first);
        field = block && block->first > declared ? fields.erase(field) : std::next(field);
    }
}

std::string listed(const std::vector<std::string>& values)
{
    std::string text;
    for (const std::string& value : values) {
        text += (text.empty() ? "" : " | ") + value;
    }
    return values.empty() ? "(not printed)" : text;
}

struct Totals {
    int blobs = 0;
    int fields = 0;
    int refused = 0;
};

Totals totals;

class TotalsReport : public testing::Environment {
public:
    void TearDown() override
    {
        std::cout << "edid-decode comparison: " << totals.fields << " fields compared over " << totals.blobs
                  << " blobs; " << totals.refused << " blobs refused by edid-decode\n";
    }
};

const testing::Environment* const totalsReport = testing::AddGlobalTestEnvironment(new TotalsReport);

class EdidDecodeDiffTest : public testing::TestWithParam<DiffCase> {
protected:
    ScratchFolder folder;
};

TEST_P(EdidDecodeDiffTest, SummaryAgreesWithEdidDecode)
{
    const auto file = (folder / L"edid.bin");
    writeBytes(file, GetParam().bytes);
    const EdidDecodeRun reference = EdidDecodeRun::run(file);
    ASSERT_NE(reference.exitCode, -1) << EdidDecodeRun::program << " could not be run; scripts/setup.sh installs it";
    if (isRefused(GetParam().name)) {
        EXPECT_NE(reference.exitCode, 0) << "edid-decode now reads this blob:\n" << reference.output;
        ++totals.refused;
        return;
    }
    ASSERT_EQ(reference.exitCode, 0) << reference.output;

    const CliRun info = CliRun::run({L"info", file.wstring()});
    ASSERT_EQ(info.exitCode, ExitCode::success) << info.err;
    const SummaryFields ours = infoFields(info.out);
    SummaryFields theirs = EdidDecodeText::parse(reference.output);
    ASSERT_EQ(ours.count("extension blocks"), 1u) << info.out;
    dropUndeclaredBlocks(theirs, std::stoi(ours.at("extension blocks").front()));

    std::set<std::string> names;
    for (const SummaryFields* fields : {&ours, static_cast<const SummaryFields*>(&theirs)}) {
        for (const auto& field : *fields) {
            names.insert(field.first);
        }
    }
    int compared = 0;
    for (const std::string& name : names) {
        const auto ourValues = ours.count(name) != 0 ? ours.at(name) : std::vector<std::string>();
        const auto theirValues = theirs.count(name) != 0 ? theirs.at(name) : std::vector<std::string>();
        const std::string context = name + ": info says " + listed(ourValues) + ", edid-decode says "
            + listed(theirValues) + "\n--- info:\n" + info.out + "--- edid-decode:\n" + reference.output;
        // edid-decode names every descriptor of a text's tag; info gives the
        // first that is a display descriptor.
        if ((name == "monitor name" || name == "serial number text") && ourValues.size() == 1) {
            EXPECT_NE(std::find(theirValues.begin(), theirValues.end(), ourValues.front()), theirValues.end())
                << context;
        } else {
            EXPECT_EQ(ourValues, theirValues) << context;
        }
        compared += !ourValues.empty() && !theirValues.empty() ? 1 : 0;
    }
    ++totals.blobs;
    totals.fields += compared;
}

INSTANTIATE_TEST_SUITE_P(Blobs, EdidDecodeDiffTest, testing::ValuesIn(diffCases()), CaseName());

} // namespace
