/*
 * Bounds a transformed rectangle by mapping its four corners and taking their extremes in x and y.
 */
#include "engine/core/AffineTransform.h"

#include <algorithm>

namespace engine {

Rect AffineTransform::applyToRect(const Rect& r) const {
    // Rotation or mirroring can make any corner the extreme one: a quarter turn (a=0, b=1, c=-1,
    // d=0) takes (0, 0, 2, 1) to (-1, 0, 1, 2).
    const Vec2 corners[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                             apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    // Starting from a corner rather than zero keeps the origin out of the bounds.
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace engine
