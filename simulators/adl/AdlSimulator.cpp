/*
 * Answers the seven ADL entry points from the scenario's ADL part. The constructor copies that
 * part into adl and then restores the saved EEPROM contents onto its displays. Every operation
 * builds a text of its call and arguments first, runs its checks in a fixed order and returns
 * through answer, so a refused call is logged with the same arguments as a successful one. Four
 * operations pass the base class's gate first; mainControlCreate uses opening, mainControlDestroy
 * uses injected, and edidDataGet uses neither. The callback kept by mainControlCreate is what
 * displayInfoGet allocates with, and transfer saves the state after writes that carry data.
 */
#include "simulators/adl/AdlSimulator.h"

#include "simulators/common/Hex.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>

namespace {

// ADL's status codes.
constexpr int adlOk = 0;
constexpr int adlError = -1;
constexpr int adlNotInitialised = -2;
constexpr int adlInvalidParameter = -3;
constexpr int adlInvalidParameterSize = -4;
constexpr int adlInvalidAdapterIndex = -5;
constexpr int adlInvalidDisplayIndex = -7;
constexpr int adlNotSupported = -8;
constexpr int adlNullPointer = -9;

// An address byte, an offset byte and at most a whole EEPROM of data.
constexpr int largestSend = 2 + Eeprom::capacity;

template <std::size_t size>
void copyText(char (&field)[size], const std::string& text)
{
    // Copies at most size - 1 characters and never writes the last byte, so the field ends in NUL
    // only because every caller zeroes the whole record before filling it; 300 characters into a
    // 256-byte field keep the first 255.
    std::strncpy(field, text.c_str(), size - 1);
}

std::string pointerText(const void* pointer)
{
    return pointer ? "set" : "null";
}

std::string sentText(int sendSize, const char* sendData)
{
    // Bytes are shown only for a send size that checkDdcRequest would accept, so the log never
    // reads more than a valid request holds; a size of 0 or 259 with a buffer gives "?".
    if (!sendData || sendSize < 1 || sendSize > largestSend) {
        return sendData ? "?" : "null";
    }
    return hexBytes(std::span(reinterpret_cast<const std::uint8_t*>(sendData), static_cast<std::size_t>(sendSize)));
}

void fillAdapterInfo(AdlAdapterInfo& info, const Scenario::Adapter& adapter, std::size_t position)
{
    // position is the record's place in the output array, not adapter.index: it numbers the UDID
    // and PNP suffixes, the display name (position 0 gives \\.\DISPLAY1) and iOSDisplayIndex.
    const std::string number = std::to_string(position);
    info.iSize = sizeof(AdlAdapterInfo);
    info.iAdapterIndex = adapter.index;
    copyText(info.strUDID, "PCI_VEN_1002&DEV_73BF&SUBSYS_0E3A1002&REV_C1_" + number);
    info.iBusNumber = 3;
    info.iVendorID = 1002;
    copyText(info.strAdapterName, "Simulated Radeon RX 6800");
    copyText(info.strDisplayName, "\\\\.\\DISPLAY" + std::to_string(position + 1));
    info.iPresent = 1;
    info.iExist = 1;
    copyText(info.strDriverPath, "\\Registry\\Machine\\System\\CurrentControlSet\\Services\\amdkmdag");
    // Copies all 256 bytes whatever they hold, both the source array and the field being 256
    // bytes, so a path that fills the array with no NUL reaches the record that way.
    std::memcpy(info.strDriverPathExt, adapter.path.data(), sizeof(info.strDriverPathExt));
    // The field after the path holds text too: a reader that runs past an
    // unterminated path shows it.
    copyText(info.strPNPString, "PCI\\VEN_1002&DEV_73BF&SUBSYS_0E3A1002&REV_C1\\4&" + number);
    info.iOSDisplayIndex = static_cast<std::int32_t>(position);
}

void fillDisplayInfo(AdlDisplayInfo& info, const Scenario::Adapter& adapter, const SimDisplay& display)
{
    // Both index pairs carry the scenario's display id and adapter index, the numbers that
    // findAdapter and findDisplay later match against.
    info.iDisplayLogicalIndex = display.id;
    info.iDisplayPhysicalIndex = display.id;
    info.iDisplayLogicalAdapterIndex = adapter.index;
    info.iDisplayPhysicalAdapterIndex = adapter.index;
    copyText(info.strDisplayName, "Simulated display " + std::to_string(display.id));
    copyText(info.strDisplayManufacturerName, "Oskal simulator");
}

}

