#pragma once

#include "engine/actions/IntervalAction.h"
#include "engine/core/Vec2.h"

namespace engine {

// Moves the target in a straight line from where it stands when the action starts to
// `position`, where it ends exactly.
class MoveTo : public IntervalAction {
public:
    static MoveTo* create(float duration, const Vec2& position);

    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveTo() = default;
    Vec2 _end;
    Vec2 _start;
};

}  // namespace engine
