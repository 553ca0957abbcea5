#pragma once

#include "simulators/common/Scenario.h"

#include <string>
#include <string_view>
#include <vector>

// Reads the line-based scenario format that simulators/README.md describes.
// A line that does not fit raises std::runtime_error naming the line.
class ScenarioParser {
public:
    static Scenario parse(std::string_view text);

private:
    enum class Section { none, adl, nvapi, kernel };
    using Words = std::vector<std::string>;

    void parseLine(const Words& words);
    bool parseLibraryLine(const Words& words, Scenario::Library& library);
    bool parseAdlLine(const Words& words);
    bool parseNvapiLine(const Words& words);
    bool parseAdapterLine(const Words& words, Scenario::Adapter& adapter);
    bool parseGpuLine(const Words& words, Scenario::Gpu& gpu);
    bool parseDisplayLine(const Words& words, SimDisplay& display);
    bool parseKernelLine(const Words& words);
    bool parseI2cAdapterLine(const Words& words, Scenario::I2cAdapter& adapter);
    bool parseCardLine(const Words& words, Scenario::Card& card);
    void addAdapter(const Words& words);
    void addDisplay(const Words& words);
    SimDisplay& currentDisplay();

    Scenario scenario;
    Section section = Section::none;
    // Set by adapter, gpu and display lines; later lines refine what they opened.
    bool adapterOpen = false;
    bool displayOpen = false;
    bool cardOpen = false;
};
