#pragma once

#include "SummaryFields.h"

#include <string>

// Reads edid-decode's report of an EDID into the fields info's summary
// prints, named and formatted as info does, so that the two can be compared
// field by field. Names of blocks and data blocks that edid-decode prints
// without their tag are looked up in tables of the names it is known to
// print; a name missing there gives a value that matches nothing, so that a
// new one is noticed.
class EdidDecodeText {
public:
    static SummaryFields parse(const std::string& report);
};
