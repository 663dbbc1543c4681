#pragma once

#include "engine/core/Insets.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"

namespace engine {

// Where the visible design area goes on a screen of whole pixels: scaled to the largest size
// that fits and centred, with bars (letterbox or pillarbox) where the shapes differ. A screen
// whose shape gave the visible size keeps the fixed-width mapping exactly: the design width
// spans the screen, design y 0 is the bottom row, and the visible height's rounding up spills
// less than a unit past the top. The renderer and the window's input share this one rule.
struct PictureFit {
    float left = 0;    // pixels from the screen's left edge to the picture's
    float bottom = 0;  // pixels from the screen's top edge to the picture's bottom edge
    float scale = 1;   // pixels per design unit
    float wide = 0;    // the picture in pixels
    float high = 0;

    static PictureFit compute(const Size& screenPixels, const Size& visibleUnits);
    // The same inside what `insets` leave of the screen (a phone's safe area); the result is
    // still measured from the whole screen's edges.
    static PictureFit compute(const Size& screenPixels, const Size& visibleUnits, const Insets& insets);
    // What `insets` leave of a screen of `screenPixels` (never below zero).
    static Size inner(const Size& screenPixels, const Insets& insets);

    // A point in screen pixels (y down) to design units (y up); points on the bars land
    // outside the visible area.
    Vec2 toDesign(float pixelX, float pixelY) const {
        return {(pixelX - left) / scale, (bottom - pixelY) / scale};
    }
};

}  // namespace engine
