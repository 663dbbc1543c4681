#include "engine/scene/MenuItem.h"

namespace engine {

bool MenuItem::initWithCallback(Callback callback) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _callback = std::move(callback);
    return true;
}

void MenuItem::selected() { _selected = true; }

void MenuItem::unselected() { _selected = false; }

void MenuItem::activate() {
    if (!_enabled || !_callback) return;
    // A copy: the callback may replace itself or drop the last reference to this item.
    Callback callback = _callback;
    callback(this);
}

void MenuItem::setEnabled(bool enabled) { _enabled = enabled; }

Rect MenuItem::rect() const { return getBoundingBox(); }

}  // namespace engine
