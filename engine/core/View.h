#pragma once

#include <string>

#include "engine/core/Insets.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Size.h"

namespace engine {

enum class ResolutionPolicy { FixedWidth };

// The drawing surface as the game sees it: a frame (screen) size in pixels and a design
// resolution. With the fixed-width policy the design width spans the screen width and the
// visible height is ceil(screen height × design width / screen width). A window may instead keep
// one shape for its whole life (setVisibleShape): the visible size then follows that shape, and
// a screen of any other shape only scales the picture, with bars (see PictureFit).
class View : public Ref {
public:
    static View* createWithRect(const std::string& title, const Rect& rect, float frameZoom = 1);

    void setFrameSize(float pixelsWide, float pixelsHigh);  // the screen resized
    const Size& getFrameSize() const { return _frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return _designSize; }
    Size getVisibleSize() const;
    // From now on the visible size follows this shape (any size; only its proportions count)
    // rather than the frame's.
    void setVisibleShape(const Size& shape) { _visibleShape = shape; }
    bool hasVisibleShape() const { return _visibleShape.width > 0 && _visibleShape.height > 0; }
    // Pixels of the frame the picture keeps clear of (a phone's bars and cut-out): the picture
    // is fitted into the rest, and without a visible shape the visible size follows the rest's.
    void setSafeInsets(const Insets& insets) { _safeInsets = insets; }
    const Insets& getSafeInsets() const { return _safeInsets; }
    // The frame less the safe insets.
    Size getSafeFrameSize() const;
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    float getScaleX() const;  // pixels per design unit (of the picture, bars aside)
    const std::string& getTitle() const { return _title; }
    float getFrameZoom() const { return _frameZoom; }

private:
    View() = default;
    std::string _title;
    Size _frameSize;
    Size _designSize;
    Size _visibleShape;
    Insets _safeInsets;
    float _frameZoom = 1;
};

}  // namespace engine
