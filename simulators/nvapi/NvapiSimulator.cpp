/*
 * Simulates NVAPI's entry points over the scenario's GPUs and the monitors on their outputs,
 * answering each call with an NVAPI status and logging it. Each entry point but getEdid runs the
 * shared checks from VendorSimulator first, then checks handles and arguments in a fixed order,
 * and only then touches the simulated displays. GPU handles are made-up pointer values computed
 * from a GPU's position in nvapi.gpus, and findGpu maps them back by recomputing each one. Display
 * contents are restored from setup.state on construction and saved after writes longer than one
 * byte.
 */
#include "simulators/nvapi/NvapiSimulator.h"

#include "simulators/common/Hex.h"

#include <algorithm>
#include <bit>
#include <span>
#include <utility>

namespace {

// NVAPI's status codes.
constexpr int nvapiOk = 0;
constexpr int nvapiError = -1;
constexpr int nvapiNotInitialised = -4;
constexpr int nvapiInvalidArgument = -5;
constexpr int nvapiIncompatibleStructVersion = -9;
constexpr int nvapiNotSupported = -104;
constexpr int nvapiExpectedPhysicalGpuHandle = -101;

// NV_I2C_SPEED_DEPRECATED: i2cSpeed's value when i2cSpeedKhz carries the speed.
constexpr std::uint32_t deprecatedSpeed = 0xFFFF;
// The last NV_I2C_SPEED value (400 kHz).
constexpr std::uint32_t fastestSpeed = 6;
// An offset byte and at most a whole EEPROM of data.
constexpr std::uint32_t largestData = 1 + Eeprom::capacity;

// Handles are made to use the upper half of a 64-bit pointer, so that a
// caller that cuts them to 32 bits is refused.
constexpr std::uint64_t handleBase = sizeof(void*) == 8 ? 0x4E56'0000'0000'1000 : 0x4E56'1000;
// Consecutive GPUs are 0x10 apart, so on a 64-bit build the GPU at position 2 gets
// 0x4E56'0000'0000'1020.
constexpr std::uint64_t handleStep = 0x10;

NvapiGpuHandle handleOf(std::size_t number)
{
    return reinterpret_cast<NvapiGpuHandle>(static_cast<std::uintptr_t>(handleBase + number * handleStep));
}

}

// Without a readable scenario nvapi stays default-constructed, so restore is handed whatever
// displays that default holds.
NvapiSimulator::NvapiSimulator(SimulatorSetup simulatorSetup)
    : VendorSimulator(std::move(simulatorSetup), {nvapiError, nvapiNotInitialised}, "NvAPI_Initialize")
{
    if (setup.scenario) {
        nvapi = setup.scenario->nvapi;
    }
    setup.state.restore(displays());
}

void* NvapiSimulator::queryInterface(std::uint32_t id, const char* name, void* address) const
{
    const std::string call = "nvapi_QueryInterface id=" + hexWord(id, 8) + " (" + (name ? name : "unknown") + ")";
    // With no scenario every ID, known or not, is answered with null and the setup's error is
    // logged.
    if (!setup.scenario) {
        setup.log.write(call + " -> null (" + setup.error + ")");
        return nullptr;
    }
    // A known ID listed as missing is answered with null and tagged as injected; an unknown ID is
    // null through its null address and is tagged only if also listed.
    const bool missing = nvapi.missingInterfaces.contains(id);
    void* const result = missing ? nullptr : address;
    setup.log.write(call + " -> " + (result ? "entry" : "null") + (missing ? " (injected)" : ""));
    return result;
}

int NvapiSimulator::initialize()
{
    const std::string call = "NvAPI_Initialize";
    if (const auto refusal = opening("NvAPI_Initialize")) {
        return answer(call, *refusal);
    }
    // Reached only when the opening check passes; a refused initialise leaves sessionOpen as it
    // was.
    sessionOpen = true;
    return answer(call, nvapiOk);
}

int NvapiSimulator::unload()
{
    const std::string call = "NvAPI_Unload";
    // The injected failure is checked before sessionOpen, so it is reported even when no session
    // is open.
    if (const auto refusal = injected("NvAPI_Unload")) {
        return answer(call, *refusal);
    }
    if (!sessionOpen) {
        return answer(call, nvapiNotInitialised, "not initialised");
    }
    sessionOpen = false;
    return answer(call, nvapiOk);
}

