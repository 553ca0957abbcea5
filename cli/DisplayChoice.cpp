/*
 * Picks the display a command works on. find() opens the displays, shows --verbose notes, resolves
 * --display through choose(), and refuses a display the system cannot reach. choose() tries the
 * selector first as a number from 1, then as the system's name, then as a product ID compared
 * without regard to case. Without a selector it accepts only a single display.
 */
#include "cli/DisplayChoice.h"

#include "procedures/DisplaySearch.h"

#include <algorithm>
#include <vector>

namespace {

std::wstring productId(const Oskal::DisplayImpl& display)
{
    std::wstring id;
    display.edid->productId(id);
    return id;
}

bool sameIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    // Only ASCII a to z are folded, so other letters must match exactly.
    const auto upper = [](wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; };
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [&](wchar_t x, wchar_t y) { return upper(x) == upper(y); });
}

// A number from 1 to the count, or nothing when the text is not all digits.
std::optional<std::size_t> displayNumber(const std::wstring& text)
{
    // Capping the text at nine digits keeps the value at most 999999999, so stoul cannot go out of
    // range. Zero and numbers past the count are returned as they are, for choose() to report.
    if (text.empty() || text.size() > 9
        || !std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; })) {
        return std::nullopt;
    }
    return std::stoul(text);
}

std::wstring candidates(const Displays& displays, const std::vector<std::size_t>& indices)
{
    std::wstring text;
    for (const std::size_t index : indices) {
        text += L"\n" + DisplayChoice::describe(displays, index);
    }
    return text;
}

std::optional<std::size_t> namedDisplay(const Displays& displays, const std::wstring& name)
{
    for (std::size_t i = 0; i < displays.count(); ++i) {
        if (displays.isNamed(i, name)) {
            return i;
        }
    }
    return std::nullopt;
}

} // namespace

bool DisplayChoice::open(Displays& displays, std::wstring& problem)
{
    if (!displays.open(problem)) {
        return false;
    }
    DisplaySearch::requireDisplays(displays.count());
    return true;
}

bool DisplayChoice::choose(const Displays& displays, const std::optional<std::wstring>& selector, std::size_t& index,
                           std::wstring& problem)
{
    const std::size_t count = displays.count();
    if (selector) {
        if (const auto number = displayNumber(*selector)) {
            // A selector made only of digits is always taken as a position, never as a name or
            // product ID. With three displays, "2" gives index 1, while "0" or "4" fails with the
            // numbering message.
            if (*number < 1 || *number > count) {
                problem = L"There is no display " + *selector + L"; displays are numbered 1 to "
                    + std::to_wstring(count) + L".";
                return false;
            }
            index = *number - 1;
            return true;
        }
        if (const auto named = namedDisplay(displays, *selector)) {
            index = *named;
            return true;
        }
    }
    std::vector<std::size_t> fitting;
    for (std::size_t i = 0; i < count; ++i) {
        // Without a selector every display fits, so a choice is made only when exactly one display
        // exists.
        if (!selector || sameIgnoringCase(productId(displays.display(i)), *selector)) {
            fitting.push_back(i);
        }
    }
    if (fitting.size() == 1) {
        index = fitting.front();
        return true;
    }
    if (fitting.empty()) {
        problem = L"No display has the product ID " + *selector + L".";
    } else {
        // Each candidate is listed on its own line in list's numbered form, so the user can run
        // the command again with one of those numbers.
        problem = (selector ? L"More than one display has the product ID " + *selector
                            : std::wstring(L"More than one display is connected"))
            + L"; choose one with --display:" + candidates(displays, fitting);
    }
    return false;
}

std::wstring DisplayChoice::describe(const Displays& displays, std::size_t index)
{
    // The shown number is index + 1, the same number choose() accepts.
    return std::to_wstring(index + 1) + L"\t" + displays.describe(index);
}

void DisplayChoice::showNotes(const Displays& displays, const CommandLine& line, Output& output)
{
    if (line.verbose) {
        for (const std::wstring& note : displays.notes()) {
            output.error(note);
        }
    }
}

std::optional<std::size_t> DisplayChoice::find(Displays& displays, const CommandLine& line, Output& output)
{
    std::wstring problem;
    std::size_t index = 0;
    if (!open(displays, problem)) {
        output.error(problem);
        return std::nullopt;
    }
    // Notes are shown before choosing, so --verbose prints them even when the choice fails.
    showNotes(displays, line, output);
    if (!choose(displays, line.display, index, problem)) {
        output.error(problem);
        return std::nullopt;
    }
    // Reachability is checked only after choosing, so an unreachable display is refused with the
    // system's reason rather than passed over for another.
    const std::wstring reason = displays.unreachable(index);
    if (!reason.empty()) {
        output.error(reason);
        return std::nullopt;
    }
    return index;
}
