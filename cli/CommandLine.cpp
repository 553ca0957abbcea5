/*
 * Turns the words after the program's name into a CommandLine, checking them against a table of
 * rules for each command. parse takes the first word as the command or as a help or version
 * request, and finds its rule. parseOptions then walks the remaining words, sending each to the
 * file list, an edit, a value slot or a flag. The words of --format, --only and --pick land first
 * in RawValues and are checked later, with everything else, by checkValues, checkOverride and
 * checkFind in that order. The first check to fail supplies the problem.
 */
#include "cli/CommandLine.h"

#include "data/block/TextChars.h"
#include "data/edid/EdidProductId.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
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
    // Marks the commands that reach the system's displays: on Linux they gain --verbose, and parse
    // refuses them in builds without display commands.
    bool displayCommand;
    // When set, checkValues demands -o.
    bool outputRequired;
};

// The words of --only.
constexpr std::array<std::wstring_view, 3> repairNames = {L"header", L"extensions", L"checksums"};

// What a value option's words are before they are checked.
struct RawValues {
    std::optional<std::wstring> format;
    std::optional<std::wstring> only;
    std::optional<std::wstring> pick;
};

// edit's changes; all but --rgb-only take a value.
constexpr std::array<std::wstring_view, 10> editOptions = {
    L"--name",           L"--serial", L"--serial-text", L"--product-id", L"--rgb-only",
    L"--drop-extension", L"--range",  L"--preferred",   L"--add-mode",   L"--remove-mode",
};
// The only edit option without a value: parseOptions stores it with an empty value and does not
// consume the next word.
constexpr std::wstring_view valuelessEdit = L"--rgb-only";

// Stands for no upper limit on files, so info takes one file or more.
constexpr std::size_t anyNumber = static_cast<std::size_t>(-1);

#if defined(_WIN32) || defined(__linux__)
// Decides whether list, read, write, restore and override can run; where this is false, parse
// refuses them with a message of their own.
constexpr bool displayCommands = true;
#else
constexpr bool displayCommands = false;
#endif

// The Linux back end tells how it reaches each bus, and reads E-DDC's
// segments; the Windows back ends can do neither. On Windows, override
// remove --all takes away every override Oskal installed.
std::vector<CommandRule> withSystemOptions(std::vector<CommandRule> rules)
{
#ifdef __linux__
    // Every display command gains --verbose, and read alone gains --all, which checkWholeEdid then
    // constrains.
    for (CommandRule& rule : rules) {
        if (rule.displayCommand) {
            rule.options.push_back(L"--verbose");
        }
        if (rule.name == L"read") {
            rule.options.push_back(L"--all");
        }
    }
#elif defined(_WIN32)
    // Here --all belongs to override only, and checkOverride limits it to remove.
    for (CommandRule& rule : rules) {
        if (rule.name == L"override") {
            rule.options.push_back(L"--all");
        }
    }
#endif
    return rules;
}

std::vector<std::wstring_view> withEditOptions(std::vector<std::wstring_view> options)
{
    // Appends all ten edit options after edit's own, so parseOptions accepts them for edit and for
    // no other command.
    options.insert(options.end(), editOptions.begin(), editOptions.end());
    return options;
}

bool isEditOption(std::wstring_view option)
{
    return std::find(editOptions.begin(), editOptions.end(), option) != editOptions.end();
}

// find reads the monitor's EDID only where there are display commands.
std::vector<std::wstring_view> findOptions()
{
    std::vector<std::wstring_view> options = {L"--in", L"--product-id", L"--pick", L"-o", L"--format"};
    if (displayCommands) {
        options.push_back(L"--display");
    }
    return options;
}

