#pragma once
#include <cstdint>

#include "engine/render/Quad.h"

namespace engine {

// Draws one turned sprite (a rectangle of an upright frame, turned and maybe mirrored) straight
// into 32-bit pixels, sampling the nearest texel of each pixel's centre.
//
// Why: SDL's software renderer turns a sprite by building, scaling, rotating and blitting
// temporary surfaces, some 30,000 instructions a call whatever the sprite's size; a burst of
// eight-pixel fragments paid that for every fragment. Here a sprite costs its pixels and a
// little set-up. Pure CPU work with no SDL in it, so that it can be tested on plain buffers.
class TurnedSpriteRasterizer {
public:
    // 32-bit pixels, `pitch` bytes from one row to the next: ARGB8888 (alpha in the top byte,
    // blue in the low one), or ABGR8888 where `redLow` (a source only).
    struct Pixels {
        uint32_t* rows = nullptr;
        int pitch = 0;
        int wide = 0;
        int high = 0;
        bool redLow = false;
    };
    // A rectangle of pixels: [left, left + wide) x [top, top + high).
    struct Area {
        int left = 0, top = 0, wide = 0, high = 0;
    };
    // A corner of the sprite on the target, in pixels (y down).
    struct Corner {
        float x = 0, y = 0;
    };
    struct Tint {
        uint8_t r = 255, g = 255, b = 255, a = 255;
    };

    // Corners 0, 1 and 2 span the sprite, the fourth following: 0 shows the frame's bottom-left
    // texel, the edge from 0 to 1 crosses its columns from left to right and the edge from 0 to 2
    // its rows from the bottom one up; `mirrorColumns` and `mirrorRows` run them the other way.
    // Texels are taken from `frame` of `source` by where a pixel's centre lies across the sprite,
    // so a frame draws the same wherever it lies in its sheet and neighbours never bleed in.
    // Pixels outside `clip` and `target` are left alone. `targetAlpha`: the target keeps an alpha
    // channel (an off-screen picture); otherwise its top byte is written as opaque.
    static void draw(const Pixels& target, bool targetAlpha, const Area& clip, const Pixels& source,
                     const Area& frame, const Corner corners[3], bool mirrorColumns, bool mirrorRows, Tint tint,
                     BlendMode blend);
};

}  // namespace engine
