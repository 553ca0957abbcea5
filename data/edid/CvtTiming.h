#pragma once

#include "data/edid/DetailedTiming.h"

#include <cstdint>

// VESA Coordinated Video Timings: the timing of a progressive mode from its
// size and refresh rate, with normal blanking, reduced blanking, or reduced
// blanking version 2.
class CvtTiming {
public:
    enum class Blanking { normal, reduced, reducedV2 };

    // The clock comes in the formulas' steps, 1 kHz for version 2 of reduced
    // blanking and 250 kHz for the others, before a detailed timing rounds
    // it down to 10 kHz. Raises a message when the size or rate is outside what the formulas
    // take: 8 to 8192 pixels wide, 8 to 8192 lines, 1 to 1000 Hz.
    static DetailedTiming compute(int width, int height, int refreshHz, Blanking blanking);
};
