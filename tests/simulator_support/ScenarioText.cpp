/*
 * Builds simulator scenario text one piece at a time, and reads the product names back from found
 * displays.
 */
#include "simulator_support/ScenarioText.h"

#include "display/DisplayImpl.h"
#include "support/TestBlocks.h"

#include <algorithm>

std::string eepromLines(std::uint8_t address, const std::vector<std::uint8_t>& bytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    // Each byte becomes two upper-case hex digits, for example 0x0A becomes "0A".
    const auto hex = [](std::uint8_t byte) { return std::string{digits[byte >> 4], digits[byte & 0xF]}; };
    std::string text;
    // Each line holds up to 16 bytes after the address, so 20 bytes give one line of 16 and one of
    // 4. No bytes give an empty string.
    for (std::size_t start = 0; start < bytes.size(); start += 16) {
        text += "eeprom 0x" + hex(address);
        for (std::size_t i = start; i < std::min(bytes.size(), start + 16); ++i) {
            text += " " + hex(bytes[i]);
        }
        text += '\n';
    }
    return text;
}

std::string displayLines(int id, const std::string& name, const std::string& more)
{
    // Each display gets an EDID with manufacturer "OSK" and product 0x0100, written at address
    // 0xA0, so displays differ only in their name.
    return "display " + std::to_string(id) + "\n" + more + eepromLines(0xA0, TestBlocks::edid("OSK", 0x0100, name));
}

std::string adapterLine(int index, const std::string& path)
{
    return "adapter " + std::to_string(index) + " " + path + "\n";
}

std::vector<std::string> productNames(const std::vector<DisplayPtr>& entries)
{
    std::vector<std::string> names;
    for (const DisplayPtr& entry : entries) {
        // Starts empty for each display, so a name that cannot be read is never carried over from
        // the one before.
        std::string name;
        entry->edid->productName(name);
        names.push_back(name);
    }
    return names;
}
