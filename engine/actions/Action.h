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

// An action with a duration (0 for instants).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float d) { _duration = d; }
    FiniteTimeAction* clone() const override = 0;
    // The same change backwards, where that makes sense; none otherwise.
    virtual FiniteTimeAction* reverse() const { return nullptr; }

    // Frame times are summed in double and compared with this slack, so that 36 frames of
    // 1/60 s (as float) end a 0.6 s action exactly on the 36th frame.
    static constexpr double TIME_EPSILON = 1e-6;
    // The fraction update() gets `elapsed` seconds into the action: 0..1, exactly 1 once the
    // end is reached (at once for a zero duration).
    float fractionAt(double elapsed) const;
    // Brings the action to `elapsed` seconds into its duration. Containers call this instead of
    // update() so that nested children see exact time, not a rounded fraction.
    virtual void updateToElapsed(double elapsed);

protected:
    float _duration = 0;
};

}  // namespace engine
