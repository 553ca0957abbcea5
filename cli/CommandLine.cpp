#include "cli/CommandLine.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace {

// Options of one command; files is the number of file arguments it takes,
// at least minFiles and at most maxFiles.
struct CommandRule {
    std::wstring_view name;
    std::size_t minFiles;
    std::size_t maxFiles;
    std::vector<std::wstring_view> options;
    bool displayCommand;
    bool outputRequired;
};

// The words of --only.
constexpr std::array<std::wstring_view, 3> repairNames = {L"header", L"extensions", L"checksums"};

// What a value option's words are before they are checked.
struct RawValues {
    std::optional<std::wstring> format;
    std::optional<std::wstring> only;
};

constexpr std::size_t anyNumber = static_cast<std::size_t>(-1);

#if defined(_WIN32) || defined(__linux__)
constexpr bool displayCommands = true;
#else
constexpr bool displayCommands = false;
#endif

// The Linux back end tells how it reaches each bus, and reads E-DDC's
// segments; the Windows back ends can do neither.
std::vector<CommandRule> withSystemOptions(std::vector<CommandRule> rules)
{
#ifdef __linux__
    for (CommandRule& rule : rules) {
        if (rule.displayCommand) {
            rule.options.push_back(L"--verbose");
        }
        if (rule.name == L"read") {
            rule.options.push_back(L"--all");
        }
    }
#endif
    return rules;
}

const std::vector<CommandRule>& commandRules()
{
    static const std::vector<CommandRule> rules = withSystemOptions({
        {L"info", 1, anyNumber, {L"--json"}, false, false},
        {L"repair", 1, 1, {L"-o", L"--only", L"--format"}, false, true},
        {L"convert", 1, 1, {L"-o", L"--format"}, false, true},
        {L"list", 0, 0, {}, true, false},
        {L"read", 0, 0, {L"--display", L"--displayid", L"-o", L"--format"}, true, false},
        {L"write", 1, 1, {L"--display", L"--displayid", L"--force", L"--dry-run"}, true, false},
        {L"restore", 0, 1, {L"--display", L"--displayid", L"--force", L"--dry-run"}, true, false},
    });
    return rules;
}

// Options that take the next word as their value.
std::optional<std::wstring>* valueOption(CommandLine& line, RawValues& raw, std::wstring_view option)
{
    if (option == L"-o") {
        return &line.output;
    }
    if (option == L"--format") {
        return &raw.format;
    }
    if (option == L"--only") {
        return &raw.only;
    }
    if (option == L"--display") {
        return &line.display;
    }
    return nullptr;
}

bool* flagOption(CommandLine& line, std::wstring_view option)
{
    static constexpr std::pair<std::wstring_view, bool CommandLine::*> flags[] = {
        {L"--json", &CommandLine::json},   {L"--displayid", &CommandLine::displayId},
        {L"--force", &CommandLine::force}, {L"--dry-run", &CommandLine::dryRun},
        {L"--all", &CommandLine::all},     {L"--verbose", &CommandLine::verbose},
    };
    const auto flag = std::ranges::find(flags, option, &std::pair<std::wstring_view, bool CommandLine::*>::first);
    return flag == std::end(flags) ? nullptr : &(line.*flag->second);
}

bool isHelp(std::wstring_view word)
{
    return word == L"-h" || word == L"--help" || word == L"help";
}

const CommandRule* findRule(std::wstring_view name)
{
    const auto& rules = commandRules();
    const auto rule = std::find_if(rules.begin(), rules.end(), [&](const CommandRule& r) { return r.name == name; });
    return rule == rules.end() ? nullptr : &*rule;
}

bool parseOptions(const std::vector<std::wstring>& words, const CommandRule& rule, CommandLine& line, RawValues& raw,
                  std::wstring& problem)
{
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::wstring& word = words[i];
        if (isHelp(word)) {
            line.help = true;
            continue;
        }
        if (word.size() < 2 || word[0] != L'-') {
            line.files.push_back(word);
            continue;
        }
        if (std::find(rule.options.begin(), rule.options.end(), word) == rule.options.end()) {
            problem = L"The command " + std::wstring(rule.name) + L" has no option " + word + L".";
            return false;
        }
        if (auto* value = valueOption(line, raw, word)) {
            if (i + 1 == words.size()) {
                problem = L"The option " + word + L" needs a value.";
                return false;
            }
            if (*value) {
                problem = L"The option " + word + L" is given twice.";
                return false;
            }
            *value = words[++i];
        } else {
            *flagOption(line, word) = true;
        }
    }
    return true;
}

std::optional<std::vector<std::wstring>> repairSteps(const std::wstring& list, std::wstring& problem)
{
    std::vector<std::wstring> names;
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t end = std::min(list.find(L',', start), list.size());
        names.push_back(list.substr(start, end - start));
        if (std::find(repairNames.begin(), repairNames.end(), names.back()) == repairNames.end()) {
            problem = L"Unknown repair " + names.back() + L": use header, extensions or checksums.";
            return std::nullopt;
        }
        start = end + 1;
    }
    return names;
}

