/*
 * Turns scenario text into a Scenario one line at a time: parse strips comments and splits words,
 * and parseLine either switches section on adl, nvapi or kernel or passes the words to that
 * section's parser. Each section parser offers a line first to the innermost open block and only
 * then to the section's own keywords, so the three open flags decide where an attribute line
 * lands. New blocks are appended, and the back of each vector is the open block. Every error
 * throws std::runtime_error, which parse rethrows with the line number.
 */
#include "simulators/common/ScenarioParser.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <sstream>
#include <stdexcept>

namespace {

// The names a missing or fail line may give in the adl section; they are the names that
// AdlExports.cpp exports.
constexpr std::string_view adlEntryPoints[] = {
    "ADL_Main_Control_Create",        "ADL_Main_Control_Destroy",    "ADL_Adapter_NumberOfAdapters_Get",
    "ADL_Adapter_AdapterInfo_Get",    "ADL_Display_DisplayInfo_Get", "ADL_Display_EdidData_Get",
    "ADL_Display_DDCBlockAccess_Get",
};

// In the nvapi section missing accepts only this export, while fail takes the entry points below.
constexpr std::string_view nvapiExports[] = {"nvapi_QueryInterface"};

constexpr std::string_view nvapiEntryPoints[] = {
    "NvAPI_Initialize",  "NvAPI_Unload",  "NvAPI_EnumPhysicalGPUs", "NvAPI_GPU_GetConnectedOutputs",
    "NvAPI_GPU_GetEDID", "NvAPI_I2CRead", "NvAPI_I2CWrite",
};

// The size of an adapter's path array; a parsed path keeps at most 255 characters so that a NUL
// stays after it.
constexpr std::size_t pathLength = 256;

// What I2C_RDWR may answer with where a driver does not take it.
constexpr std::string_view rdwrRefusals[] = {"EINVAL", "EOPNOTSUPP"};

// The kernel numbers I2C adapters and DRM cards from 0.
constexpr long long kernelNumberLimit = 0xFFFF;

[[noreturn]] void fail(const std::string& message)
{
    throw std::runtime_error(message);
}

// Decimal with an optional sign, or hexadecimal after 0x.
long long number(const std::string& word)
{
    // A bare "0x" is under three characters, so it is tried as decimal and refused. from_chars
    // takes a minus only in decimal and never a plus, so "-5" parses while "+5" and "0x-5" fail,
    // as does a value beyond long long.
    const bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
    const char* first = word.data() + (hex ? 2 : 0);
    const char* last = word.data() + word.size();
    long long value = 0;
    const auto [end, error] = std::from_chars(first, last, value, hex ? 16 : 10);
    if (error != std::errc() || end != last) {
        fail("'" + word + "' is not a number");
    }
    return value;
}

int intIn(const std::string& word, long long low, long long high)
{
    const long long value = number(word);
    // Every bound passed here lies within int except the 0xFFFFFFFF ones; there a large value
    // wraps on the cast (0x80000000 becomes INT_MIN) and the caller's cast back to std::uint32_t
    // restores it.
    if (value < low || value > high) {
        fail("'" + word + "' is out of range");
    }
    return static_cast<int>(value);
}

int status(const std::string& word)
{
    const int value = intIn(word, -0x7FFFFFFFLL - 1, 0x7FFFFFFF);
    // 0 would be adlOk, a success, so a status meant to inject a failure may not be 0.
    if (value == 0) {
        fail("a failure status is never 0");
    }
    return value;
}

void expectCount(const std::vector<std::string>& words, std::size_t low, std::size_t high)
{
    // words is never empty here, as parse skips empty lines; "fail X" has 1 argument and, against
    // fail's 2 to 2, gives "'fail' takes 2 arguments".
    const std::size_t arguments = words.size() - 1;
    if (arguments < low || arguments > high) {
        fail("'" + words[0] + "' takes " + std::to_string(low) + (low == high ? "" : " to " + std::to_string(high))
             + " arguments");
    }
}

template <std::size_t count>
void expectName(const std::string& name, const std::string_view (&names)[count])
{
    if (std::ranges::find(names, name) == std::end(names)) {
        fail("'" + name + "' is not an entry point of this library");
    }
}

// "<name> <n>" or "<name> <n> after <k>": n faults, where given after k
// transfers that go through.
void faultCount(const std::vector<std::string>& words, int& count, int& before)
{
    expectCount(words, 1, 3);
    // Accepted are two words, or four with after in third place: "fail-writes 3 after 10" sets 3
    // faults after 10 good transfers. Without after, before keeps its prior value.
    if (words.size() == 3 || (words.size() == 4 && words[2] != "after")) {
        fail("'" + words[0] + "' takes <n> or <n> after <k>");
    }
    count = intIn(words[1], 0, 0x7FFFFFFF);
    if (words.size() == 4) {
        before = intIn(words[3], 0, 0x7FFFFFFF);
    }
}

std::vector<std::uint8_t> hexBytes(const std::vector<std::string>& words, std::size_t first)
{
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = first; i < words.size(); ++i) {
        const std::string& word = words[i];
        // A word may hold several bytes, so "A0FF" gives two; an odd digit count or a non-hex
        // digit fails.
        if (word.size() % 2 != 0) {
            fail("'" + word + "' is not a whole number of hex bytes");
        }
        for (std::size_t at = 0; at < word.size(); at += 2) {
            std::uint8_t byte = 0;
            const auto [end, error] = std::from_chars(word.data() + at, word.data() + at + 2, byte, 16);
            if (error != std::errc() || end != word.data() + at + 2) {
                fail("'" + word + "' is not hex bytes");
            }
            bytes.push_back(byte);
        }
    }
    return bytes;
}