int NvapiSimulator::enumPhysicalGpus(NvapiGpuHandle* handles, std::uint32_t* count)
{
    const std::string call = "NvAPI_EnumPhysicalGPUs";
    if (const auto refusal = gate("NvAPI_EnumPhysicalGPUs")) {
        return answer(call, *refusal);
    }
    if (!handles || !count) {
        return answer(call, nvapiInvalidArgument, "no handle array or count");
    }
    // The array has room for 64; a scenario with more GPUs shows a caller
    // that trusts the count over the array.
    const std::size_t filled = std::min(nvapi.gpus.size(), nvapiMaxPhysicalGpus);
    // Handles are positions: handles[i] is handleOf(i), and with no GPUs the count is 0 and the
    // call still succeeds.
    for (std::size_t i = 0; i < filled; ++i) {
        handles[i] = handleOf(i);
    }
    *count = static_cast<std::uint32_t>(nvapi.gpus.size());
    return answer(call + " count=" + std::to_string(*count), nvapiOk);
}

int NvapiSimulator::getConnectedOutputs(NvapiGpuHandle gpu, std::uint32_t* mask)
{
    const std::string call = "NvAPI_GPU_GetConnectedOutputs gpu=" + gpuText(gpu);
    if (const auto refusal = gate("NvAPI_GPU_GetConnectedOutputs")) {
        return answer(call, *refusal);
    }
    // The handle is checked before the mask pointer and an injected outputs failure only after
    // both, so a bad argument wins over the injection.
    const Scenario::Gpu* found = findGpu(gpu);
    if (!found) {
        return answer(call, nvapiExpectedPhysicalGpuHandle, "not a physical GPU handle");
    }
    if (!mask) {
        return answer(call, nvapiInvalidArgument, "no mask");
    }
    if (found->outputsFailure) {
        return answer(call, *found->outputsFailure, "injected");
    }
    *mask = outputsOf(*found);
    return answer(call + " mask=" + hexWord(*mask, 8), nvapiOk);
}

int NvapiSimulator::getEdid(NvapiGpuHandle gpu, std::uint32_t outputId, void*)
{
    // Every argument is logged but none is checked, not even by the gate, and the EDID buffer is
    // never touched.
    return answer("NvAPI_GPU_GetEDID gpu=" + gpuText(gpu) + " output=" + hexWord(outputId, 8), nvapiNotSupported,
                  "not simulated");
}

int NvapiSimulator::i2cRead(NvapiGpuHandle gpu, NvapiI2cInfo* info)
{
    return i2cTransfer("NvAPI_I2CRead", gpu, info, true);
}

int NvapiSimulator::i2cWrite(NvapiGpuHandle gpu, NvapiI2cInfo* info)
{
    return i2cTransfer("NvAPI_I2CWrite", gpu, info, false);
}

int NvapiSimulator::i2cTransfer(const char* entry, NvapiGpuHandle gpu, NvapiI2cInfo* info, bool read)
{
    // Checks run gate, handle, record pointer, version, then request fields; each refusal is
    // logged with as much of the request as was read by then.
    std::string call = std::string(entry) + " gpu=" + gpuText(gpu);
    if (const auto refusal = gate(entry)) {
        return answer(call, *refusal);
    }
    Scenario::Gpu* found = findGpu(gpu);
    if (!found) {
        return answer(call, nvapiExpectedPhysicalGpuHandle, "not a physical GPU handle");
    }
    if (!info) {
        return answer(call, nvapiInvalidArgument, "no request record");
    }
    // Nothing past the version word is looked at before the version says
    // how large the caller's record is.
    call += " version=" + hexWord(info->version, 8);
    // On a 64-bit build the expected word is 56 | 2 << 16 = 0x00020038; a record of another size
    // or version is refused before its other fields are read.
    if (info->version != nvapiI2cInfoVersion) {
        return answer(call, nvapiIncompatibleStructVersion, "expected " + hexWord(nvapiI2cInfoVersion, 8));
    }
    call += " mask=" + hexWord(info->displayMask, 8) + " ddc=" + std::to_string(info->bIsDDCPort)
        + " address=" + hexWord(info->i2cDevAddress, 2) + " register=" + (info->pbI2cRegAddress ? "set" : "none") + "/"
        + std::to_string(info->regAddrSize) + " size=" + std::to_string(info->cbSize)
        + " speed=" + hexWord(info->i2cSpeed, 4) + " khz=" + std::to_string(info->i2cSpeedKhz);
    if (const auto refusal = checkI2cRequest(*found, *info, read)) {
        return answer(call, *refusal);
    }
    const std::span data(info->pbData, info->cbSize);
    if (!read) {
        call += " data=" + hexBytes(data);
    }
    // The output is the index of the mask's single bit, so mask 0x4 finds the display with id 2; a
    // scenario-set outputs mask can name an output with no display, which lands here.
    const auto display = std::ranges::find(found->displays, std::countr_zero(info->displayMask), &SimDisplay::id);
    if (display == found->displays.end()) {
        return answer(call, nvapiError, "no monitor answers on this output");
    }
    const bool acknowledged =
        read ? display->read(info->i2cDevAddress, data) : display->write(info->i2cDevAddress, data);
    if (!acknowledged) {
        return answer(call, nvapiError, "no acknowledge");
    }
    // A one-byte write only carries the offset byte, so only longer writes change what is saved.
    if (!read && data.size() > 1) {
        setup.state.save(displays());
    }
    return answer(call, nvapiOk);
}