AdlSimulator::AdlSimulator(SimulatorSetup simulatorSetup)
    : VendorSimulator(std::move(simulatorSetup), {adlError, adlNotInitialised}, "ADL_Main_Control_Create")
{
    // Without a scenario adl keeps its defaults: no adapters, no count override, no hidden exports
    // and no injected failures.
    if (setup.scenario) {
        adl = setup.scenario->adl;
    }
    // Must follow the copy into adl: displays() hands out pointers into adl's adapters, so the
    // restored contents land in the EEPROMs that later calls use.
    setup.state.restore(displays());
}

int AdlSimulator::mainControlCreate(AdlAllocate callback, int enumConnectedAdapters)
{
    // Built before any check so that a refused call is logged with its arguments too; the callback
    // shows only as set or null.
    const std::string call = "ADL_Main_Control_Create callback=" + pointerText(reinterpret_cast<const void*>(callback))
        + " connected=" + std::to_string(enumConnectedAdapters);
    if (const auto refusal = opening("ADL_Main_Control_Create")) {
        return answer(call, *refusal);
    }
    // The callback is kept for displayInfoGet, which allocates the display array it hands out
    // through it.
    if (!callback) {
        return answer(call, adlNullPointer, "no allocation callback");
    }
    allocate = callback;
    sessionOpen = true;
    return answer(call, adlOk);
}

int AdlSimulator::mainControlDestroy()
{
    const std::string call = "ADL_Main_Control_Destroy";
    if (const auto refusal = injected("ADL_Main_Control_Destroy")) {
        return answer(call, *refusal);
    }
    // A destroy without a create, or a second destroy, is refused with adlNotInitialised.
    if (!sessionOpen) {
        return answer(call, adlNotInitialised, "not created");
    }
    sessionOpen = false;
    allocate = nullptr;
    return answer(call, adlOk);
}

int AdlSimulator::numberOfAdaptersGet(int* count)
{
    const std::string call = "ADL_Adapter_NumberOfAdapters_Get";
    if (const auto refusal = gate("ADL_Adapter_NumberOfAdapters_Get")) {
        return answer(call, *refusal);
    }
    if (!count) {
        return answer(call, adlNullPointer, "no count");
    }
    *count = adl.adapterCount.value_or(static_cast<int>(adl.adapters.size()));
    // The count may differ from the records adapterInfoGet fills: with adapter-count 5 and two
    // adapters the caller reads 5 here, but adapterInfoGet asks room for, and fills, only two.
    return answer(call + " count=" + std::to_string(*count), adlOk);
}

int AdlSimulator::adapterInfoGet(AdlAdapterInfo* info, int inputSize)
{
    const std::string call =
        "ADL_Adapter_AdapterInfo_Get info=" + pointerText(info) + " size=" + std::to_string(inputSize);
    if (const auto refusal = gate("ADL_Adapter_AdapterInfo_Get")) {
        return answer(call, *refusal);
    }
    if (!info) {
        return answer(call, adlNullPointer, "no buffer");
    }
    // A few adapters of a few hundred bytes each: far inside long long.
    const auto needed = static_cast<long long>(adl.adapters.size() * sizeof(AdlAdapterInfo));
    // Two adapters need 2 * 1572 = 3144 bytes, so a size of 3143 is refused; with no adapters any
    // size from 0 up passes and nothing is written.
    if (inputSize < needed) {
        return answer(call, adlInvalidParameterSize, "needs " + std::to_string(needed) + " bytes");
    }
    for (std::size_t i = 0; i < adl.adapters.size(); ++i) {
        // Zeroed first so that copyText's unwritten last byte and the fields fillAdapterInfo skips
        // read as 0.
        info[i] = AdlAdapterInfo{};
        fillAdapterInfo(info[i], adl.adapters[i], i);
    }
    return answer(call, adlOk);
}

