#pragma once

#include "engine/actions/IntervalAction.h"
#include "engine/core/Vec2.h"

namespace engine {

// Moves the target by `delta` from where it stands when the action starts.
class MoveBy : public IntervalAction {
public:
    static MoveBy* create(float duration, const Vec2& delta);

    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy() = default;
    Vec2 _delta;
    Vec2 _start;
};

}  // namespace engine