std::vector<std::string> splitWords(std::string_view line)
{
    // Everything from the first '#' on is dropped, so no word can contain '#'.
    line = line.substr(0, line.find('#'));
    std::istringstream stream{std::string(line)};
    std::vector<std::string> words;
    for (std::string word; stream >> word;) {
        words.push_back(word);
    }
    return words;
}

}

Scenario ScenarioParser::parse(std::string_view text)
{
    ScenarioParser parser;
    int lineNumber = 0;
    while (!text.empty()) {
        // A last line without a newline runs to the text's end; the prefix removal then empties
        // the text and ends the loop.
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        // Blank and comment lines are counted too, so a message names the line as it stands in the
        // text.
        ++lineNumber;
        const Words words = splitWords(line);
        if (words.empty()) {
            continue;
        }
        try {
            parser.parseLine(words);
        } catch (const std::runtime_error& error) {
            // The line number is added only here; the nested fail calls throw just the bare
            // message.
            fail("scenario line " + std::to_string(lineNumber) + ": " + error.what());
        }
    }
    return std::move(parser.scenario);
}

void ScenarioParser::parseLine(const Words& words)
{
    if (words[0] == "adl" || words[0] == "nvapi" || words[0] == "kernel") {
        expectCount(words, 0, 0);
        section = words[0] == "adl" ? Section::adl : words[0] == "nvapi" ? Section::nvapi : Section::kernel;
        // Closing every block stops a following line from attaching to an adapter, GPU, display or
        // card of the previous section.
        adapterOpen = false;
        displayOpen = false;
        cardOpen = false;
        return;
    }
    // Lines before any section header, or in any other section, count as unknown.
    const bool known = section == Section::adl ? parseAdlLine(words)
        : section == Section::nvapi            ? parseNvapiLine(words)
        : section == Section::kernel           ? parseKernelLine(words)
                                               : false;
    if (!known) {
        fail("'" + words[0] + "' is not known here");
    }
}

bool ScenarioParser::parseLibraryLine(const Words& words, Scenario::Library& library)
{
    const bool adl = section == Section::adl;
    if (words[0] == "missing") {
        expectCount(words, 1, 1);
        if (adl) {
            expectName(words[1], adlEntryPoints);
        } else {
            expectName(words[1], nvapiExports);
        }
        // Repeated names collapse in the set; a second fail line for the same entry point replaces
        // the first status.
        library.missingExports.insert(words[1]);
        return true;
    }
    if (words[0] == "fail") {
        expectCount(words, 2, 2);
        if (adl) {
            expectName(words[1], adlEntryPoints);
        } else {
            expectName(words[1], nvapiEntryPoints);
        }
        library.failures[words[1]] = status(words[2]);
        return true;
    }
    return false;
}

