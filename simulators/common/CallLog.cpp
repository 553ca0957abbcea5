#include "simulators/common/CallLog.h"

#include <fstream>
#include <utility>

CallLog::CallLog(std::filesystem::path file, std::string tag)
    : path(std::move(file))
    , prefix(std::move(tag) + ": ")
{
}

void CallLog::write(const std::string& line) const
{
    if (path.empty()) {
        return;
    }
    // Opened per line, so that every line is on disk even when the program
    // under test dies.
    std::ofstream file(path, std::ios::binary | std::ios::app);
    file << prefix << line << '\n';
}