const std::vector<CommandRule>& commandRules()
{
    // Built once, on the first call, with the platform's options appended; findRule and parse read
    // it from then on.
    static const std::vector<CommandRule> rules = withSystemOptions({
        {L"info", 1, anyNumber, {L"--json"}, false, false},
        {L"repair", 1, 1, {L"-o", L"--only", L"--format"}, false, true},
        {L"convert", 1, 1, {L"-o", L"--format"}, false, true},
        {L"edit", 1, 1, withEditOptions({L"-o", L"--format", L"--dry-run", L"--force"}), false, true},
        {L"list", 0, 0, {}, true, false},
        {L"read", 0, 0, {L"--display", L"--displayid", L"-o", L"--format"}, true, false},
        {L"write", 1, 1, {L"--display", L"--displayid", L"--force", L"--dry-run"}, true, false},
        {L"restore", 0, 1, {L"--display", L"--displayid", L"--force", L"--dry-run"}, true, false},
        {L"override", 1, 2, {L"--display", L"--force"}, true, false},
        {L"find", 0, 1, findOptions(), false, false},
    });
    return rules;
}

// The member of owner that option names in table; null when it names none.
template <class Owner, class Member, std::size_t count>
Member* namedMember(Owner& owner, const std::pair<std::wstring_view, Member Owner::*> (&table)[count],
                    std::wstring_view option)
{
    // Matches option against the first element of each pair. The found pair's pointer to member
    // then selects the field inside owner: -o in lineValues yields the address of line.output.
    const auto entry = std::ranges::find(table, option, &std::pair<std::wstring_view, Member Owner::*>::first);
    return entry == std::end(table) ? nullptr : &(owner.*entry->second);
}

// Options that take the next word as their value.
std::optional<std::wstring>* valueOption(CommandLine& line, RawValues& raw, std::wstring_view option)
{
    using Value = std::optional<std::wstring>;
    // Options whose words go straight into the CommandLine. Their names do not overlap those in
    // rawValues, so at most one table matches.
    static constexpr std::pair<std::wstring_view, Value CommandLine::*> lineValues[] = {
        {L"-o", &CommandLine::output},
        {L"--display", &CommandLine::display},
        {L"--in", &CommandLine::in},
        {L"--product-id", &CommandLine::productId},
    };
    static constexpr std::pair<std::wstring_view, Value RawValues::*> rawValues[] = {
        {L"--format", &RawValues::format},
        {L"--only", &RawValues::only},
        {L"--pick", &RawValues::pick},
    };
    Value* value = namedMember(line, lineValues, option);
    // Looks in the CommandLine's fields first, then in the raw holders; null means the option is a
    // flag or an edit.
    return value ? value : namedMember(raw, rawValues, option);
}

bool* flagOption(CommandLine& line, std::wstring_view option)
{
    static constexpr std::pair<std::wstring_view, bool CommandLine::*> flags[] = {
        {L"--json", &CommandLine::json},   {L"--displayid", &CommandLine::displayId},
        {L"--force", &CommandLine::force}, {L"--dry-run", &CommandLine::dryRun},
        {L"--all", &CommandLine::all},     {L"--verbose", &CommandLine::verbose},
    };
    return namedMember(line, flags, option);
}

