/*
 * Rectangles are half-open: right() and bottom() lie one past the last pixel, and the containment
 * and overlap tests build on that.
 */
#pragma once

namespace assettools {

// Integer rectangle in image pixels, y down.
struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    int right() const { return x + w; }
    int bottom() const { return y + h; }
    bool empty() const { return w <= 0 || h <= 0; }
    bool contains(const Rect& other) const
    {
        return other.x >= x && other.y >= y && other.right() <= right() && other.bottom() <= bottom();
    }
    // Strict comparisons, so rectangles that merely share an edge do not intersect.
    bool intersects(const Rect& other) const
    {
        return other.x < right() && other.right() > x && other.y < bottom() && other.bottom() > y;
    }
    bool operator==(const Rect&) const = default;
};

} // namespace assettools
