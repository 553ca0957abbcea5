/*
 * Gives vendor entry points one order of checks. An unreadable scenario refuses first with its
 * error. Gated calls are then refused with notInitialised while no session is open. Last comes a
 * failure the scenario injects for that entry. answer logs the call with its status and reason and
 * returns the status for the entry to hand back.
 */
#include "simulators/common/VendorSimulator.h"

#include <utility>

VendorSimulator::VendorSimulator(SimulatorSetup simulatorSetup, GateStatuses statuses, std::string sessionEntry)
    : setup(std::move(simulatorSetup))
    , gateStatuses(statuses)
    , notOpened(std::move(sessionEntry) + " has not succeeded")
{
}

std::optional<VendorSimulator::Refusal> VendorSimulator::opening(const char* entry) const
{
    if (auto refusal = unreadable()) {
        return refusal;
    }
    return injected(entry);
}

std::optional<VendorSimulator::Refusal> VendorSimulator::gate(const char* entry) const
{
    if (auto refusal = unreadable()) {
        return refusal;
    }
    // opening skips this check, since it is the call that opens the session.
    if (!sessionOpen) {
        return Refusal{gateStatuses.notInitialised, notOpened};
    }
    return injected(entry);
}

std::optional<VendorSimulator::Refusal> VendorSimulator::injected(const char* entry) const
{
    const auto& failures = library().failures;
    // Failures are keyed by entry name; an entry absent from the map goes on normally.
    const auto found = failures.find(entry);
    if (found == failures.end()) {
        return std::nullopt;
    }
    return Refusal{found->second, "injected"};
}

int VendorSimulator::answer(const std::string& call, int status, const std::string& reason) const
{
    setup.log.write(call + " -> " + std::to_string(status) + (reason.empty() ? "" : " (" + reason + ")"));
    return status;
}

int VendorSimulator::answer(const std::string& call, const Refusal& refusal) const
{
    return answer(call, refusal.status, refusal.reason);
}

std::optional<VendorSimulator::Refusal> VendorSimulator::unreadable() const
{
    if (setup.scenario) {
        return std::nullopt;
    }
    return Refusal{gateStatuses.error, setup.error};
}