bool ScenarioParser::parseAdlLine(const Words& words)
{
    Scenario::Adl& adl = scenario.adl;
    // A display gets the first chance, then the adapter, then the section: "display 2" under a
    // display falls through to the adapter and opens a new one, and "fail" or "adapter" reaches
    // the section level from anywhere.
    if (displayOpen && parseDisplayLine(words, currentDisplay())) {
        return true;
    }
    if (adapterOpen && parseAdapterLine(words, adl.adapters.back())) {
        return true;
    }
    if (words[0] == "adapter") {
        addAdapter(words);
        return true;
    }
    if (words[0] == "adapter-count") {
        expectCount(words, 1, 1);
        adl.adapterCount = intIn(words[1], -0x7FFFFFFFLL - 1, 0x7FFFFFFF);
        return true;
    }
    return parseLibraryLine(words, adl);
}

bool ScenarioParser::parseNvapiLine(const Words& words)
{
    Scenario::Nvapi& nvapi = scenario.nvapi;
    if (displayOpen && parseDisplayLine(words, currentDisplay())) {
        return true;
    }
    if (adapterOpen && parseGpuLine(words, nvapi.gpus.back())) {
        return true;
    }
    if (words[0] == "gpu") {
        expectCount(words, 0, 0);
        nvapi.gpus.emplace_back();
        // adapterOpen serves for GPUs too, routing the lines that follow to parseGpuLine.
        adapterOpen = true;
        displayOpen = false;
        return true;
    }
    if (words[0] == "missing-interface") {
        expectCount(words, 1, 1);
        nvapi.missingInterfaces.insert(static_cast<std::uint32_t>(intIn(words[1], 0, 0xFFFFFFFFLL)));
        return true;
    }
    return parseLibraryLine(words, nvapi);
}

bool ScenarioParser::parseAdapterLine(const Words& words, Scenario::Adapter& adapter)
{
    if (words[0] == "path-unterminated") {
        expectCount(words, 0, 0);
        // Repeats the path from the adapter line: "AB" fills the 256 bytes with ABAB…AB, and an
        // adapter given no path gets X repeated.
        std::string pattern(adapter.path.begin(), std::ranges::find(adapter.path, '\0'));
        if (pattern.empty()) {
            pattern = "X";
        }
        // The path repeated over all 256 bytes: no NUL anywhere.
        for (std::size_t i = 0; i < pathLength; ++i) {
            adapter.path[i] = pattern[i % pattern.size()];
        }
        return true;
    }
    if (words[0] == "display-list-fails") {
        expectCount(words, 1, 1);
        adapter.listFailure = status(words[1]);
        return true;
    }
    if (words[0] == "display-list-null") {
        expectCount(words, 1, 1);
        // At least 1, so the injected null array always comes with a count that claims displays.
        adapter.nullListCount = intIn(words[1], 1, 0x7FFFFFFF);
        return true;
    }
    if (words[0] == "display") {
        addDisplay(words);
        return true;
    }
    return false;
}

bool ScenarioParser::parseGpuLine(const Words& words, Scenario::Gpu& gpu)
{
    if (words[0] == "outputs-fail") {
        expectCount(words, 1, 1);
        gpu.outputsFailure = status(words[1]);
        return true;
    }
    if (words[0] == "outputs") {
        expectCount(words, 1, 1);
        gpu.outputs = static_cast<std::uint32_t>(intIn(words[1], 0, 0xFFFFFFFFLL));
        return true;
    }
    if (words[0] == "display") {
        addDisplay(words);
        return true;
    }
    return false;
}