bool isHelp(std::wstring_view word)
{
    // The bare word help counts as well, so it works both as the command and after one.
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
    // Starts at 1 because words[0] is the command. A help word is recorded wherever it appears and
    // parsing goes on, so an unknown option anywhere in the line still fails.
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::wstring& word = words[i];
        if (isHelp(word)) {
            line.help = true;
            continue;
        }
        // A lone - or any word not starting with - is taken as a file argument; parse checks the
        // number of files afterwards.
        if (word.size() < 2 || word[0] != L'-') {
            line.files.push_back(word);
            continue;
        }
        // Only the options listed in this command's rule are accepted; anything else ends parsing
        // with a problem naming the command and the word.
        if (std::find(rule.options.begin(), rule.options.end(), word) == rule.options.end()) {
            problem = L"The command " + std::wstring(rule.name) + L" has no option " + word + L".";
            return false;
        }
        // Edit options are matched before the value table, so edit's --product-id becomes an edit
        // instead of filling line.productId as find's does. Edits may repeat, and they keep their
        // order.
        if (rule.name == L"edit" && isEditOption(word)) {
            if (word != valuelessEdit && i + 1 == words.size()) {
                problem = L"The option " + word + L" needs a value.";
                return false;
            }
            // ++i consumes the value word, so it is not seen again as a file or an option.
            line.edits.push_back({word, word == valuelessEdit ? std::wstring() : words[++i]});
        } else if (auto* value = valueOption(line, raw, word)) {
            // A value option given as the last word has nothing to take.
            if (i + 1 == words.size()) {
                problem = L"The option " + word + L" needs a value.";
                return false;
            }
            // A value option given twice is refused rather than overwritten, while a repeated flag
            // simply stays set.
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
    // The loop runs while start has not passed the end. For header,checksums, the comma at 6 gives
    // header and start becomes 7. No further comma is found, so end is 16 and gives checksums, and
    // start 17 stops the loop. An empty list or a trailing comma yields an empty name, which is
    // not a repair.
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t end = std::min(list.find(L',', start), list.size());
        names.push_back(list.substr(start, end - start));
        // Names may repeat; each is only checked against the three known repairs.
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
    // Without --all nothing here applies. On Windows, --all comes only from override, which has
    // neither --displayid nor -o, so it passes both checks below.
    if (!line.all) {
        return true;
    }
    if (line.displayId) {
        problem = L"The option --all reads the EDID; it does not go with --displayid.";
        return false;
    }
    // With no -o there is no output format and this passes; with -o, the format taken from
    // --format or from the extension must be raw.
    if (line.outputFormat && *line.outputFormat != FileFormat::Kind::raw) {
        problem = L"The option --all writes raw bytes: give -o a .bin file, or --format bin.";
        return false;
    }
    return true;
}

std::optional<std::size_t> groupNumber(const std::wstring& word)
{
    // At most nine digits, so stoul cannot overflow, since 999999999 fits even a 32-bit unsigned
    // long. Signs, spaces and other characters are refused before stoul sees them: 12a gives
    // nothing, while 007 gives 7.
    if (word.empty() || word.size() > 9
        || !std::all_of(word.begin(), word.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; })) {
        return std::nullopt;
    }
    const std::size_t number = std::stoul(word);
    // Groups are numbered from 1, so zero is refused like a non-number.
    return number == 0 ? std::nullopt : std::optional<std::size_t>(number);
}

// find takes one source of the product ID, the folder, and --pick and -o
// together.
bool checkFind(const RawValues& raw, CommandLine& line, std::wstring& problem)
{
    // Only find is checked here; every other command passes at once.
    if (line.command != L"find") {
        return true;
    }
    if (!line.in) {
        problem = L"The command find needs --in DIR, the folder of the collection.";
        return false;
    }
    if (line.display && !line.files.empty()) {
        problem = L"The command find takes --display or FILE, not both.";
        return false;
    }
    // At least one source of the product ID must be given.
    if (!line.display && line.files.empty() && !line.productId) {
        problem = L"The command find needs --display, FILE or --product-id.";
        return false;
    }
    if (line.productId) {
        const auto id = EdidProductId::parse(*line.productId);
        if (!id) {
            problem = L"The product ID " + *line.productId
                + L" is not three letters and four hexadecimal digits, such as ABC1234.";
            return false;
        }
        // The typed word is replaced by the text of the parsed ID, so later code reads the parsed
        // form.
        line.productId = TextChars::widened(*id);
    }
    // Both or neither: --pick without -o, or -o without --pick, fails.
    if (raw.pick.has_value() != line.output.has_value()) {
        problem = L"The options --pick N and -o OUT go together.";
        return false;
    }
    if (raw.pick) {
        // line.pick is filled only with a number groupNumber accepts.
        line.pick = groupNumber(*raw.pick);
        if (!line.pick) {
            problem = L"The option --pick takes a group's number, from 1.";
            return false;
        }
    }
    return true;
}

