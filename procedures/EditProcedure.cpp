/*
 * Turns edit requests into changes and applies them in order to a copy of an EDID, reporting what
 * each changed. parse maps an option and its value to a Change closure, reading the value through
 * EditValues first, so every value is checked before any change touches the data. run then applies
 * the changes one by one, catching the message a change raises; a refusal, or range limits that
 * leave out modes, ends the run and hands back the data as given. Each change that succeeds is
 * compared with the data before it, through the summary's fields and a count of differing bytes,
 * and that comparison becomes a step report which stepLines puts into words.
 */
#include "procedures/EditProcedure.h"

#include "data/block/DisplayDataLayout.h"
#include "data/edid/EdidDescriptorText.h"
#include "data/edid/EdidSerialNumber.h"
#include "data/edits/EdidExtensionDrop.h"
#include "data/edits/EdidModeEdit.h"
#include "data/edits/EdidProductIdEdit.h"
#include "data/edits/EdidRangeLimitsEdit.h"
#include "data/edits/EdidRgbOnly.h"
#include "procedures/EditValues.h"
#include "procedures/SummaryLines.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

namespace {

// A change: it raises a message when it cannot be made, and returns the
// modes that range limits would leave out, having then changed nothing.
using Change = std::function<std::vector<EdidModes::Mode>(DisplayData&)>;

// Every change but the range limits leaves out no mode.
template <class Edit>
Change always(Edit edit)
{
    // The edit is copied into the closure, so the values it captured live as long as the Change.
    return [edit](DisplayData& data) {
        edit(data);
        return std::vector<EdidModes::Mode>();
    };
}

// The text as bytes; a character beyond ASCII becomes one the data layer
// refuses as not printable.
std::string ascii(const std::wstring& text)
{
    std::string bytes;
    for (const wchar_t c : text) {
        // Casting to unsigned first makes a negative wchar_t count as beyond ASCII too.
        bytes.push_back(static_cast<std::uint32_t>(c) < 0x80 ? static_cast<char>(c) : '\x7F');
    }
    return bytes;
}

template <class Value, class Make>
Parsed<Change> from(const Parsed<Value>& parsed, Make make)
{
    // A refused value carries its message on into the Change's result; make is called only on a
    // value that was read.
    if (!parsed.value) {
        return Parsed<Change>::refused(parsed.refusal);
    }
    return {make(*parsed.value), {}};
}

Change descriptorText(std::uint8_t tag, const std::wstring& value)
{
    // The text is converted once, when the request is parsed, not each time the change runs.
    return always([tag, text = ascii(value)](DisplayData& data) { EdidDescriptorText::write(data, tag, text); });
}

Change dropExtension(std::int32_t index)
{
    return always([index](DisplayData& data) {
        // Index 0 means every extension is dropped; any other index is the one extension to drop.
        if (index == 0) {
            EdidExtensionDrop::dropAll(data);
        } else {
            EdidExtensionDrop::drop(data, index);
        }
    });
}

Parsed<Change> parse(const EditProcedure::Request& request, bool force)
{
    const std::wstring& option = request.option;
    const std::wstring& value = request.value;
    // Name and serial text have no parse step: any value is taken here, and a bad character is
    // refused only as the change is made.
    if (option == L"--name" || option == L"--serial-text") {
        return {descriptorText(option == L"--name" ? EdidLayout::productNameTag : EdidLayout::serialTextTag, value),
                {}};
    }
    if (option == L"--serial") {
        return from(EditValues::serial(value), [](std::uint32_t serial) {
            return always([serial](DisplayData& data) { EdidSerialNumber::write(data, serial); });
        });
    }
    if (option == L"--product-id") {
        return from(EditValues::productId(value), [](const std::string& id) {
            return always([id](DisplayData& data) { EdidProductIdEdit::write(data, id); });
        });
    }
    if (option == L"--drop-extension") {
        return from(EditValues::extension(value), dropExtension);
    }
    if (option == L"--range") {
        // force is settled at parse time: the range write either refuses limits that leave out
        // modes or skips that check.
        const auto check = force ? EdidRangeLimitsEdit::ModeCheck::skip : EdidRangeLimitsEdit::ModeCheck::refuse;
        return from(EditValues::range(value), [check](const EdidRangeLimitsEdit::Limits& limits) -> Change {
            // Unlike the other changes this one is not wrapped in always, since it returns the
            // modes the write reports as left out.
            return [limits, check](DisplayData& data) { return EdidRangeLimitsEdit::write(data, limits, check); };
        });
    }
    if (option == L"--rgb-only") {
        // The value is ignored for --rgb-only.
        return {always(EdidRgbOnly::apply), {}};
    }
    if (option == L"--add-mode") {
        return from(EditValues::cvtMode(value), [](const DetailedTiming& timing) {
            return always([timing](DisplayData& data) { EdidModeEdit::add(data, timing); });
        });
    }
    if (option == L"--remove-mode" || option == L"--preferred") {
        const bool remove = option == L"--remove-mode";
        // Both options read the same mode value and differ only in which edit the closure calls.
        return from(EditValues::mode(value), [remove](const EdidModeEdit::Mode& mode) {
            return always([remove, mode](DisplayData& data) {
                remove ? EdidModeEdit::remove(data, mode) : EdidModeEdit::prefer(data, mode);
            });
        });
    }
    // An unknown option fails at parse time, so run reports it as badValue before anything is
    // changed.
    return Parsed<Change>::refused(L"This change is not known.");
}

// A bad product ID was long refused only as its change was made; the command
// line still words it as a refused change although nothing is applied now.
EditProcedure::Result valueRefusal(const EditProcedure::Request& request)
{
    return request.option == L"--product-id" ? EditProcedure::Result::refused : EditProcedure::Result::badValue;
}

using Fields = std::vector<SummaryLines::Field>;

const std::wstring* valueOf(const Fields& fields, const std::wstring& name)
{
    // Linear search: with duplicate names only the first field counts.
    const auto found = std::find_if(fields.begin(), fields.end(),
                                    [&name](const SummaryLines::Field& field) { return field.name == name; });
    // The pointer points into fields and is valid only while fields lives.
    return found == fields.end() ? nullptr : &found->value;
}

std::optional<std::wstring> optional(const std::wstring* value)
{
    return value ? std::optional<std::wstring>(*value) : std::nullopt;
}

// Every field that differs, those gone last.
std::vector<EditProcedure::FieldChange> changedFields(const DisplayData& before, const DisplayData& after)
{
    const Fields old = SummaryLines::fields(before);
    const Fields now = SummaryLines::fields(after);
    std::vector<EditProcedure::FieldChange> changes;
    // Fields that are new or have another value come first, in the new summary's order, with
    // before empty for a new one.
    for (const SummaryLines::Field& field : now) {
        const std::wstring* previous = valueOf(old, field.name);
        if (!previous || *previous != field.value) {
            changes.push_back({field.name, optional(previous), field.value});
        }
    }
    // Then the fields only the old summary had, with after empty.
    for (const SummaryLines::Field& field : old) {
        if (!valueOf(now, field.name)) {
            changes.push_back({field.name, field.value, std::nullopt});
        }
    }
    return changes;
}

std::size_t changedBytes(const DisplayData& before, const DisplayData& after)
{
    const std::size_t common = std::min(before.bytes.size(), after.bytes.size());
    // Bytes past the shorter data each count as changed: 256 bytes before, 128 after and 3
    // differences in the first 128 give 128 + 3 = 131.
    std::size_t count = std::max(before.bytes.size(), after.bytes.size()) - common;
    for (std::size_t i = 0; i < common; ++i) {
        if (before.bytes[i] != after.bytes[i]) {
            ++count;
        }
    }
    return count;
}

EditProcedure::StepReport report(const DisplayData& before, const DisplayData& after)
{
    EditProcedure::StepReport step;
    // When no byte changed, the summaries are not compared, leaving fields empty and bytesChanged
    // 0.
    step.changed = before.bytes != after.bytes;
    if (step.changed) {
        step.fields = changedFields(before, after);
        step.bytesChanged = changedBytes(before, after);
    }
    return step;
}

} // namespace

