#pragma once

#include <map>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/core/Vec2.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"

namespace engine {

class Node;

// Routes touches to listeners by scene-graph priority: the listener of the front-most node (the
// one drawn last) is asked first. Only listeners whose node is in the running scene and not
// paused take part. While a callback runs, its node is retained, so it may pop its own scene.
class TouchDispatcher {
public:
    static TouchDispatcher* getInstance();

    void addListenerWithSceneGraphPriority(TouchListener* listener, Node* node);
    void removeListener(TouchListener* listener);
    void removeListenersForNode(Node* node, bool recursive = false);
    // Leaving/entering the stage pauses/resumes a node's listeners.
    void pauseListenersForNode(Node* node, bool recursive = false);
    void resumeListenersForNode(Node* node, bool recursive = false);
    void removeAllListeners();

    void dispatch(TouchPhase phase, int touchId, const Vec2& location);
    size_t getListenerCount() const;

private:
    struct Claim {
        RefPtr<Touch> touch;
        std::vector<RefPtr<TouchListener>> claimedBy;
    };
    std::vector<RefPtr<TouchListener>> _listeners;
    std::map<int, Claim> _claims;
};

}  // namespace engine