bool ScenarioParser::parseDisplayLine(const Words& words, SimDisplay& display)
{
    if (words[0] == "eeprom") {
        if (words.size() < 2) {
            fail("'eeprom' takes an address and hex bytes");
        }
        // The device is named by its even write address; a false return from program is reported
        // as data running past 256 bytes.
        const int address = intIn(words[1], 0, 0xFE);
        if (address % 2 != 0) {
            fail("an EEPROM is named by its even write address");
        }
        if (!display.program(static_cast<std::uint8_t>(address), hexBytes(words, 2))) {
            fail("an EEPROM holds 256 bytes");
        }
        return true;
    }
    if (words[0] == "page-size") {
        expectCount(words, 1, 1);
        display.pageSize = intIn(words[1], 1, Eeprom::capacity);
        // A power of two from 1 to 256 divides 256, so every page Eeprom::write works in, from the
        // pointer rounded down to a page start, lies inside the EEPROM.
        if (!std::has_single_bit(static_cast<unsigned>(display.pageSize))) {
            fail("a page size is a power of two");
        }
        return true;
    }
    if (words[0] == "write-protect") {
        expectCount(words, 0, 0);
        display.writeProtected = true;
        return true;
    }
    if (words[0] == "fail-reads") {
        expectCount(words, 1, 1);
        display.failReads = intIn(words[1], 0, 0x7FFFFFFF);
        return true;
    }
    if (words[0] == "fail-writes") {
        faultCount(words, display.failWrites, display.writesBeforeFailing);
        return true;
    }
    if (words[0] == "garble-reads") {
        faultCount(words, display.garbleReads, display.readsBeforeGarbling);
        return true;
    }
    if (words[0] == "random-faults") {
        expectCount(words, 2, 2);
        display.faultPercent = intIn(words[1], 0, 100);
        // Seeds from 1 to 0x7FFFFFFE lie below minstd_rand's modulus, where 0 would be replaced by
        // 1, so each accepted seed starts its own sequence.
        display.faultDraws.seed(static_cast<std::minstd_rand::result_type>(intIn(words[2], 1, 0x7FFFFFFE)));
        return true;
    }
    // receive-length is taken only in the adl section and segment-pointer only in the kernel
    // section; elsewhere both fall through as unknown.
    if (words[0] == "receive-length" && section == Section::adl) {
        expectCount(words, 1, 1);
        display.receiveLength = intIn(words[1], 0, 0x7FFFFFFF);
        return true;
    }
    if (words[0] == "segment-pointer" && section == Section::kernel) {
        expectCount(words, 0, 0);
        if (!display.devices().empty()) {
            fail("'segment-pointer' comes before the EEPROM lines");
        }
        display.segmentPointer = true;
        return true;
    }
    return false;
}

bool ScenarioParser::parseKernelLine(const Words& words)
{
    Scenario::Kernel& kernel = scenario.kernel;
    // A kernel adapter's devices is itself the open display, so display lines apply to it directly
    // and currentDisplay is not used here.
    if (displayOpen && parseDisplayLine(words, kernel.adapters.back().devices)) {
        return true;
    }
    if (adapterOpen && parseI2cAdapterLine(words, kernel.adapters.back())) {
        return true;
    }
    if (cardOpen && parseCardLine(words, kernel.cards.back())) {
        return true;
    }
    if (words[0] == "adapter") {
        expectCount(words, 1, 1);
        const int number = intIn(words[1], 0, kernelNumberLimit);
        if (std::ranges::any_of(kernel.adapters, [number](const auto& other) { return other.number == number; })) {
            fail("adapter " + words[1] + " is there already");
        }
        kernel.adapters.emplace_back(number);
        adapterOpen = true;
        // An adapter opens its display at once, unlike the adl section, where a display line is
        // needed.
        displayOpen = true;
        cardOpen = false;
        return true;
    }
    if (words[0] == "card") {
        expectCount(words, 2, 2);
        // Card numbers are taken as given; only adapter numbers are checked for repeats.
        kernel.cards.push_back({intIn(words[1], 0, kernelNumberLimit), words[2], {}});
        adapterOpen = false;
        displayOpen = false;
        cardOpen = true;
        return true;
    }
    return false;
}

