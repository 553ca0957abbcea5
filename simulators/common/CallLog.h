#pragma once

#include <filesystem>
#include <string>

// One line per call a simulated library answers, appended to the file that
// OSKAL_SIM_LOG names; the tests read it to see what the program asked for.
// Both libraries may share the file: each line starts with its library's tag.
class CallLog {
public:
    CallLog(std::filesystem::path file, std::string tag);

    void write(const std::string& line) const;

private:
    std::filesystem::path path;
    std::string prefix;
};
