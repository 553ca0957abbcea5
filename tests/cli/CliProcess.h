#pragma once

#include <filesystem>
#include <string>
#include <vector>

// oskal-cli run as a second process in the current folder, with this
// process's environment; its output goes through files, so that neither
// stream can fill up and stall it.
struct CliProcess {
    // -1 when it could not be started or did not end in time.
    long exitCode = -1;
    std::string out;
    std::string err;

    static CliProcess run(const std::vector<std::wstring>& words);
};
