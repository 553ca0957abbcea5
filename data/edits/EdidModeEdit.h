#pragma once

#include "data/block/DisplayData.h"
#include "data/edid/DetailedTiming.h"

// The modes of an EDID: the detailed timings of its base block and its
// CTA-861 blocks, and the standard timings of its base block. Each change
// fixes the checksums of the blocks it changes; data must be an EDID.
class EdidModeEdit {
public:
    // Width and height in pixels and lines, refresh in whole Hz; a timing
    // matches when its rate rounds to it.
    struct Mode {
        int width = 0;
        int height = 0;
        int refreshHz = 0;
    };

    // Puts the timing in an unused descriptor of the base block, else in
    // the detailed timing space of a CTA-861 block; nothing when a timing of
    // that mode is already there. Raises a message when there is no room or
    // the timing cannot be encoded.
    static void add(DisplayData& data, const DetailedTiming& timing);
    // Removes the first matching detailed timing that may go, the base
    // block's only one staying, and every matching standard timing; raises
    // a message when nothing matches or only that one does.
    static void remove(DisplayData& data, const Mode& mode);
    // Makes the first matching detailed timing the preferred one, the base
    // block's first; raises a message when none matches.
    static void prefer(DisplayData& data, const Mode& mode);
};
