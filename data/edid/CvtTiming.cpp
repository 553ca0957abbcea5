/*
 * Computes CVT timings for progressive modes. compute checks the size and rate, then dispatches to
 * one of three formulas, each filling a DetailedTiming. Normal and reduced blanking base the clock
 * on the width rounded down to the 8-pixel cell and round it down to 250 kHz steps. Version 2 of
 * reduced blanking uses the width as given and 1 kHz steps. The vertical sync width comes from the
 * aspect ratio, except in version 2, which fixes it.
 */
#include "data/edid/CvtTiming.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int cellGranularity = 8;
constexpr double microsecondsPerSecond = 1000000.0;

// Normal blanking.
constexpr double minVSyncAndBackPorchUs = 550.0;
constexpr int minVFrontPorch = 3;
constexpr int minVBackPorch = 6;
constexpr double hSyncPercent = 8.0;
// The blanking formula's C' and M', from C = 40, J = 20, K = 128, M = 600.
constexpr double blankingOffsetPrime = 30.0;
constexpr double blankingGradientPrime = 300.0;
constexpr double minDutyCyclePercent = 20.0;
constexpr double clockStepMHz = 0.25;

// Reduced blanking, both versions.
constexpr double minVBlankUs = 460.0;
constexpr int reducedHBlank = 160;
constexpr int reducedHSync = 32;
constexpr int reducedVFrontPorch = 3;
constexpr int reducedV2HBlank = 80;
constexpr int reducedV2HFrontPorch = 8;
constexpr int reducedV2HSync = 32;
constexpr int reducedV2VSync = 8;
constexpr int reducedV2VFrontPorch = 1;
constexpr int reducedV2VBackPorch = 6;
constexpr double reducedV2ClockStepMHz = 0.001;

constexpr int minSize = 8;
constexpr int maxSize = 8192;
constexpr int maxRefresh = 1000;

// The vertical sync width tells the aspect ratio, which must be exact;
// 10 lines for any other.
int aspectVSync(int width, int height)
{
    struct Ratio {
        int width;
        int height;
        int vSync;
    };
    // Cross-multiplying tests the ratio exactly: 1920 by 1080 gives 5, while 1366 by 768 misses
    // 16:9 by 6 and gets 10.
    static constexpr Ratio ratios[] = {{4, 3, 4}, {16, 9, 5}, {16, 10, 6}, {5, 4, 7}, {15, 9, 7}};
    for (const Ratio& ratio : ratios) {
        if (height * ratio.width == width * ratio.height) {
            return ratio.vSync;
        }
    }
    return 10;
}

int roundDownToCells(double pixels, int cells)
{
    return static_cast<int>(std::floor(pixels / cells)) * cells;
}

std::int32_t clockKHz(double megahertz, double step)
{
    // The tiny epsilon keeps a quotient that floating point leaves just below a whole step from
    // losing that step.
    const double steps = std::floor(megahertz / step + 1e-9);
    return static_cast<std::int32_t>(std::llround(steps * step * 1000.0));
}

// The blanking and the clock of both formulas with 250 kHz steps come from
// the width rounded down to the 8-pixel cell; the timing keeps the width
// asked for, as edid-decode's --cvt does (cvt instead widens the mode to
// the next cell, another mode than the one asked for).
int cellWidth(int width)
{
    return width / cellGranularity * cellGranularity;
}

DetailedTiming normalBlanking(int width, int height, int refreshHz)
{
    const int vSync = aspectVSync(width, height);
    const int roundedWidth = cellWidth(width);
    // Worked for 1920 by 1080 at 60 Hz: (16666.67 − 550) / 1083 ≈ 14.88 µs per line. That gives 37
    // lines of sync and back porch and a duty cycle near 25.5%. The blank is 656, the total 2576
    // and the clock 173000 kHz.
    const double hPeriodUs = (microsecondsPerSecond / refreshHz - minVSyncAndBackPorchUs) / (height + minVFrontPorch);
    const int vSyncAndBackPorch =
        std::max(static_cast<int>(std::floor(minVSyncAndBackPorchUs / hPeriodUs)) + 1, vSync + minVBackPorch);
    const double dutyCycle =
        std::max(blankingOffsetPrime - blankingGradientPrime * hPeriodUs / 1000.0, minDutyCyclePercent);
    DetailedTiming timing;
    timing.horizontalActive = width;
    timing.horizontalBlank = roundDownToCells(roundedWidth * dutyCycle / (100.0 - dutyCycle), 2 * cellGranularity);
    const int totalPixels = roundedWidth + timing.horizontalBlank;
    timing.pixelClockKHz = clockKHz(totalPixels / hPeriodUs, clockStepMHz);
    timing.horizontalSync = roundDownToCells(hSyncPercent / 100.0 * totalPixels, cellGranularity);
    // The back porch is half the blank; in the example, 656 − 200 − 328 leaves a front porch of
    // 128.
    timing.horizontalFrontPorch = timing.horizontalBlank - timing.horizontalSync - timing.horizontalBlank / 2;
    timing.verticalActive = height;
    timing.verticalSync = vSync;
    timing.verticalFrontPorch = minVFrontPorch;
    timing.verticalBlank = vSyncAndBackPorch + minVFrontPorch;
    timing.verticalSyncPositive = true;
    return timing;
}

