/*
 * Keeps the data an edit started from, a working copy with the changes made so far, and the list
 * of those changes. Each change is tried by running EditProcedure on the working copy alone, and
 * make keeps it only when the run is done. apply replays every kept change, then any more, on the
 * start data in one run. The static helpers read fields back from data, or build values in the
 * form edit's options read.
 */
#include "procedures/EditDraft.h"

#include "data/block/DisplayDataLayout.h"
#include "data/block/TextChars.h"
#include "data/edid/EdidRangeLimits.h"
#include "data/edid/EdidSerialNumber.h"
#include "data/edid/EdidText.h"

namespace {

std::wstring descriptorText(const DisplayData& data, std::uint8_t tag)
{
    const auto text = EdidText::descriptor(data, tag);
    // A descriptor the EDID lacks is shown as empty text.
    return text ? TextChars::widened(*text) : L"";
}

}

EditDraft::EditDraft(const DisplayData& data)
    : start(data)
    , current(data)
{
}

const DisplayData& EditDraft::original() const
{
    return start;
}

const DisplayData& EditDraft::working() const
{
    return current;
}

const std::vector<EditDraft::Request>& EditDraft::made() const
{
    return changes;
}

EditProcedure::Outcome EditDraft::attempt(const Request& request) const
{
    // force is off, so range limits that leave out listed modes come back as modesLeftOut and are
    // not written.
    return EditProcedure::run(current, {request}, false);
}

std::optional<std::wstring> EditDraft::refusal(const Request& request) const
{
    const EditProcedure::Outcome outcome = attempt(request);
    if (outcome.result == EditProcedure::Result::done) {
        return std::nullopt;
    }
    return problem(outcome);
}

EditProcedure::Outcome EditDraft::make(const Request& request)
{
    EditProcedure::Outcome outcome = attempt(request);
    if (outcome.result == EditProcedure::Result::done) {
        // Only a done outcome moves the working copy and is recorded, so made lists only changes
        // that succeeded.
        current = outcome.data;
        changes.push_back(request);
    }
    return outcome;
}

EditProcedure::Outcome EditDraft::apply(const std::vector<Request>& more) const
{
    std::vector<Request> all = changes;
    all.insert(all.end(), more.begin(), more.end());
    // Replaying from start gives one outcome whose failed index counts from the first change made;
    // on any failure its data are start unchanged.
    return EditProcedure::run(start, all, false);
}

std::wstring EditDraft::problem(const EditProcedure::Outcome& outcome)
{
    // A modesLeftOut outcome has no problem text, so its words are built from the modes.
    return outcome.result == EditProcedure::Result::modesLeftOut ? EditProcedure::modesLeftOutText(outcome.modesLeftOut)
                                                                 : outcome.problem;
}

bool EditDraft::changesRange(const EditProcedure::Outcome& outcome) const
{
    return EdidRangeLimits::read(outcome.data) != EdidRangeLimits::read(current);
}

std::wstring EditDraft::name(const DisplayData& data)
{
    return descriptorText(data, EdidLayout::productNameTag);
}

std::wstring EditDraft::serial(const DisplayData& data)
{
    return std::to_wstring(EdidSerialNumber::read(data));
}

std::wstring EditDraft::serialText(const DisplayData& data)
{
    return descriptorText(data, EdidLayout::serialTextTag);
}

std::wstring EditDraft::productId(const DisplayData& data)
{
    std::wstring id;
    return data.productId(id) ? id : L"";
}

bool EditDraft::isRgbOnly(const DisplayData& data)
{
    const EditProcedure::Outcome outcome = EditProcedure::run(data, {{L"--rgb-only", L""}}, false);
    // A done run of one request has exactly one step, so front is there; a refusal also counts as
    // not RGB only.
    return outcome.result == EditProcedure::Result::done && !outcome.steps.front().changed;
}

std::wstring EditDraft::rangeValue(const std::wstring& minVertical, const std::wstring& maxVertical,
                                   const std::wstring& minHorizontal, const std::wstring& maxHorizontal,
                                   const std::wstring& maxClock)
{
    // For example 48, 144, 30, 160 and an empty clock give 48-144:30-160; with clock 600 it ends
    // :600.
    return minVertical + L"-" + maxVertical + L":" + minHorizontal + L"-" + maxHorizontal
        + (maxClock.empty() ? L"" : L":" + maxClock);
}

std::wstring EditDraft::modeValue(const std::wstring& width, const std::wstring& height, const std::wstring& refresh,
                                  const std::wstring& blanking)
{
    // For example 1920, 1080, 60 and rb give 1920x1080@60:rb.
    return width + L"x" + height + L"@" + refresh + L":" + blanking;
}
