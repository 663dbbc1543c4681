/*
 * Derives the design-unit size the game sees, and its scale to pixels, from the frame, the design
 * width, the safe insets and an optional fixed shape. Nothing is cached, so a setter's change
 * shows in the next query.
 */
#include "engine/core/View.h"

#include <cmath>

#include "engine/core/PictureFit.h"

namespace engine {

View* View::createWithRect(const std::string& title, const Rect& rect, float frameZoom) {
    View* view = new View();
    view->_title = title;
    view->_frameSize = rect.size;
    view->_frameZoom = frameZoom;
    view->autorelease();
    return view;
}

void View::setFrameSize(float pixelsWide, float pixelsHigh) { _frameSize = Size(pixelsWide, pixelsHigh); }

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
    _designSize = Size(width, height);
}

Size View::getVisibleSize() const {
    if (_designSize.width <= 0) return _frameSize;
    // Only the shape's proportions matter: with design width 320, a 480 x 800 shape gives 800 *
    // 320 / 480 = 533.33, rounded up to 534.
    const Size shape = hasVisibleShape() ? _visibleShape : getSafeFrameSize();
    if (shape.width <= 0 || shape.height <= 0) return _designSize;
    // In double the product of two whole sizes is exact, so an exact quotient is not pushed
    // up by rounding noise (480 x 800 on 480 x 800 stays 800).
    const double height = std::ceil(static_cast<double>(shape.height) * _designSize.width /
                                    shape.width);
    return Size(_designSize.width, static_cast<float>(height));
}

float View::getScaleX() const {
    if (_designSize.width <= 0 || _frameSize.width <= 0) return 1;
    // With the whole frame in use, the design width spans it: 480 pixels over 320 units is 1.5.
    if (!hasVisibleShape() && _safeInsets.isZero()) return _frameSize.width / _designSize.width;
    return PictureFit::compute(_frameSize, getVisibleSize(), _safeInsets).scale;
}

Size View::getSafeFrameSize() const { return PictureFit::inner(_frameSize, _safeInsets); }

}  // namespace engine