// read --all gives the EDID's bytes as they are, however many there are.
bool checkWholeEdid(const CommandLine& line, std::wstring& problem)
{
    if (!line.all) {
        return true;
    }
    if (line.displayId) {
        problem = L"The option --all reads the EDID; it does not go with --displayid.";
        return false;
    }
    if (line.outputFormat && *line.outputFormat != FileFormat::Kind::raw) {
        problem = L"The option --all writes raw bytes: give -o a .bin file, or --format bin.";
        return false;
    }
    return true;
}

// What the options ask for as a whole: an output where one is needed, its
// format known, the repairs known.
bool checkValues(const CommandRule& rule, const RawValues& raw, CommandLine& line, std::wstring& problem)
{
    if (rule.outputRequired && !line.output) {
        problem =
            L"The command " + line.command + L" needs -o OUT; give -o with the input's name to change it in place.";
        return false;
    }
    if (raw.format && !line.output) {
        problem = L"The option --format needs -o.";
        return false;
    }
    if (line.output) {
        line.outputFormat = raw.format ? FileFormat::fromName(*raw.format) : FileFormat::fromExtension(*line.output);
        if (!line.outputFormat) {
            problem = raw.format ? L"Unknown format " + *raw.format + L": use bin, dat or txt."
                                 : L"The name " + *line.output + L" tells no format: give --format bin, dat or txt.";
            return false;
        }
    }
    if (raw.only) {
        line.only = repairSteps(*raw.only, problem);
        return line.only.has_value();
    }
    return checkWholeEdid(line, problem);
}

} // namespace

bool CommandLine::parse(const std::vector<std::wstring>& words, CommandLine& out, std::wstring& problem)
{
    CommandLine line;
    if (words.empty()) {
        problem = L"No command given.";
        return false;
    }
    line.command = words[0];
    if (isHelp(line.command)) {
        line.help = true;
        out = line;
        return true;
    }
    if (line.command == L"--version") {
        if (words.size() > 1) {
            problem = L"The option --version takes nothing after it.";
            return false;
        }
        line.version = true;
        out = line;
        return true;
    }
    const CommandRule* rule = findRule(line.command);
    if (rule && rule->displayCommand && !displayCommands) {
        problem = L"The command " + line.command + L" exists only in the Windows builds.";
        return false;
    }
    if (!rule) {
        problem = L"Unknown command " + line.command + L".";
        return false;
    }
    RawValues raw;
    if (!parseOptions(words, *rule, line, raw, problem)) {
        return false;
    }
    if (line.help) {
        out = line;
        return true;
    }
    if (line.files.size() < rule->minFiles || line.files.size() > rule->maxFiles) {
        problem = rule->maxFiles == 0 ? L"The command " + line.command + L" takes no file."
                                      : L"Wrong number of files for the command " + line.command + L".";
        return false;
    }
    if (!checkValues(*rule, raw, line, problem)) {
        return false;
    }
    out = line;
    return true;
}

const wchar_t* CommandLine::usage()
{
    return L"Usage:\n"
           L"  oskal-cli info [--json] FILE...\n"
           L"  oskal-cli repair FILE -o OUT [--only header,extensions,checksums] [--format bin|dat|txt]\n"
           L"  oskal-cli convert IN -o OUT [--format bin|dat|txt]\n"
#ifdef __linux__
           L"  oskal-cli list [--verbose]\n"
           L"  oskal-cli read [--display N|PRODUCTID|CONNECTOR] [--displayid] [--verbose] [-o FILE [--format "
           L"bin|dat|txt]]\n"
           L"  oskal-cli read --all [--display N|PRODUCTID|CONNECTOR] [--verbose] [-o FILE.bin]\n"
           L"  oskal-cli write [--display N|PRODUCTID|CONNECTOR] [--displayid] [--force] [--dry-run] [--verbose] FILE\n"
           L"  oskal-cli restore [--display N|PRODUCTID|CONNECTOR] [--displayid] [--force] [--dry-run] [--verbose] "
           L"[BACKUP]\n"
           L"Without --format, the extension of the output file (.bin, .dat, .txt) chooses the format.";
#else
           L"  oskal-cli list\n"
           L"  oskal-cli read [--display N|PRODUCTID] [--displayid] [-o FILE [--format bin|dat|txt]]\n"
           L"  oskal-cli write [--display N|PRODUCTID] [--displayid] [--force] [--dry-run] FILE\n"
           L"  oskal-cli restore [--display N|PRODUCTID] [--displayid] [--force] [--dry-run] [BACKUP]\n"
           L"  oskal-cli --version\n"
           L"Without --format, the extension of the output file (.bin, .dat, .txt) chooses the format.\n"
           L"list, read, write and restore exist only in the Windows builds.";
#endif
}
