#include "engine/core/PictureFit.h"

#include <algorithm>
#include <cmath>

namespace engine {

PictureFit PictureFit::compute(const Size& screenPixels, const Size& visibleUnits) {
    PictureFit fit;
    const float w = screenPixels.width, h = screenPixels.height;
    if (w <= 0 || h <= 0 || visibleUnits.width <= 0 || visibleUnits.height <= 0) {
        fit.bottom = h > 0 ? h : 0;
        return fit;
    }
    const float byWidth = w / visibleUnits.width;
    const float highByWidth = visibleUnits.height * byWidth;
    fit.bottom = h;
    if (highByWidth > h + byWidth) {
        // Wider than the picture: bars left and right, whole pixels.
        fit.scale = h / visibleUnits.height;
        fit.left = std::floor((w - visibleUnits.width * fit.scale) / 2);
    } else if (highByWidth + 1 < h) {
        // Taller than the picture: bars above and below, the odd pixel at the top.
        fit.scale = byWidth;
        fit.bottom = h - std::floor((h - highByWidth) / 2);
    } else {
        // The screen's own shape: the visible height's rounding up spills less than a unit
        // past the top.
        fit.scale = byWidth;
    }
    fit.wide = visibleUnits.width * fit.scale;
    fit.high = visibleUnits.height * fit.scale;
    return fit;
}

Size PictureFit::inner(const Size& screenPixels, const Insets& insets) {
    return Size(std::max(0.0f, screenPixels.width - insets.left - insets.right),
                std::max(0.0f, screenPixels.height - insets.top - insets.bottom));
}

PictureFit PictureFit::compute(const Size& screenPixels, const Size& visibleUnits, const Insets& insets) {
    if (insets.isZero()) return compute(screenPixels, visibleUnits);
    PictureFit fit = compute(inner(screenPixels, insets), visibleUnits);
    fit.left += insets.left;
    fit.bottom += insets.top;
    return fit;
}

}  // namespace engine