int AdlSimulator::displayInfoGet(int adapterIndex, int* count, AdlDisplayInfo** info, int forceDetect)
{
    const std::string call =
        "ADL_Display_DisplayInfo_Get adapter=" + std::to_string(adapterIndex) + " force=" + std::to_string(forceDetect);
    if (const auto refusal = gate("ADL_Display_DisplayInfo_Get")) {
        return answer(call, *refusal);
    }
    if (!count || !info) {
        return answer(call, adlNullPointer, "no count or array pointer");
    }
    // Checked before the adapter lookup, so forceDetect 2 on an unknown adapter gives
    // adlInvalidParameter, not adlInvalidAdapterIndex.
    if (forceDetect != 0 && forceDetect != 1) {
        return answer(call, adlInvalidParameter, "force detection is 0 or 1");
    }
    const Scenario::Adapter* adapter = findAdapter(adapterIndex);
    if (!adapter) {
        return answer(call, adlInvalidAdapterIndex, "no such adapter");
    }
    if (adapter->listFailure) {
        return answer(call, *adapter->listFailure, "injected");
    }
    // The injected case answers adlOk with a nonzero count and no array, whatever displays the
    // adapter really has.
    if (adapter->nullListCount) {
        *count = *adapter->nullListCount;
        *info = nullptr;
        return answer(call + " count=" + std::to_string(*count) + " array=null", adlOk, "injected");
    }
    const int displayCount = static_cast<int>(adapter->displays.size());
    *count = displayCount;
    *info = nullptr;
    // With no displays the callback is never called and the caller gets count 0, a null array and
    // adlOk; otherwise one block of count * 552 bytes is asked for, 1656 for three displays.
    if (displayCount > 0) {
        *info = static_cast<AdlDisplayInfo*>(allocate(displayCount * static_cast<int>(sizeof(AdlDisplayInfo))));
        // On a null block the call fails, but *count already holds the display count.
        if (!*info) {
            return answer(call, adlError, "the allocation callback gave no memory");
        }
        // Each record is zeroed before filling, for the same reason as in adapterInfoGet.
        for (int i = 0; i < displayCount; ++i) {
            (*info)[i] = AdlDisplayInfo{};
            fillDisplayInfo((*info)[i], *adapter, adapter->displays[static_cast<std::size_t>(i)]);
        }
    }
    return answer(call + " count=" + std::to_string(displayCount), adlOk);
}

int AdlSimulator::edidDataGet(int adapterIndex, int displayIndex, void*)
{
    const std::string call =
        "ADL_Display_EdidData_Get adapter=" + std::to_string(adapterIndex) + " display=" + std::to_string(displayIndex);
    // No gate and no argument checks: every call, before or after a create, answers
    // adlNotSupported and leaves the buffer untouched.
    return answer(call, adlNotSupported, "not simulated");
}

int AdlSimulator::ddcBlockAccessGet(int adapterIndex, int displayIndex, int option, int commandIndex, int sendSize,
                                    char* sendData, int* receiveSize, char* receiveData)
{
    const std::string call = "ADL_Display_DDCBlockAccess_Get adapter=" + std::to_string(adapterIndex)
        + " display=" + std::to_string(displayIndex) + " option=" + std::to_string(option)
        + " command=" + std::to_string(commandIndex) + " send=" + sentText(sendSize, sendData)
        + " receive=" + (receiveSize ? std::to_string(*receiveSize) : "null");
    if (const auto refusal = gate("ADL_Display_DDCBlockAccess_Get")) {
        return answer(call, *refusal);
    }
    // The request's shape is checked before the lookups, so a malformed request to an unknown
    // adapter is refused as malformed.
    if (const auto refusal = checkDdcRequest(option, commandIndex, sendSize, sendData, receiveSize, receiveData)) {
        return answer(call, *refusal);
    }
    Scenario::Adapter* adapter = findAdapter(adapterIndex);
    if (!adapter) {
        return answer(call, adlInvalidAdapterIndex, "no such adapter");
    }
    SimDisplay* display = findDisplay(*adapter, displayIndex);
    if (!display) {
        return answer(call, adlInvalidDisplayIndex, "no such display on the adapter");
    }
    return transfer(call, *display, sendSize, sendData, receiveSize, receiveData);
}

