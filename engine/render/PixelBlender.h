#pragma once

#include <cstdint>

namespace engine {

// The two blends that cover most of a frame's pixels on the software renderer, done straight
// in the screen's 32-bit pixels (alpha in the top byte, red, green, blue below) with the same
// arithmetic as SDL's own, so the pixels come out exactly as SDL would make them: an upright
// sprite copied 1:1 over the screen, and a solid colour blended over a rectangle (a flash
// fading, a dialog's dim). SDL does both a pixel at a time; these loops are written without
// branches so that the compiler does several pixels at once.
class PixelBlender {
public:
    struct Pixels {
        uint32_t* pixels = nullptr;
        int pitch = 0;  // bytes from one row to the next
    };
    // `wide` × `high` pixels of `source` (straight alpha, as SDL keeps textures) over `target`,
    // as SDL's blit of a blended surface does on x86 (BlitRGBtoRGBPixelAlphaMMX).
    static void blendCopy(const uint32_t* source, int sourcePitch, Pixels target, int wide, int high);
    // A rectangle of `wide` × `high` pixels at `target` under colour r, g, b at alpha `a`, as
    // SDL's blended fill does; `keepsAlpha` for a target with an alpha channel (ARGB8888),
    // false for one without (RGB888, whose top byte SDL leaves 0).
    static void blendSolid(Pixels target, int wide, int high, uint8_t r, uint8_t g, uint8_t b, uint8_t a,
                           bool keepsAlpha);
};

}  // namespace engine
