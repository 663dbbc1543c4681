#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace engine {

// A button inside a Menu. The menu calls selected() when a touch goes down or moves onto it,
// unselected() when the touch leaves or ends, and activate() when the touch ends inside it.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Node* sender)>;

    virtual void selected();
    virtual void unselected();
    virtual void activate();  // calls the callback when enabled
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    bool isSelected() const { return _selected; }
    void setCallback(Callback callback) { _callback = std::move(callback); }
    // The rectangle in the parent's space that takes touches.
    virtual Rect rect() const;

protected:
    MenuItem() = default;
    bool initWithCallback(Callback callback);

    Callback _callback;
    bool _enabled = true;
    bool _selected = false;
};

}  // namespace engine