std::optional<NvapiSimulator::Refusal> NvapiSimulator::checkI2cRequest(const Scenario::Gpu& gpu,
                                                                       const NvapiI2cInfo& info, bool read) const
{
    // One bit, and a connected one: with outputs 0x5, mask 0x4 passes while 0x6 (two bits) and 0x2
    // (not connected) are refused.
    if (!std::has_single_bit(info.displayMask) || (info.displayMask & outputsOf(gpu)) == 0) {
        return Refusal{nvapiInvalidArgument, "the display mask is not one connected output"};
    }
    if (info.bIsDDCPort != 1) {
        return Refusal{nvapiInvalidArgument, "only the DDC port is simulated"};
    }
    if (info.pbI2cRegAddress || info.regAddrSize != 0) {
        return Refusal{nvapiInvalidArgument, "register addresses are not simulated"};
    }
    // A zero cbSize needs no buffer; otherwise a buffer is required and the size may not exceed
    // the offset byte plus the EEPROM's capacity.
    if (info.cbSize > largestData || (info.cbSize > 0 && !info.pbData)) {
        return Refusal{nvapiInvalidArgument, "bad data buffer"};
    }
    // Only the kHz form is accepted: i2cSpeed must be the deprecated marker and i2cSpeedKhz an
    // NV_I2C_SPEED value no higher than 6.
    if (info.i2cSpeed != deprecatedSpeed || info.i2cSpeedKhz > fastestSpeed) {
        return Refusal{nvapiInvalidArgument, "bad speed fields"};
    }
    // The address's low bit must match the direction: 0xA1 for a read, 0xA0 for a write.
    if (((info.i2cDevAddress & 1) != 0) != read) {
        return Refusal{nvapiInvalidArgument, "the address's read bit does not fit the transfer"};
    }
    return std::nullopt;
}

const Scenario::Library& NvapiSimulator::library() const
{
    return nvapi;
}

// Non-const because transfers change the found GPU's displays.
Scenario::Gpu* NvapiSimulator::findGpu(NvapiGpuHandle handle)
{
    for (std::size_t i = 0; i < nvapi.gpus.size(); ++i) {
        if (handleOf(i) == handle) {
            return &nvapi.gpus[i];
        }
    }
    return nullptr;
}

// A known GPU is named by its position; any other handle is shown as "invalid:" followed by its
// high and low 32 bits as one hex value, the low half's first two characters cut.
std::string NvapiSimulator::gpuText(NvapiGpuHandle handle)
{
    const Scenario::Gpu* gpu = findGpu(handle);
    if (gpu) {
        return std::to_string(gpu - nvapi.gpus.data());
    }
    const auto value = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(handle));
    return "invalid:" + hexWord(static_cast<std::uint32_t>(value >> 32), 8)
        + hexWord(static_cast<std::uint32_t>(value), 8).substr(2);
}

// Each display sets the bit of its id, so displays 0 and 2 give 0x5, unless the scenario sets
// outputs, which then wins.
std::uint32_t NvapiSimulator::outputsOf(const Scenario::Gpu& gpu) const
{
    std::uint32_t mask = 0;
    for (const SimDisplay& display : gpu.displays) {
        mask |= 1u << display.id;
    }
    return gpu.outputs.value_or(mask);
}

// Pointers into each GPU's display vector, in GPU order, valid while nvapi.gpus and those vectors
// are not resized.
std::vector<SimDisplay*> NvapiSimulator::displays()
{
    std::vector<SimDisplay*> all;
    for (Scenario::Gpu& gpu : nvapi.gpus) {
        for (SimDisplay& display : gpu.displays) {
            all.push_back(&display);
        }
    }
    return all;
}