// What the options ask for as a whole: an output where one is needed, its
// format known, the repairs known.
bool checkValues(const CommandRule& rule, const RawValues& raw, CommandLine& line, std::wstring& problem)
{
    // repair, convert and edit need -o. The message suggests giving the input's own name to
    // overwrite it.
    if (rule.outputRequired && !line.output) {
        problem =
            L"The command " + line.command + L" needs -o OUT; give -o with the input's name to change it in place.";
        return false;
    }
    if (line.command == L"edit" && line.edits.empty()) {
        problem = L"The command edit needs at least one change to make.";
        return false;
    }
    // --format only names the output's format, so without -o it has nothing to apply to.
    if (raw.format && !line.output) {
        problem = L"The option --format needs -o.";
        return false;
    }
    if (line.output) {
        // When --format is given, its word decides and the extension is not consulted.
        line.outputFormat = raw.format ? FileFormat::fromName(*raw.format) : FileFormat::fromExtension(*line.output);
        if (!line.outputFormat) {
            problem = raw.format ? L"Unknown format " + *raw.format + L": use bin, dat or txt."
                                 : L"The name " + *line.output + L" tells no format: give --format bin, dat or txt.";
            return false;
        }
    }
    // --only belongs to repair alone, which has no --all, so returning here skips no check that
    // applies; on failure, repairSteps has already set problem.
    if (raw.only) {
        line.only = repairSteps(*raw.only, problem);
        return line.only.has_value();
    }
    return checkWholeEdid(line, problem);
}

// override's first word is what to do, and only some of that takes a file.
bool checkOverride(const CommandLine& line, std::wstring& problem)
{
#ifdef _WIN32
    // The actions, and which of them take a file, differ by platform: export exists on Windows,
    // and try and reset exist elsewhere.
    static constexpr std::array<std::wstring_view, 4> actions = {L"show", L"install", L"remove", L"export"};
    static constexpr std::array<std::wstring_view, 2> withFile = {L"install", L"export"};
#else
    static constexpr std::array<std::wstring_view, 5> actions = {L"show", L"install", L"remove", L"try", L"reset"};
    static constexpr std::array<std::wstring_view, 2> withFile = {L"install", L"try"};
#endif
    if (line.command != L"override") {
        return true;
    }
    // The action is the first file word. Override's rule demands at least one file word, so
    // front() has an element.
    const std::wstring& action = line.files.front();
    if (std::find(actions.begin(), actions.end(), action) == actions.end()) {
        problem = L"Unknown override action " + action + L".";
        return false;
    }
    const bool needsFile = std::find(withFile.begin(), withFile.end(), action) != withFile.end();
    // The action counts among the files. install x.bin is two words and passes, and show x.bin is
    // also two words but fails.
    if (line.files.size() != (needsFile ? 2u : 1u)) {
        problem = L"The override action " + action + (needsFile ? L" needs a file." : L" takes no file.");
        return false;
    }
    // --all is refused with any action but remove, and with --display even for remove.
    if (line.all && (action != L"remove" || line.display)) {
        problem = L"The option --all goes only with override remove, for every display, without --display.";
        return false;
    }
    return true;
}

} // namespace

