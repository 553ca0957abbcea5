#pragma once

#include "data/block/DisplayData.h"
#include "procedures/EditProcedure.h"

#include <optional>
#include <string>
#include <vector>

// An edit prepared in steps, as the window's Edit dialog makes it: the
// changes to modes and extension blocks made one at a time on a working
// copy, each field's value checked on that copy as it is typed, and then
// every change applied at once to the data it started from, through the
// same procedure as the command line's edit.
class EditDraft {
public:
    using Request = EditProcedure::Request;

    // data must be an EDID whose header is intact.
    explicit EditDraft(const DisplayData& data);

    const DisplayData& original() const;
    // The original data with the changes made so far.
    const DisplayData& working() const;
    const std::vector<Request>& made() const;

    // The change tried on the working data, which keep nothing of it.
    EditProcedure::Outcome attempt(const Request& request) const;
    // Why the change cannot be made on the working data; nothing when it can.
    std::optional<std::wstring> refusal(const Request& request) const;
    // Makes the change on the working data and keeps it for apply.
    EditProcedure::Outcome make(const Request& request);
    // Every change made, then those given, on the original data.
    EditProcedure::Outcome apply(const std::vector<Request>& more) const;

    // The words of an outcome that is not done.
    static std::wstring problem(const EditProcedure::Outcome& outcome);
    // Whether an outcome's data have other range limits than the working data.
    bool changesRange(const EditProcedure::Outcome& outcome) const;

    // The values as edit's options take them, from the data.
    static std::wstring name(const DisplayData& data);
    static std::wstring serial(const DisplayData& data);
    static std::wstring serialText(const DisplayData& data);
    static std::wstring productId(const DisplayData& data);
    // Whether --rgb-only would change nothing.
    static bool isRgbOnly(const DisplayData& data);
    // --range's value from its five figures; the clock is left out when empty.
    static std::wstring rangeValue(const std::wstring& minVertical, const std::wstring& maxVertical,
                                   const std::wstring& minHorizontal, const std::wstring& maxHorizontal,
                                   const std::wstring& maxClock);
    // --add-mode's value: blanking is cvt, rb or rb2.
    static std::wstring modeValue(const std::wstring& width, const std::wstring& height, const std::wstring& refresh,
                                  const std::wstring& blanking);

private:
    DisplayData start;
    DisplayData current;
    std::vector<Request> changes;
};