EditProcedure::Outcome EditProcedure::run(const DisplayData& data, const std::vector<Request>& requests, bool force)
{
    Outcome outcome;
    outcome.data = data;
    // Both early returns give the data as given, no steps and failed 0.
    if (!data.isEdid()) {
        outcome.result = Result::notEdid;
        return outcome;
    }
    // A block read without its header would be written back without one,
    // and every field of the summary would read nothing.
    if (!data.hasEdidHeader()) {
        outcome.result = Result::damagedHeader;
        return outcome;
    }
    std::vector<Change> changes;
    // Every request is parsed before any change runs, so a bad value in the last request still
    // stops the run with nothing changed, and failed is that request's index.
    for (std::size_t i = 0; i < requests.size(); ++i) {
        auto parsed = parse(requests[i], force);
        if (!parsed.value) {
            outcome.result = valueRefusal(requests[i]);
            outcome.failed = i;
            outcome.problem = parsed.refusal;
            return outcome;
        }
        changes.push_back(std::move(*parsed.value));
    }
    for (std::size_t i = 0; i < changes.size(); ++i) {
        // before is taken for each change, so its step report shows only what that change did.
        const DisplayData before = outcome.data;
        // failed is set before the change runs, so it names the change that threw or left modes
        // out.
        outcome.failed = i;
        try {
            // A change refuses by throwing a wide C string; exceptions of other types are not
            // caught here and leave run.
            outcome.modesLeftOut = changes[i](outcome.data);
        } catch (const wchar_t* problem) {
            outcome.result = Result::refused;
            outcome.problem = problem;
        }
        // After a throw the list still holds the previous change's result, which is empty, or the
        // run would already have ended.
        if (!outcome.modesLeftOut.empty()) {
            outcome.result = Result::modesLeftOut;
        }
        // The changes made before the one that failed are reported, but
        // their data are not kept: a list is made whole or not at all.
        if (outcome.result != Result::done) {
            outcome.data = data;
            return outcome;
        }
        // Only changes that succeeded get a step, so on a failure the count of steps equals
        // failed.
        outcome.steps.push_back(report(before, outcome.data));
    }
    return outcome;
}

std::wstring EditProcedure::modesLeftOutText(const std::vector<EdidModes::Mode>& modes)
{
    std::wstring list;
    for (const EdidModes::Mode& mode : modes) {
        // Names are joined with commas: modes named A and B give "The range leaves out modes the
        // EDID lists: A, B.".
        list += (list.empty() ? L"" : L", ") + mode.name();
    }
    return L"The range leaves out modes the EDID lists: " + list + L".";
}

std::vector<std::wstring> EditProcedure::stepLines(const StepReport& step)
{
    if (!step.changed) {
        return {L"Nothing to change."};
    }
    // Bytes can differ while no summary field does; such a step gets one line with the count.
    if (step.fields.empty()) {
        return {std::to_wstring(step.bytesChanged) + L" bytes changed in what info does not show."};
    }
    // A field that was added or removed has no before or no after, shown as (none).
    const auto shown = [](const std::optional<std::wstring>& value) { return value ? *value : L"(none)"; };
    std::vector<std::wstring> lines;
    for (const FieldChange& field : step.fields) {
        lines.push_back(field.name + L": " + shown(field.before) + L" -> " + shown(field.after));
    }
    return lines;
}
