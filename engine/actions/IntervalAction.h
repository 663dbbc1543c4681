#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// An action spread over a duration. step(dt) accumulates elapsed time (in double, so frame
// boundaries stay exact) and calls update(min(1, elapsed / duration)). It is done once the
// elapsed time reaches the duration (within 1 µs, so 36 frames of 1/60 s make exactly 0.6 s).
// Game-defined actions derive from this and implement startWithTarget() and update(t).
class IntervalAction : public FiniteTimeAction {
public:
    void step(float dt) override;
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    IntervalAction* clone() const override = 0;
    double getElapsed() const { return _elapsed; }
    bool initWithDuration(float duration);

protected:
    double _elapsed = 0;
    bool _firstTick = true;
};

}  // namespace engine
