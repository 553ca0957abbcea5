#pragma once

#include "KernelTestBed.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The real oskal-cli run as a child process that sees the test bed through
// umockdev's preload library; its output goes through files, so that
// neither stream can fill up and stall it.
struct CliInBed {
    // -1 when it could not be started or did not end in time.
    int exitCode = -1;
    std::string out;
    std::string err;

    // In folder, with the variables given set (or, without a value, unset);
    // as an ordinary user when the bed needs one.
    static CliInBed run(const KernelTestBed& bed, const std::vector<std::string>& words,
                        const std::filesystem::path& folder,
                        const std::map<std::string, std::optional<std::string>>& environment);
};
