#pragma once

#include "engine/core/Ref.h"

namespace engine {

class Node;

// Something that changes a node over time. The action manager calls startWithTarget() when
// the action is run, step(dt) every frame with scaled dt until isDone(), then stop().
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    virtual Action* clone() const = 0;
    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual void step(float dt) = 0;
    // `t` is the eased fraction of the duration passed, 0..1 (instants get 1).
    virtual void update(float t) = 0;
    virtual bool isDone() const;

    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;
    Node* _target = nullptr;  // not owned: the manager drops actions when their node dies
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;
};

}  // namespace engine
