#pragma once

#include <fstream>
#include <string_view>

// The adapter log "oskal-test.txt" in the working folder, rewritten by every
// AMD enumeration: what ADL reported, for diagnosing a machine on which a
// monitor does not show up. It only diagnoses: when it cannot be created,
// the enumeration runs all the same and the writes go nowhere.
class AdapterLog {
public:
    AdapterLog();

    // Bytes as they are; line ends are written by the caller as CR LF.
    void write(std::string_view text);

private:
    std::ofstream file;
};
