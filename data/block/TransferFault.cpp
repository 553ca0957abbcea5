/*
 * Recognises data that repeat the EDID header from their first byte through at least one whole
 * block. The file holds the single TransferFault object for that pattern; find() returns its
 * address or null.
 */
#include "data/block/TransferFault.h"

#include "data/block/DisplayDataLayout.h"

namespace {

bool repeatsHeader(const DisplayData& data)
{
    // Fewer than 128 bytes are too few to tell a repeat from a real header.
    if (data.size() < EdidLayout::blockSize) {
        return false;
    }
    for (std::size_t i = 0; i < data.bytes.size(); ++i) {
        // Every byte, a trailing partial header included, is compared cyclically: byte 9 with
        // header[1].
        if (data.bytes[i] != EdidLayout::header[i % EdidLayout::header.size()]) {
            return false;
        }
    }
    return true;
}

} // namespace

const TransferFault TransferFault::headerRepeated{
    L"EDID header repeated",
    L"The data read are the EDID header (00 FF FF FF FF FF FF 00) again and again: the display adapter did not "
    L"pass the display's data on. They are shown as read; do not repair them or write them to a display."};

std::wstring TransferFault::finding() const
{
    return std::wstring(L"Data are a transfer fault: ") + name + L".";
}

const TransferFault* TransferFault::find(const DisplayData& data)
{
    return repeatsHeader(data) ? &headerRepeated : nullptr;
}
