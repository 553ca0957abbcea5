#pragma once

#include <string>
#include <vector>

// A monitor that refuses a write before any byte of it changes, in the
// scenario lines both simulators take, and the message oskal-cli's write
// ends with on it: the same cases for the Windows and the Linux program.
struct WriteFailureCase {
    std::string name;
    std::string monitor;
    std::string message;
};

inline const std::vector<WriteFailureCase> writeFailureCases = {
    {"WriteProtected", "write-protect\n", "Display is write-protected."},
    // The first packet never went in, and a read after the failure finds the
    // old bytes: nothing changed.
    {"PacketRefused", "fail-writes 10\n", "Failed to write data.\nThe display's data are unchanged."},
};
