/*
 * Finds the open I2C bus that carries a DRM connector's DDC channel. find opens the adapter named
 * by the connector's links when there is one. Otherwise byKernelEdid opens each adapter of the
 * connector's card and reads the first EDID block at 0x50. It keeps the one bus whose block equals
 * the kernel's copy, sets that adapter on the connector and records it through RememberedChannels.
 * When no single adapter matches, remembered falls back to the adapter recorded earlier, if the
 * card's PCI function is unchanged and the adapter still answers with an EDID header. Every path
 * ends in a DdcChannel that holds either a bus or a state and problem text for the user.
 */
#include "display/linux/DdcChannelSearch.h"

#include "data/block/DisplayDataLayout.h"
#include "data/block/TextChars.h"
#include "display/linux/DrmConnectors.h"
#include "display/linux/RememberedChannels.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>

namespace {

// The EDID's EEPROM, 7-bit, and its base block: what the kernel's copy of
// every EDID starts with.
constexpr std::uint16_t edidDevice = 0x50;
// Only this many leading bytes of the kernel's copy and of each bus read are compared, so
// extension blocks never decide a match.
constexpr auto baseBlock = static_cast<std::size_t>(EdidLayout::blockSize);
// These are the bytes that a remembered adapter must give back at offset 0. When the kernel's copy
// no longer matches, this is the only check left.
const std::vector<std::uint8_t> edidHeader = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};

// The path is built from the number alone, as I2cBus::open builds it, so the text shown names the
// same device that was opened.
std::wstring adapterName(int adapter)
{
    return L"/dev/i2c-" + std::to_wstring(adapter);
}

// length bytes from offset 0 at 0x50 of a bus: the offset, then the read.
// Nothing else is ever written to a bus whose devices are not known.
bool readStart(I2cBus& bus, std::size_t length, std::vector<std::uint8_t>& bytes)
{
    // The offset and the read go as two transfers. If the offset write fails, no read is sent. A
    // bus that has fallen back to plain transfers takes only one message per call, so a combined
    // pair would always fail there.
    std::vector<I2cBus::Message> offset = {{edidDevice, false, {0x00}}};
    std::vector<I2cBus::Message> read = {{edidDevice, true, std::vector<std::uint8_t>(length)}};
    if (!bus.transfer(offset) || !bus.transfer(read)) {
        return false;
    }
    // bytes is replaced only on success, so a failed read leaves the caller's vector as it was.
    bytes = std::move(read.front().data);
    return true;
}

// What was open, and what was refused, of a card's adapters.
struct Candidates {
    // matching and matchingNumbers grow together, so the same index pairs a bus with its adapter
    // number.
    std::vector<std::shared_ptr<I2cBus>> matching;
    std::vector<int> matchingNumbers;
    // This stays default, with blocked false, until an adapter fails to open; after that it holds
    // the first failure's state and problem.
    DdcChannel firstRefusal;
};

// Every adapter is opened and read, even after one matches, so that a second match shows the
// choice is ambiguous. A bus that does not match is dropped when bus goes out of scope, and its
// descriptor closes then.
Candidates probe(const std::vector<int>& adapters, const std::vector<std::uint8_t>& kernelBlock,
                 const std::wstring& role)
{
    Candidates found;
    for (const int adapter : adapters) {
        std::wstring problem;
        std::wstring state;
        std::shared_ptr<I2cBus> bus = I2cBus::open(adapter, role, problem, state);
        if (!bus) {
            // Only the first refusal is kept, so a later one cannot overwrite its text with
            // another adapter's.
            if (!found.firstRefusal.blocked) {
                found.firstRefusal = {nullptr, state, problem, true, {}};
            }
            continue;
        }
        std::vector<std::uint8_t> block;
        // A bus that opens but fails the read, or gives a different block, counts neither as a
        // match nor as a refusal.
        if (readStart(*bus, baseBlock, block) && block == kernelBlock) {
            found.matching.push_back(std::move(bus));
            found.matchingNumbers.push_back(adapter);
        }
    }
    return found;
}

// Joins adapter paths with commas: {3, 7} gives "/dev/i2c-3, /dev/i2c-7", and an empty list gives
// empty text.
std::wstring adapterList(const std::vector<int>& adapters)
{
    std::wstring text;
    for (const int adapter : adapters) {
        text += (text.empty() ? L"" : L", ") + adapterName(adapter);
    }
    return text;
}

} // namespace

DdcChannel DdcChannelSearch::find(DrmConnector& connector)
{
    // A linked adapter is opened without any read to check it. Only a connector without an adapter
    // goes through the search, which may set connector.adapter.
    return connector.adapter ? linked(connector, *connector.adapter) : byKernelEdid(connector);
}

DdcChannel DdcChannelSearch::linked(const DrmConnector& connector, int adapter)
{
    DdcChannel channel;
    channel.bus = I2cBus::open(adapter, L"the DDC channel of " + TextChars::widened(connector.name), channel.problem,
                               channel.state);
    // blocked marks a named channel that would not open, which the user can mend; state and
    // problem come from I2cBus::open.
    channel.blocked = !channel.bus;
    return channel;
}

