/*
 * Keeps simulated EEPROM contents in text lines keyed by the monitor's stateKey and the device's
 * hex address. save rewrites the whole file from every device of the given displays. restore
 * matches each well-formed line against the devices that already exist, so it only takes effect
 * once the displays are programmed.
 */
#include "simulators/common/StateFile.h"

#include "simulators/common/Hex.h"

#include <charconv>
#include <fstream>
#include <string>
#include <utility>

namespace {

const std::string separator = " eeprom ";

std::string deviceKey(const SimDisplay& display, std::uint8_t address)
{
    return display.stateKey + separator + hexWord(address, 2);
}

bool parseContents(const std::string& digits, std::array<std::uint8_t, Eeprom::capacity>& contents)
{
    // Exactly two hex digits per byte; a short or long field is rejected rather than applied in
    // part.
    if (digits.size() != contents.size() * 2) {
        return false;
    }
    for (std::size_t i = 0; i < contents.size(); ++i) {
        const char* first = digits.data() + i * 2;
        const auto [end, error] = std::from_chars(first, first + 2, contents[i], 16);
        if (error != std::errc() || end != first + 2) {
            return false;
        }
    }
    return true;
}

}

StateFile::StateFile(std::filesystem::path file)
    : path(std::move(file))
{
}

void StateFile::restore(const std::vector<SimDisplay*>& displays) const
{
    if (path.empty()) {
        return;
    }
    std::ifstream file(path, std::ios::binary);
    for (std::string line; std::getline(file, line);) {
        // The split is at the last space because the key itself holds spaces; lines without one,
        // or with bad hex, are skipped.
        const std::size_t split = line.rfind(' ');
        std::array<std::uint8_t, Eeprom::capacity> contents{};
        if (split == std::string::npos || !parseContents(line.substr(split + 1), contents)) {
            continue;
        }
        const std::string key = line.substr(0, split);
        for (SimDisplay* display : displays) {
            for (auto& [address, eeprom] : display->devices()) {
                if (deviceKey(*display, address) == key) {
                    eeprom.restore(contents);
                }
            }
        }
    }
}

void StateFile::save(const std::vector<SimDisplay*>& displays) const
{
    if (path.empty()) {
        return;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    for (SimDisplay* display : displays) {
        for (const auto& [address, eeprom] : display->devices()) {
            std::string digits = hexBytes(eeprom.contents());
            // Any spaces are removed so the contents form one word, which restore finds after the
            // last space.
            std::erase(digits, ' ');
            file << deviceKey(*display, address) << ' ' << digits << '\n';
        }
    }
}
