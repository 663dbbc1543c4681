#pragma once

#include <cstdint>

namespace engine {

// One corner of a textured quad: position in the current target's design units (y up),
// texture coordinates normalised to [0,1] with v down, colour premultiplied by nothing.
struct QuadVertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

// Corners in the order bottom-left, bottom-right, top-left, top-right (two triangles:
// 0-1-2 and 2-1-3).
struct Quad {
    QuadVertex corners[4];
};

enum class BlendMode { Alpha, Additive };

}  // namespace engine