// The lines of vertical blanking that last at least the minimum time.
int reducedVBlank(int height, int refreshHz, int minLines)
{
    // Example, reduced blanking for 1920 by 1080 at 60 Hz: (16666.67 − 460) / 1080 ≈ 15.01 µs per
    // line gives 31 lines of blank. With 2080 pixels per line, that is 138.65 MHz, rounded down to
    // 138500 kHz.
    const double hPeriodUs = (microsecondsPerSecond / refreshHz - minVBlankUs) / height;
    return std::max(static_cast<int>(std::floor(minVBlankUs / hPeriodUs)) + 1, minLines);
}

DetailedTiming reducedBlanking(int width, int height, int refreshHz)
{
    const int vSync = aspectVSync(width, height);
    DetailedTiming timing;
    timing.horizontalActive = width;
    timing.horizontalBlank = reducedHBlank;
    timing.horizontalSync = reducedHSync;
    // 80 − 32 leaves a front porch of 48; the back porch takes the remaining 80.
    timing.horizontalFrontPorch = reducedHBlank / 2 - reducedHSync;
    timing.verticalActive = height;
    timing.verticalSync = vSync;
    timing.verticalFrontPorch = reducedVFrontPorch;
    timing.verticalBlank = reducedVBlank(height, refreshHz, reducedVFrontPorch + vSync + minVBackPorch);
    const double totalPixels = cellWidth(width) + reducedHBlank;
    timing.pixelClockKHz =
        clockKHz(refreshHz * (height + timing.verticalBlank) * totalPixels / microsecondsPerSecond, clockStepMHz);
    timing.horizontalSyncPositive = true;
    return timing;
}

DetailedTiming reducedBlankingV2(int width, int height, int refreshHz)
{
    DetailedTiming timing;
    timing.horizontalActive = width;
    timing.horizontalBlank = reducedV2HBlank;
    timing.horizontalSync = reducedV2HSync;
    timing.horizontalFrontPorch = reducedV2HFrontPorch;
    timing.verticalActive = height;
    timing.verticalSync = reducedV2VSync;
    timing.verticalBlank =
        reducedVBlank(height, refreshHz, reducedV2VFrontPorch + reducedV2VSync + reducedV2VBackPorch);
    // The back porch is fixed; the front porch takes the rest.
    timing.verticalFrontPorch = timing.verticalBlank - reducedV2VSync - reducedV2VBackPorch;
    // The width is used as given, not rounded to the cell; 1920 by 1080 at 60 Hz gets 31 lines of
    // blank, a front porch of 17 and 133320 kHz.
    const double totalPixels = width + reducedV2HBlank;
    timing.pixelClockKHz = clockKHz(refreshHz * (height + timing.verticalBlank) * totalPixels / microsecondsPerSecond,
                                    reducedV2ClockStepMHz);
    timing.horizontalSyncPositive = true;
    return timing;
}

} // namespace

DetailedTiming CvtTiming::compute(int width, int height, int refreshHz, Blanking blanking)
{
    if (width < minSize || width > maxSize || height < minSize || height > maxSize || refreshHz < 1
        || refreshHz > maxRefresh) {
        // A wide string literal is thrown, so callers catch a const wchar_t pointer.
        throw L"A mode is 8 to 8192 pixels wide and high, at 1 to 1000 Hz.";
    }
    switch (blanking) {
    case Blanking::normal:
        return normalBlanking(width, height, refreshHz);
    case Blanking::reduced:
        return reducedBlanking(width, height, refreshHz);
    case Blanking::reducedV2:
        return reducedBlankingV2(width, height, refreshHz);
    }
    // Reached only for a value outside the three enumerators.
    return {};
}