std::optional<AdlSimulator::Refusal> AdlSimulator::checkDdcRequest(int option, int commandIndex, int sendSize,
                                                                   const char* sendData, const int* receiveSize,
                                                                   const char* receiveData) const
{
    // A write is receive size 0 with 1 to 258 bytes sent (address byte, offset byte, up to 256
    // data bytes); a read is a positive receive size with a receive buffer and exactly one sent
    // byte.
    if (!sendData || !receiveSize) {
        return Refusal{adlNullPointer, "no send buffer or receive size"};
    }
    if (option != 0 || commandIndex != 0) {
        return Refusal{adlInvalidParameter, "only plain transfers (option 0, command 0) are simulated"};
    }
    if (sendSize < 1 || sendSize > largestSend) {
        return Refusal{adlInvalidParameterSize, "send size out of range"};
    }
    if (*receiveSize < 0) {
        return Refusal{adlInvalidParameterSize, "negative receive size"};
    }
    if (*receiveSize > 0 && !receiveData) {
        return Refusal{adlNullPointer, "no receive buffer"};
    }
    if (*receiveSize > 0 && sendSize != 1) {
        return Refusal{adlInvalidParameter, "a read sends only the device's read address"};
    }
    return std::nullopt;
}

int AdlSimulator::transfer(const std::string& call, SimDisplay& display, int sendSize, const char* sendData,
                           int* receiveSize, char* receiveData)
{
    const auto* sent = reinterpret_cast<const std::uint8_t*>(sendData);
    if (*receiveSize == 0) {
        // Receive size 0 means a write: the first sent byte is the device address and the rest,
        // possibly empty, is the write's data.
        if (!display.write(sent[0], std::span(sent + 1, static_cast<std::size_t>(sendSize - 1)))) {
            return answer(call, adlError, "no acknowledge");
        }
        // Only three or more bytes carry data past the offset byte; an address alone or address
        // plus offset changes no cells, so the state is saved only when contents may have changed.
        if (sendSize > 2) {
            setup.state.save(displays());
        }
        return answer(call, adlOk);
    }
    // The display fills a buffer of exactly the requested length, so the caller's buffer is
    // untouched unless the read succeeds.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(*receiveSize));
    if (!display.read(sent[0], bytes)) {
        return answer(call, adlError, "no acknowledge");
    }
    // A shorter answer fills only the front of the caller's buffer; a longer
    // reported length never writes past it.
    const int reported = display.receiveLength.value_or(*receiveSize);
    // With 128 requested and receive-length 64, 64 bytes are copied and 64 reported; with
    // receive-length 300, 128 are copied and 300 reported.
    std::memcpy(receiveData, bytes.data(), static_cast<std::size_t>(std::min(reported, *receiveSize)));
    *receiveSize = reported;
    return answer(call + " received=" + std::to_string(reported), adlOk);
}

const Scenario::Library& AdlSimulator::library() const
{
    // Gives the base class adl seen as its Library part, which holds the hidden exports and the
    // injected failures.
    return adl;
}

Scenario::Adapter* AdlSimulator::findAdapter(int adapterIndex)
{
    // With repeated indexes the first adapter in scenario order wins; the pointer stays valid
    // because the code shown never resizes adl.adapters after construction.
    const auto found = std::ranges::find(adl.adapters, adapterIndex, &Scenario::Adapter::index);
    return found == adl.adapters.end() ? nullptr : &*found;
}

SimDisplay* AdlSimulator::findDisplay(Scenario::Adapter& adapter, int displayIndex)
{
    const auto found = std::ranges::find(adapter.displays, displayIndex, &SimDisplay::id);
    return found == adapter.displays.end() ? nullptr : &*found;
}

std::vector<SimDisplay*> AdlSimulator::displays()
{
    // Every display of every adapter in scenario order, the same order on each call, for both the
    // restore and the save.
    std::vector<SimDisplay*> all;
    for (Scenario::Adapter& adapter : adl.adapters) {
        for (SimDisplay& display : adapter.displays) {
            all.push_back(&display);
        }
    }
    return all;
}