DdcChannel DdcChannelSearch::byKernelEdid(DrmConnector& connector)
{
    const std::vector<int> adapters = DrmConnectors::cardAdapters(connector.card);
    if (adapters.empty()) {
        // With no adapter below the card there is nothing to probe, and no remembered adapter
        // could be found among the card's, so that fallback is skipped.
        return notFound(connector, L"its driver gives the connector no I2C adapter, as for a DisplayPort MST stream");
    }
    std::vector<std::uint8_t> kernelBlock = DrmConnectors::kernelEdid(connector);
    // An empty or short kernel copy cannot tell adapters apart, so nothing is opened here. Only a
    // remembered adapter can help, and there is no refusal to report.
    if (kernelBlock.size() < baseBlock) {
        return remembered(connector, adapters,
                          L"its driver links no I2C adapter to the connector, and the kernel holds no EDID "
                          L"for it by which to tell its adapter among the card's",
                          {});
    }
    // The kernel's copy may carry extension blocks; trimming it to the base block makes it
    // comparable with the bytes read from each bus.
    kernelBlock.resize(baseBlock);
    const std::wstring name = TextChars::widened(connector.name);
    Candidates found = probe(adapters, kernelBlock, L"an I2C adapter of the card of " + name);
    // Exactly one match is taken. With two or more, the text names the tied adapters and no bus is
    // returned; with none, the remembered adapter is tried.
    if (found.matching.size() == 1) {
        const int adapter = found.matchingNumbers.front();
        connector.adapter = adapter;
        std::wstring route = name + L": no link names its DDC channel; " + adapterName(adapter)
            + L", below the same PCI device as its card, gives the EDID the kernel holds for it, and is taken as "
              L"its channel.";
        std::wstring problem;
        // The adapter is recorded by the card's PCI function and the adapter's kernel name, which
        // outlast a reboot, rather than by its number. A failure to record it keeps the channel:
        // the problem only joins the --verbose route text.
        if (!RememberedChannels::keep(
                connector.name,
                {DrmConnectors::cardFunction(connector.card), DrmConnectors::cardAdapterName(connector.card, adapter)},
                problem)) {
            route += L" " + problem;
        }
        return {std::move(found.matching.front()), {}, {}, false, route};
    }
    if (found.matching.size() > 1) {
        return notFound(connector,
                        L"several I2C adapters of its card (" + adapterList(found.matchingNumbers)
                            + L") give the EDID the kernel holds for it, so which one is its channel "
                              L"is not known");
    }
    // No adapter matched, and adapters that would not open are among them. Their first refusal is
    // returned only if no remembered adapter applies.
    return remembered(connector, adapters,
                      L"none of the I2C adapters of its card (" + adapterList(adapters)
                          + L") gives the EDID the kernel holds for it",
                      found.firstRefusal);
}

DdcChannel DdcChannelSearch::remembered(DrmConnector& connector, const std::vector<int>& adapters,
                                        const std::wstring& reason, const DdcChannel& refusal)
{
    // The remembered adapter counts only for the same PCI function, so a connector name that now
    // belongs to another card does not reuse it.
    const auto channel = RememberedChannels::find(connector.name);
    if (!channel || channel->cardFunction != DrmConnectors::cardFunction(connector.card)) {
        return refusal.blocked ? refusal : notFound(connector, reason);
    }
    std::vector<int> named;
    // The adapter is found again by its kernel name, since its number can change between boots.
    // Zero or several adapters with that name leave it unknown.
    std::ranges::copy_if(adapters, std::back_inserter(named), [&](int adapter) {
        return DrmConnectors::cardAdapterName(connector.card, adapter) == channel->adapterName;
    });
    if (named.size() != 1) {
        return refusal.blocked
            ? refusal
            : notFound(connector,
                       reason + L"; the adapter that was its channel before ("
                           + TextChars::widened(channel->adapterName) + L") is not one of its card's now");
    }
    const int adapter = named.front();
    const std::wstring name = TextChars::widened(connector.name);
    std::wstring problem;
    std::wstring state;
    std::shared_ptr<I2cBus> bus = I2cBus::open(adapter, L"the DDC channel of " + name, problem, state);
    // The open failure itself is returned, with blocked set, instead of the reason the search
    // failed.
    if (!bus) {
        return {nullptr, state, problem, true, {}};
    }
    std::vector<std::uint8_t> start;
    // Only the header's length is read. That is enough to show an EDID is still there, without
    // comparing it to a kernel copy that no longer agrees.
    if (!readStart(*bus, edidHeader.size(), start)) {
        return notFound(connector,
                        reason + L"; " + adapterName(adapter) + L", its channel before, no longer answers at 0x50");
    }
    if (start != edidHeader) {
        return notFound(connector,
                        reason + L"; " + adapterName(adapter)
                            + L", its channel before, now answers at 0x50 without an EDID header");
    }
    // The connector takes the adapter only after the header check passes.
    connector.adapter = adapter;
    return {std::move(bus),
            {},
            {},
            false,
            name + L": " + reason + L"; " + adapterName(adapter)
                + L", its channel before, still answers at 0x50 with an EDID header, and is taken as its channel "
                  L"again."};
}

// blocked stays false because nothing the user could load or permit would give the connector a
// channel; state is the fixed column text.
DdcChannel DdcChannelSearch::notFound(const DrmConnector& connector, const std::wstring& reason)
{
    return {nullptr,
            L"no DDC channel",
            TextChars::widened(connector.name) + L" has no DDC channel: " + reason
                + L", so its monitor can be neither read nor "
                  L"written.",
            false,
            {}};
}