bool CommandLine::parse(const std::vector<std::wstring>& words, CommandLine& out, std::wstring& problem)
{
    // Built in a local and copied to out only on success, so out keeps its old value whenever
    // false is returned.
    CommandLine line;
    if (words.empty()) {
        problem = L"No command given.";
        return false;
    }
    line.command = words[0];
    // help as the command ends parsing at once, and anything after it is ignored.
    if (isHelp(line.command)) {
        line.help = true;
        out = line;
        return true;
    }
    if (line.command == L"--version") {
        // --version must stand alone.
        if (words.size() > 1) {
            problem = L"The option --version takes nothing after it.";
            return false;
        }
        line.version = true;
        out = line;
        return true;
    }
    const CommandRule* rule = findRule(line.command);
    // A known display command in a build without display commands gets its own message instead of
    // being reported as unknown.
    if (rule && rule->displayCommand && !displayCommands) {
        problem = L"The command " + line.command + L" exists only in the Windows and Linux builds.";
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
    // Help after a command skips the file count and the value checks, so write --help succeeds
    // even though write needs one file.
    if (line.help) {
        out = line;
        return true;
    }
    // Commands that take no file, such as list and read, get a message of their own; the others
    // get the general one.
    if (line.files.size() < rule->minFiles || line.files.size() > rule->maxFiles) {
        problem = rule->maxFiles == 0 ? L"The command " + line.command + L" takes no file."
                                      : L"Wrong number of files for the command " + line.command + L".";
        return false;
    }
    // The checks run in this order and stop at the first failure. checkOverride and checkFind
    // return true at once for other commands.
    if (!checkValues(*rule, raw, line, problem) || !checkOverride(line, problem) || !checkFind(raw, line, problem)) {
        return false;
    }
    out = line;
    return true;
}

const wchar_t* CommandLine::usage()
{
    // The text is chosen per build. Linux adds --verbose, read --all, connector names, and
    // override's try and reset. Windows adds override export and remove --all. Other builds list
    // export but add a note on the missing commands.
    return L"Usage:\n"
           L"  oskal-cli info [--json] FILE...\n"
           L"  oskal-cli repair FILE -o OUT [--only header,extensions,checksums] [--format bin|dat|txt]\n"
           L"  oskal-cli convert IN -o OUT [--format bin|dat|txt]\n"
           L"  oskal-cli edit IN -o OUT [--format bin|dat|txt] [--dry-run] [--force] EDIT...\n"
           L"    EDIT: --name TEXT, --serial N, --serial-text TEXT, --product-id ABC1234, --rgb-only,\n"
           L"    --drop-extension N|all, --range V1-V2:H1-H2[:MHZ], --preferred WxH@R,\n"
           L"    --add-mode WxH@R[:cvt|rb|rb2], --remove-mode WxH@R\n"
#ifdef __linux__
           L"  oskal-cli list [--verbose]\n"
           L"  oskal-cli read [--display N|PRODUCTID|CONNECTOR] [--displayid] [--verbose] [-o FILE [--format "
           L"bin|dat|txt]]\n"
           L"  oskal-cli read --all [--display N|PRODUCTID|CONNECTOR] [--verbose] [-o FILE.bin]\n"
           L"  oskal-cli write [--display N|PRODUCTID|CONNECTOR] [--displayid] [--force] [--dry-run] [--verbose] FILE\n"
           L"  oskal-cli restore [--display N|PRODUCTID|CONNECTOR] [--displayid] [--force] [--dry-run] [--verbose] "
           L"[BACKUP]\n"
           L"  oskal-cli override show|remove|reset [--display N|PRODUCTID|CONNECTOR] [--verbose]\n"
           L"  oskal-cli override install|try [--display N|PRODUCTID|CONNECTOR] [--force] [--verbose] FILE\n"
           L"  oskal-cli find (--display N|PRODUCTID|CONNECTOR | FILE | --product-id ABC1234) --in DIR [--pick N -o "
           L"OUT [--format bin|dat|txt]]\n"
           L"  oskal-cli --version\n"
           L"Without --format, the extension of the output file (.bin, .dat, .txt) chooses the format.";
#else
           L"  oskal-cli list\n"
           L"  oskal-cli read [--display N|PRODUCTID] [--displayid] [-o FILE [--format bin|dat|txt]]\n"
           L"  oskal-cli write [--display N|PRODUCTID] [--displayid] [--force] [--dry-run] FILE\n"
           L"  oskal-cli restore [--display N|PRODUCTID] [--displayid] [--force] [--dry-run] [BACKUP]\n"
           L"  oskal-cli override show|remove [--display N|PRODUCTID]\n"
#ifdef _WIN32
           L"  oskal-cli override remove --all\n"
#endif
           L"  oskal-cli override install [--display N|PRODUCTID] [--force] FILE\n"
           L"  oskal-cli override export [--display N|PRODUCTID] FILE.inf\n"
           L"  oskal-cli find (--display N|PRODUCTID | FILE | --product-id ABC1234) --in DIR [--pick N -o OUT "
           L"[--format bin|dat|txt]]\n"
           L"  oskal-cli --version\n"
#ifdef _WIN32
           L"Without --format, the extension of the output file (.bin, .dat, .txt) chooses the format.";
#else
           L"Without --format, the extension of the output file (.bin, .dat, .txt) chooses the format.\n"
           L"list, read, write, restore and override exist only in the Windows and Linux builds.";
#endif
#endif
}
