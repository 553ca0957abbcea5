#pragma once

#include "data/block/DisplayData.h"

// An EDID that offers RGB alone: the YCbCr encodings leave the base block's
// features (version 1.4 digital input) and each CTA-861 block's flags, and
// its YCbCr 4:2:0 data blocks go. Every other part of the CTA-861 blocks,
// audio and HDR among them, stays. data must be an EDID.
class EdidRgbOnly {
public:
    static void apply(DisplayData& data);
};
