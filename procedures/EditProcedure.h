#pragma once

#include "data/block/DisplayData.h"
#include "data/edid/EdidModes.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Changes to an EDID, made in their order on a copy: each change's value
// read, the change made, and what it changed reported in the summary's
// fields. Nothing is kept when one change cannot be made.
class EditProcedure {
public:
    // An edit's option (--name, --range, ...) and its value, as typed.
    struct Request {
        std::wstring option;
        std::wstring value;
    };

    enum class Result {
        done,
        // The data are not an EDID, or its header is damaged.
        notEdid,
        damagedHeader,
        // A request's value cannot be read; problem says why.
        badValue,
        // A change cannot be made; problem says why. A product ID that is
        // not one is refused so too, before any change is made.
        refused,
        // Range limits would leave out modes the EDID lists (modesLeftOut).
        modesLeftOut,
    };

    // A summary field a change made, changed or removed.
    struct FieldChange {
        std::wstring name;
        std::optional<std::wstring> before;
        std::optional<std::wstring> after;
    };

    struct StepReport {
        bool changed = false;
        std::vector<FieldChange> fields;
        // Bytes that differ, told when no field shows the change.
        std::size_t bytesChanged = 0;
    };

    struct Outcome {
        Result result = Result::done;
        // The request that failed.
        std::size_t failed = 0;
        std::wstring problem;
        std::vector<EdidModes::Mode> modesLeftOut;
        // One per change made, in order, up to the one that failed.
        std::vector<StepReport> steps;
        // The data with every change made; when one failed, the data as given.
        DisplayData data;
    };

    // With force, range limits may leave out the EDID's own modes.
    static Outcome run(const DisplayData& data, const std::vector<Request>& requests, bool force);
    // What a step changed, a line each: "field: old -> new", "(none)" for a
    // field that is not there, or how many bytes changed where no field
    // shows it, or that there was nothing to change.
    static std::vector<std::wstring> stepLines(const StepReport& step);
    // Why range limits are refused that leave out these modes.
    static std::wstring modesLeftOutText(const std::vector<EdidModes::Mode>& modes);
};
