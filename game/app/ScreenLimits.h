#pragma once

// The screens the game is drawn on. The width in design units is always the design width
// (fixed-width policy); the visible height follows the screen's shape. Tall phones need about
// 1070 units, a wide desktop window about 270; beyond these limits the layout and the renderer
// are not built for it (a huge height exhausts the renderer's textures). A replay's header and
// the driver's --size are checked against them before anything is built.
struct ScreenLimits {
    static constexpr float MIN_VISIBLE_HEIGHT = 120;   // a 4:1 landscape window
    static constexpr float MAX_VISIBLE_HEIGHT = 4096;  // an 8.5:1 portrait strip
    static constexpr int MAX_PIXELS = 8192;            // per side, the largest texture we draw

    static bool visibleHeightFits(float height) {
        return height >= MIN_VISIBLE_HEIGHT && height <= MAX_VISIBLE_HEIGHT;  // false for NaN
    }
};
