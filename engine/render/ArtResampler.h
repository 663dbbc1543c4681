#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Resamples a picture once, when it loads, to the pixels the screen shows it at: the art comes
// in sets of 1x and 2x design units, a screen has 2.25 or 3 pixels a unit, and SDL's software
// renderer scales per pixel at every draw and with nearest-neighbour sampling (stair-stepped
// outlines). Resampled, upright sprites are copied to the screen 1:1. The filter is stb's
// (Catmull-Rom up, Mitchell down), weighted by alpha so that transparent pixels lend no colour
// to the outlines.
class ArtResampler {
public:
    // 32-bit pixels with alpha in the top byte (ARGB8888 or ABGR8888, as SDL names them), rows
    // `pitch` bytes apart.
    struct Picture {
        int wide = 0;
        int high = 0;
        int pitch = 0;
        const uint8_t* bytes = nullptr;
    };
    // The size a side of `pixels` takes at `factor` (at least one pixel).
    static int scaledSide(int pixels, float factor);
    // Whether a picture at `factor` is worth resampling: not when the factor is 1 (the set
    // drawn 1:1), so that such screens keep every pixel they had; nor from MAX_FACTOR up (a 1x
    // picture on a phone, where the 2x set lacks it): enlarged that much it would take four to
    // nine times the memory for no detail the scaler does not show, and it is drawn scaled.
    static bool needed(float factor);
    static constexpr float MAX_FACTOR = 2.0f;
    // `picture` at wide × high into `out` (rows wide * 4 bytes apart); false when the filter
    // cannot run (sizes out of range, no memory).
    static bool resample(const Picture& picture, int wide, int high, std::vector<uint8_t>& out);
};

}  // namespace engine
