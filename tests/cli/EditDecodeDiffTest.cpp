// edit checked by the installed edid-decode and cvt. Every edit on every
// EDID of tests/data and every generated one must show its new value in
// edid-decode's decoding and add no warning or failure that edid-decode's
// conformity check did not give on the input; the CVT timings must be
// cvt's, figure for figure.

#include "CliRun.h"
#include "EdidDecodeRun.h"
#include "GeneratedEdids.h"

#include "core/DataTestSupport.h"
#include "data/block/DisplayData.h"
#include "data/edid/CvtTiming.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace DataTestSupport;

namespace {

struct EditCase {
    std::string name;
    std::vector<std::wstring> edits;
    // Whether edid-decode's decoding of the result (after) shows the edit,
    // given its decoding of the input (before).
    std::function<bool(const std::string& before, const std::string& after)> shows;
    // New conformity messages the edit is known to bring, figures as #.
    std::set<std::string> expectedMessages = {};
};

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

std::function<bool(const std::string&, const std::string&)> showsText(const std::string& text)
{
    return [text](const std::string&, const std::string& after) { return contains(after, text); };
}

std::vector<EditCase> editCases()
{
    return {
        {"Serial", {L"--serial", L"305419896"}, showsText("Serial Number: 305419896")},
        {"Name", {L"--name", L"Office left"}, showsText("Display Product Name: 'Office left'")},
        {"SerialText", {L"--serial-text", L"SN-0042"}, showsText("Display Product Serial Number: 'SN-0042'")},
        {"ProductId", {L"--product-id", L"QLN2701"}, showsText("Manufacturer: QLN\n    Model: 9985")},
        // Wide enough for every timing of the inputs, which narrower limits
        // would rightly make out of range.
        {"Range", {L"--range", L"1-240:1-250:900"}, showsText("1-240 Hz V, 1-250 kHz H, max dotclock 900 MHz")},
        {"RangeWithOffsets", {L"--range", L"1-360:1-300:1000"}, showsText("1-360 Hz V, 1-300 kHz H")},
        {"RgbOnly",
         {L"--rgb-only"},
         [](const std::string&, const std::string& after) {
             return !contains(after, "YCrCb") && !contains(after, "Supports YCbCr") && !contains(after, "YCbCr 4:2:0");
         }},
        {"DropAll",
         {L"--drop-extension", L"all"},
         [](const std::string&, const std::string& after) { return !contains(after, "Block 1,"); }},
        {"DropFirst",
         {L"--drop-extension", L"1"},
         [](const std::string& before, const std::string& after) {
             for (int blocks = 1; blocks < 4; ++blocks) {
                 if (contains(before, "Extension blocks: " + std::to_string(blocks) + "\n")) {
                     return blocks == 1 ? !contains(after, "Extension blocks:")
                                        : contains(after, "Extension blocks: " + std::to_string(blocks - 1) + "\n");
                 }
             }
             return false;
         }},
        {"AddMode", {L"--add-mode", L"2560x1440@60"}, showsText("2560x1440   59.950550 Hz")},
        {"AddModeCvt", {L"--add-mode", L"1600x1200@75:cvt"}, showsText("1600x1200   74.")},
        {"AddModeRb2", {L"--add-mode", L"3840x2160@120:rb2"}, showsText("3840x2160  119.99")},
        {"AddAndPrefer",
         {L"--add-mode", L"1280x1024@60", L"--preferred", L"1280x1024@60"},
         showsText("DTD 1:  1280x1024"),
         // A CTA-861 block whose video formats name the old preferred mode
         // keeps naming it: edid-decode asks whether that is intended.
         {"  Video Data Block: VIC # is the preferred timing, overriding the first detailed timings# Is this "
          "intended?"}},
        {"AddAndRemove",
         {L"--add-mode", L"2560x1080@60", L"--remove-mode", L"2560x1080@60"},
         [](const std::string&, const std::string& after) { return !contains(after, "2560x1080"); }},
    };
}

// The messages of edid-decode's warnings and failures, without the names of
// the blocks they are about, which a removed block renumbers, and with
// every figure as #: an edit may change the figures of a problem the input
// already had, such as the range of its timings out of the limits.
std::string withoutFigures(const std::string& line)
{
    std::string result;
    for (const char c : line) {
        const bool figure = (c >= '0' && c <= '9') || c == '.';
        if (!figure || result.empty() || result.back() != '#') {
            result.push_back(figure ? '#' : c);
        }
    }
    return result;
}

std::set<std::string> conformityMessages(const std::string& output)
{
    std::set<std::string> messages;
    std::istringstream lines(output);
    bool inList = false;
    for (std::string line; std::getline(lines, line);) {
        if (line == "Warnings:" || line == "Failures:") {
            inList = true;
        } else if (inList && line.rfind("  ", 0) == 0) {
            messages.insert(withoutFigures(line));
        }
    }
    return messages;
}

struct Input {
    std::string name;
    Bytes bytes;
};

// The EDIDs of tests/data that edid-decode reads, and the generated ones.
std::vector<Input> inputs()
{
    std::vector<Input> result;
    for (const char* name :
         {"edid-no-ext-valid.bin", "edid-1ext-valid.bin", "edid-name-13-chars.bin", "edid-no-name.bin",
          "edid-name-fe-only.bin", "edid-manufacturer-zero.bin", "edid-range-offsets-360hz.bin"}) {
        result.push_back({name, blob(name)});
    }
    for (const GeneratedEdid& edid : GeneratedEdid::all()) {
        result.push_back({edid.name, edid.bytes});
    }
    return result;
}

TEST(EditDecodeDiffTest, EveryEditShowsAndAddsNoConformityProblem)
{
    ScratchFolder folder;
    int applied = 0;
    int refused = 0;
    for (const Input& input : inputs()) {
        const auto in = folder / (input.name + ".bin");
        writeBytes(in, input.bytes);
        const EdidDecodeRun inputCheck = EdidDecodeRun::check(in);
        ASSERT_NE(inputCheck.exitCode, -1) << "edid-decode did not run";
        const std::set<std::string> inputMessages = conformityMessages(inputCheck.output);
        for (const EditCase& c : editCases()) {
            SCOPED_TRACE(input.name + " " + c.name);
            const auto out = folder / (input.name + "-" + c.name + ".bin");
            std::vector<std::wstring> words = {L"edit", in.wstring(), L"-o", out.wstring()};
            words.insert(words.end(), c.edits.begin(), c.edits.end());
            const CliRun run = CliRun::run(words);
            if (run.exitCode != ExitCode::success) {
                EXPECT_EQ(run.exitCode, ExitCode::failure);
                EXPECT_FALSE(std::filesystem::exists(out));
                ++refused;
                continue;
            }
            ++applied;
            const EdidDecodeRun result = EdidDecodeRun::check(out);
            EXPECT_TRUE(c.shows(inputCheck.output, result.output)) << run.out << result.output;
            for (const std::string& message : conformityMessages(result.output)) {
                EXPECT_TRUE(inputMessages.count(message) || c.expectedMessages.count(message))
                    << "new: " << message << "\n"
                    << run.out;
            }
            EXPECT_TRUE(DisplayData(readBytes(out)).edidChecksumValid());
        }
    }
    std::cout << "edit against edid-decode: " << applied << " edits applied and checked, " << refused << " refused\n";
    // No room is the usual refusal: most inputs fill their base block.
    EXPECT_GT(applied, refused);
}

struct CvtMode {
    int width;
    int height;
    int refresh;
    bool reduced;
};

// cvt's modeline: clock in MHz, then the horizontal and vertical figures.
struct Modeline {
    double clockMHz = 0;
    int h[4] = {};
    int v[4] = {};
};

Modeline cvtModeline(const CvtMode& mode)
{
    std::vector<std::string> arguments;
    if (mode.reduced) {
        arguments.push_back("-r");
    }
    arguments.insert(arguments.end(),
                     {std::to_string(mode.width), std::to_string(mode.height), std::to_string(mode.refresh)});
    const EdidDecodeRun run = EdidDecodeRun::runProgram("/usr/bin/cvt", arguments);
    Modeline line;
    const std::size_t at = run.output.find("Modeline");
    if (at == std::string::npos) {
        ADD_FAILURE() << "cvt gave no modeline: " << run.output;
        return line;
    }
    std::istringstream words(run.output.substr(run.output.find('"', run.output.find('"', at) + 1) + 1));
    words >> line.clockMHz >> line.h[0] >> line.h[1] >> line.h[2] >> line.h[3] >> line.v[0] >> line.v[1] >> line.v[2]
        >> line.v[3];
    return line;
}

// cvt departs from the published formulas in two ways, each checked here
// as such: its horizontal sync starts on the next cell boundary even when
// it already is on one, which makes the sync a cell narrower and the front
// porch a cell wider; and for reduced blanking it takes the clock from the
// estimated line period rather than from the totals, which may give one
// or two 250 kHz steps less (VESA's own 3840x2160 reduced blanking mode is the
// formulas' 533.25 MHz, where cvt gives 533.00).
TEST(EditDecodeDiffTest, CvtTimingsAreThoseOfTheInstalledCvt)
{
    const std::vector<CvtMode> modes = {
        {640, 480, 60, false},   {800, 600, 75, false},   {1024, 768, 85, false},  {1280, 720, 50, false},
        {1280, 1024, 60, false}, {1600, 1200, 60, false}, {1920, 1080, 60, false}, {1920, 1200, 50, false},
        {2560, 1440, 75, false}, {3840, 2160, 30, false}, {1024, 768, 60, true},   {1280, 800, 60, true},
        {1920, 1080, 60, true},  {1920, 1200, 120, true}, {2560, 1440, 60, true},  {2560, 1600, 120, true},
        {3440, 1440, 60, true},  {3840, 2160, 60, true},  {5120, 2880, 60, true},  {1680, 1050, 240, true},
    };
    int identical = 0;
    int syncOnBoundary = 0;
    int clockFromPeriod = 0;
    for (const CvtMode& mode : modes) {
        SCOPED_TRACE(std::to_string(mode.width) + "x" + std::to_string(mode.height) + "@" + std::to_string(mode.refresh)
                     + (mode.reduced ? " reduced" : ""));
        const Modeline line = cvtModeline(mode);
        const DetailedTiming t =
            CvtTiming::compute(mode.width, mode.height, mode.refresh,
                               mode.reduced ? CvtTiming::Blanking::reduced : CvtTiming::Blanking::normal);
        const auto cvtClock = static_cast<std::int32_t>(line.clockMHz * 1000 + 0.5);
        const int cvtFrontPorch = line.h[1] - line.h[0];
        const int cvtSync = line.h[2] - line.h[1];
        EXPECT_EQ(t.horizontalActive, line.h[0]);
        EXPECT_EQ(t.horizontalBlank, line.h[3] - line.h[0]);
        EXPECT_EQ(t.verticalActive, line.v[0]);
        EXPECT_EQ(t.verticalFrontPorch, line.v[1] - line.v[0]);
        EXPECT_EQ(t.verticalSync, line.v[2] - line.v[1]);
        EXPECT_EQ(t.verticalBlank, line.v[3] - line.v[0]);
        const bool sameSync = t.horizontalSync == cvtSync && t.horizontalFrontPorch == cvtFrontPorch;
        const bool cellLater = !mode.reduced && t.horizontalSync == cvtSync + 8
            && t.horizontalFrontPorch + 8 == cvtFrontPorch && (line.h[2] - (line.h[3] * 8 / 100)) % 8 == 0;
        EXPECT_TRUE(sameSync || cellLater) << "sync " << t.horizontalSync << " front porch " << t.horizontalFrontPorch;
        const bool stepLess = mode.reduced && (t.pixelClockKHz == cvtClock + 250 || t.pixelClockKHz == cvtClock + 500);
        EXPECT_TRUE(t.pixelClockKHz == cvtClock || stepLess) << t.pixelClockKHz << " kHz";
        identical += sameSync && t.pixelClockKHz == cvtClock ? 1 : 0;
        syncOnBoundary += cellLater ? 1 : 0;
        clockFromPeriod += stepLess ? 1 : 0;
    }
    std::cout << "CVT against cvt: " << modes.size() << " modes, " << identical << " identical, " << syncOnBoundary
              << " with cvt's sync a cell later, " << clockFromPeriod << " with cvt's clock lower\n";
}

// edid-decode --cvt's figures for a mode: clock in kHz, then per direction
// front porch, sync and back porch.
struct DecodedCvt {
    std::int32_t clockKHz = 0;
    int h[3] = {};
    int v[3] = {};
};

DecodedCvt edidDecodeCvt(int width, int height, int refresh, int reducedBlanking)
{
    const std::string format = "w=" + std::to_string(width) + ",h=" + std::to_string(height)
        + ",fps=" + std::to_string(refresh) + ",rb=" + std::to_string(reducedBlanking);
    const EdidDecodeRun run = EdidDecodeRun::runProgram(EdidDecodeRun::program, {"--cvt", format});
    DecodedCvt cvt;
    const std::size_t mhz = run.output.find(" MHz");
    const std::size_t front = run.output.find("Hfront");
    if (mhz == std::string::npos || front == std::string::npos) {
        ADD_FAILURE() << "edid-decode gave no CVT timing: " << run.output;
        return cvt;
    }
    const std::size_t clockStart = run.output.rfind(' ', run.output.find_last_not_of(' ', mhz - 1)) + 1;
    cvt.clockKHz = static_cast<std::int32_t>(std::stod(run.output.substr(clockStart, mhz - clockStart)) * 1000 + 0.5);
    std::istringstream words(run.output.substr(front));
    std::string word;
    words >> word >> cvt.h[0] >> word >> cvt.h[1] >> word >> cvt.h[2] >> word >> word >> word >> cvt.v[0] >> word
        >> cvt.v[1] >> word >> cvt.v[2];
    return cvt;
}

// Every formula against edid-decode, which keeps the width asked for where
// it is off the 8-pixel cell (1366, 1004, 1001) and takes the blanking and
// the clock from the width rounded down to the cell. cvt instead widens
// such a mode to the next cell (1366x768 becomes 1368x768), another mode:
// there the code follows edid-decode.
TEST(EditDecodeDiffTest, CvtTimingsAreThoseOfEdidDecode)
{
    struct Mode {
        int width;
        int height;
        int refresh;
    };
    const std::vector<Mode> modes = {
        {640, 480, 60},   {800, 600, 75},   {1024, 768, 85},   {1280, 720, 50},  {1280, 1024, 60},  {1366, 768, 60},
        {1600, 1200, 60}, {1920, 1080, 60}, {1920, 1200, 120}, {2560, 1440, 75}, {3440, 1440, 60},  {3840, 2160, 30},
        {3840, 2160, 60}, {1004, 768, 60},  {1001, 768, 60},   {1004, 753, 60},  {1680, 1050, 240}, {5120, 2880, 60},
    };
    const CvtTiming::Blanking blankings[] = {CvtTiming::Blanking::normal, CvtTiming::Blanking::reduced,
                                             CvtTiming::Blanking::reducedV2};
    for (const Mode& mode : modes) {
        for (int rb = 0; rb < 3; ++rb) {
            SCOPED_TRACE(std::to_string(mode.width) + "x" + std::to_string(mode.height) + "@"
                         + std::to_string(mode.refresh) + " rb=" + std::to_string(rb));
            const DecodedCvt expected = edidDecodeCvt(mode.width, mode.height, mode.refresh, rb);
            const DetailedTiming t = CvtTiming::compute(mode.width, mode.height, mode.refresh, blankings[rb]);
            EXPECT_EQ(t.horizontalActive, mode.width);
            EXPECT_EQ(t.pixelClockKHz, expected.clockKHz);
            EXPECT_EQ(t.horizontalFrontPorch, expected.h[0]);
            EXPECT_EQ(t.horizontalSync, expected.h[1]);
            EXPECT_EQ(t.horizontalBlank, expected.h[0] + expected.h[1] + expected.h[2]);
            EXPECT_EQ(t.verticalFrontPorch, expected.v[0]);
            EXPECT_EQ(t.verticalSync, expected.v[1]);
            EXPECT_EQ(t.verticalBlank, expected.v[0] + expected.v[1] + expected.v[2]);
        }
    }
}

} // namespace
