#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The installed edid-decode, run on one file as a second process. It is the
// reference decoder the summary is checked against, so a machine without it
// fails the check rather than skipping it.
struct EdidDecodeRun {
    // Where Debian's edid-decode package installs it; a fixed path, so that
    // no search path decides which program runs.
    static constexpr const char* program = "/usr/bin/edid-decode";

    // -1 when the program could not be started or did not end normally.
    int exitCode = -1;
    // Standard output and standard error, in the order written.
    std::string output;

    static EdidDecodeRun run(const std::filesystem::path& file);
    // edid-decode's conformity check of the file, with its warnings and
    // failures at the end.
    static EdidDecodeRun check(const std::filesystem::path& file);
    // Another installed oracle program, such as /usr/bin/cvt, by its path.
    static EdidDecodeRun runProgram(const char* path, const std::vector<std::string>& arguments);
};
