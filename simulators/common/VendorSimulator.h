#pragma once

#include "simulators/common/Scenario.h"
#include "simulators/common/SimulatorSetup.h"

#include <optional>
#include <string>

// What both simulated libraries do alike around their entry points: the gate
// a request passes first (a readable scenario, an open session, no failure
// injected by the scenario) and the log line of every answer. Each library
// names the status values it refuses with and the entry point that opens its
// session.
class VendorSimulator {
protected:
    // The library's own status for a scenario that could not be read, and
    // for a call before its session was opened.
    struct GateStatuses {
        int error;
        int notInitialised;
    };

    struct Refusal {
        int status;
        std::string reason;
    };

    VendorSimulator(SimulatorSetup setup, GateStatuses statuses, std::string sessionEntry);
    ~VendorSimulator() = default;
    VendorSimulator(const VendorSimulator&) = delete;
    VendorSimulator& operator=(const VendorSimulator&) = delete;

    // The scenario's part for this library, with the failures it injects.
    virtual const Scenario::Library& library() const = 0;

    // For the entry point that opens the session: the scenario must be
    // readable and must not fail the entry point.
    std::optional<Refusal> opening(const char* entry) const;
    // For every other entry point that needs the session.
    std::optional<Refusal> gate(const char* entry) const;
    std::optional<Refusal> injected(const char* entry) const;

    // Logs the call with the status it is answered and the reason, if any,
    // and returns the status.
    int answer(const std::string& call, int status, const std::string& reason = {}) const;
    int answer(const std::string& call, const Refusal& refusal) const;

    SimulatorSetup setup;
    bool sessionOpen = false;

private:
    std::optional<Refusal> unreadable() const;

    GateStatuses gateStatuses;
    std::string notOpened;
};
