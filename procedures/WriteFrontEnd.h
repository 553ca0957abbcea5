#pragma once

#include "data/block/DisplayData.h"

#include <string>

// What a write asks of the front end that runs it: the window answers with
// its boxes, the command line with its options.
class WriteFrontEnd {
public:
    virtual ~WriteFrontEnd() = default;

    // Whether to go on and write. warning is the data's doubt, a line that
    // ends in a line break, or empty; before is what the monitor holds now.
    virtual bool confirm(const std::wstring& warning, const DisplayData& before) = 0;
    // The backup is saved and the first packet is about to go out.
    virtual void writeStarting(const std::wstring& backupPath) = 0;

protected:
    WriteFrontEnd() = default;
    WriteFrontEnd(const WriteFrontEnd&) = default;
    WriteFrontEnd& operator=(const WriteFrontEnd&) = default;
};