bool ScenarioParser::parseI2cAdapterLine(const Words& words, Scenario::I2cAdapter& adapter)
{
    if (words[0] == "rdwr-refused") {
        expectCount(words, 1, 1);
        if (std::ranges::find(rdwrRefusals, words[1]) == std::end(rdwrRefusals)) {
            fail("'rdwr-refused' takes EINVAL or EOPNOTSUPP");
        }
        adapter.rdwrRefusal = words[1];
        return true;
    }
    if (words[0] == "no-node") {
        expectCount(words, 0, 0);
        adapter.noNode = true;
        return true;
    }
    if (words[0] == "root-only") {
        expectCount(words, 0, 0);
        adapter.rootOnly = true;
        return true;
    }
    if (words[0] == "below-card") {
        expectCount(words, 1, 1);
        adapter.belowCard = intIn(words[1], 0, kernelNumberLimit);
        return true;
    }
    return false;
}

bool ScenarioParser::parseCardLine(const Words& words, Scenario::Card& card)
{
    if (words[0] == "connector") {
        expectCount(words, 1, 2);
        if (words.size() == 3 && words[2] != "disconnected") {
            fail("'connector' takes a name and maybe 'disconnected'");
        }
        // The connected field is true unless "disconnected" follows the name.
        card.connectors.push_back({words[1], words.size() == 2, std::nullopt, std::nullopt, std::nullopt});
        return true;
    }
    if (words[0] == "edid") {
        expectCount(words, 1, 1);
        if (card.connectors.empty()) {
            fail("'edid' belongs to a connector");
        }
        // edid, ddc and ddc-inside apply to the card's last connector; "edid empty" stores -1.
        card.connectors.back().kernelEdidFrom = words[1] == "empty" ? -1 : intIn(words[1], 0, kernelNumberLimit);
        return true;
    }
    if (words[0] != "ddc" && words[0] != "ddc-inside") {
        return false;
    }
    expectCount(words, 1, 1);
    if (card.connectors.empty()) {
        fail("'" + words[0] + "' belongs to a connector");
    }
    Scenario::Connector& connector = card.connectors.back();
    (words[0] == "ddc" ? connector.ddc : connector.innerAdapter) = intIn(words[1], 0, kernelNumberLimit);
    return true;
}

void ScenarioParser::addAdapter(const Words& words)
{
    expectCount(words, 1, 2);
    Scenario::Adapter adapter;
    // ADL adapter indexes may be any int and are not checked for repeats; findAdapter later takes
    // the first match.
    adapter.index = intIn(words[1], -0x7FFFFFFFLL - 1, 0x7FFFFFFF);
    if (words.size() == 3) {
        if (words[2].size() >= pathLength) {
            fail("a driver path has at most 255 characters");
        }
        // The path array starts zeroed, so a path of at most 255 characters keeps a NUL after it.
        std::ranges::copy(words[2], adapter.path.begin());
    }
    scenario.adl.adapters.push_back(std::move(adapter));
    adapterOpen = true;
    displayOpen = false;
}

void ScenarioParser::addDisplay(const Words& words)
{
    expectCount(words, 1, 1);
    if (section == Section::adl) {
        Scenario::Adapter& adapter = scenario.adl.adapters.back();
        const int id = intIn(words[1], -0x7FFFFFFFLL - 1, 0x7FFFFFFF);
        adapter.displays.emplace_back(id,
                                      "adapter " + std::to_string(adapter.index) + " display " + std::to_string(id));
    } else {
        Scenario::Gpu& gpu = scenario.nvapi.gpus.back();
        // On a GPU the number is an output bit from 0 to 31, and each bit may carry one display.
        const int bit = intIn(words[1], 0, 31);
        if (std::ranges::any_of(gpu.displays, [bit](const SimDisplay& other) { return other.id == bit; })) {
            fail("output " + words[1] + " already has a display");
        }
        const std::size_t number = scenario.nvapi.gpus.size() - 1;
        gpu.displays.emplace_back(bit, "gpu " + std::to_string(number) + " output " + std::to_string(bit));
    }
    displayOpen = true;
}

SimDisplay& ScenarioParser::currentDisplay()
{
    // Called only while a display is open, so the back elements exist; the kernel section never
    // calls it, which leaves nvapi as the other case.
    if (section == Section::adl) {
        return scenario.adl.adapters.back().displays.back();
    }
    return scenario.nvapi.gpus.back().displays.back();
}
