#include "engine/render/TurnedSpriteRasterizer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The x range [from, to) of pixel centres at which `base + x * step` lies in [0, 1).
void narrowTo(float base, float step, float& from, float& to) {
    if (step == 0) {
        if (!(base >= 0 && base < 1)) to = from;  // NaN shows nothing too
        return;
    }
    float a = -base / step, b = (1 - base) / step;
    if (a > b) std::swap(a, b);
    from = std::max(from, a);
    to = std::min(to, b);
}

uint32_t channel(uint32_t pixel, int shift) { return (pixel >> shift) & 0xffu; }

}  // namespace

void TurnedSpriteRasterizer::draw(const Pixels& target, bool targetAlpha, const Area& clip, const Pixels& source,
                                  const Area& frame, const Corner corners[3], bool mirrorColumns, bool mirrorRows,
                                  Tint tint, BlendMode blend) {
    if (!target.rows || !source.rows || frame.wide <= 0 || frame.high <= 0) return;
    if (frame.left < 0 || frame.top < 0 || frame.left + frame.wide > source.wide || frame.top + frame.high > source.high)
        return;
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(corners[i].x) || !std::isfinite(corners[i].y)) return;
    }
    const float x0 = corners[0].x, y0 = corners[0].y;
    const float ax = corners[1].x - x0, ay = corners[1].y - y0;
    const float bx = corners[2].x - x0, by = corners[2].y - y0;
    const float det = ax * by - ay * bx;
    if (!(std::fabs(det) > 1e-6f) || !std::isfinite(det)) return;  // no area, or too far to tell

    // Where a pixel centre lies across the sprite: s along the bottom edge, t up the left one.
    const float sdx = by / det, sdy = -bx / det;
    const float tdx = -ay / det, tdy = ax / det;
    // The texel column and row at s and t, counted from the frame's first column and row:
    // floor(u0 + s * uSpan), floor(v0 + t * vSpan).
    const float frameWide = static_cast<float>(frame.wide), frameHigh = static_cast<float>(frame.high);
    const float u0 = mirrorColumns ? frameWide : 0, uSpan = mirrorColumns ? -frameWide : frameWide;
    const float v0 = mirrorRows ? 0 : frameHigh, vSpan = mirrorRows ? frameHigh : -frameHigh;

    const float xs[4] = {x0, x0 + ax, x0 + bx, x0 + ax + bx}, ys[4] = {y0, y0 + ay, y0 + by, y0 + ay + by};
    const float minX = *std::min_element(xs, xs + 4), maxX = *std::max_element(xs, xs + 4);
    const float minY = *std::min_element(ys, ys + 4), maxY = *std::max_element(ys, ys + 4);
    const int left = std::max({0, clip.left, static_cast<int>(std::floor(std::max(minX, -1.0f)))});
    const int right = std::min({target.wide, clip.left + clip.wide, static_cast<int>(std::ceil(std::min(maxX, 1e6f)))});
    const int top = std::max({0, clip.top, static_cast<int>(std::floor(std::max(minY, -1.0f)))});
    const int bottom = std::min({target.high, clip.top + clip.high, static_cast<int>(std::ceil(std::min(maxY, 1e6f)))});
    if (right <= left || bottom <= top) return;

    const int lastColumn = frame.wide - 1, lastRow = frame.high - 1;
    const bool tinted = (tint.r & tint.g & tint.b) != 255;
    const uint32_t tintAlpha = tint.a;
    const int redShift = source.redLow ? 0 : 16, blueShift = source.redLow ? 16 : 0;
    const auto* sourceBytes = reinterpret_cast<const uint8_t*>(source.rows);
    auto* targetBytes = reinterpret_cast<uint8_t*>(target.rows);

    for (int y = top; y < bottom; ++y) {
        const float dy = static_cast<float>(y) + 0.5f - y0;
        // s and t at the centre of pixel x = 0 of this row.
        const float sRow = (0.5f - x0) * sdx + dy * sdy, tRow = (0.5f - x0) * tdx + dy * tdy;
        float from = static_cast<float>(left), to = static_cast<float>(right);
        narrowTo(sRow, sdx, from, to);
        narrowTo(tRow, tdx, from, to);
        if (!(to > from)) continue;
        const int x1 = std::max(left, static_cast<int>(std::ceil(from)));
        const int x2 = std::min(right, static_cast<int>(std::ceil(to)));
        if (x2 <= x1) continue;

        auto* out = reinterpret_cast<uint32_t*>(targetBytes + static_cast<long>(y) * target.pitch);
        float u = u0 + (sRow + static_cast<float>(x1) * sdx) * uSpan;
        float v = v0 + (tRow + static_cast<float>(x1) * tdx) * vSpan;
        const float udx = sdx * uSpan, vdx = tdx * vSpan;
        for (int x = x1; x < x2; ++x, u += udx, v += vdx) {
            // Clamped into the frame: a centre on its very edge takes the edge texel. A plain
            // conversion does for the floor: u and v are no less than a hair below 0, and -0.x
            // converts to 0.
            const int column = frame.left + std::clamp(static_cast<int>(u), 0, lastColumn);
            const int row = frame.top + std::clamp(static_cast<int>(v), 0, lastRow);
            const uint32_t texel =
                reinterpret_cast<const uint32_t*>(sourceBytes + static_cast<long>(row) * source.pitch)[column];
            uint32_t alpha = texel >> 24;
            if (tintAlpha != 255) alpha = alpha * tintAlpha / 255;
            if (alpha == 0) continue;
            uint32_t r = channel(texel, redShift), g = channel(texel, 8), b = channel(texel, blueShift);
            if (tinted) {
                r = r * tint.r / 255;
                g = g * tint.g / 255;
                b = b * tint.b / 255;
            }
            const uint32_t under = out[x];
            if (blend == BlendMode::Additive) {
                r = std::min(255u, channel(under, 16) + r * alpha / 255);
                g = std::min(255u, channel(under, 8) + g * alpha / 255);
                b = std::min(255u, channel(under, 0) + b * alpha / 255);
                out[x] = (under & 0xff000000u) | r << 16 | g << 8 | b;
                continue;
            }
            if (alpha == 255) {
                out[x] = 0xff000000u | r << 16 | g << 8 | b;
                continue;
            }
            // Straight alpha over what is there, as SDL's blend mode defines it.
            const uint32_t keep = 255 - alpha;
            r = r * alpha / 255 + channel(under, 16) * keep / 255;
            g = g * alpha / 255 + channel(under, 8) * keep / 255;
            b = b * alpha / 255 + channel(under, 0) * keep / 255;
            const uint32_t a = targetAlpha ? alpha + channel(under, 24) * keep / 255 : 255;
            out[x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
}

}  // namespace engine
