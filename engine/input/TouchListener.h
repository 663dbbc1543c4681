#pragma once

#include <functional>

#include "engine/core/Ref.h"

namespace engine {

class Node;
class Touch;

// A one-touch listener. onTouchBegan returning true claims the touch: moved/ended/cancelled
// of that touch then go to this listener only, and with swallowing on (the default) no
// listener behind it sees the touch begin.
class TouchListener : public Ref {
public:
    static TouchListener* create();

    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    bool isSwallowTouches() const { return _swallow; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    Node* getNode() const { return _node; }
    bool isPaused() const { return _paused; }

private:
    TouchListener() = default;
    friend class TouchDispatcher;

    Node* _node = nullptr;  // not owned: the dispatcher drops the listener when the node dies
    bool _swallow = true;
    bool _enabled = true;
    bool _paused = false;
    bool _removed = false;
};

}  // namespace engine
