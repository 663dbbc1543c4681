#pragma once

#include "engine/actions/IntervalAction.h"

namespace engine {

// Turns the target from its rotation when the action starts straight to `degrees` (no
// wrapping to the shorter way round: 350 -> 10 turns back through 340 degrees).
class RotateTo : public IntervalAction {
public:
    static RotateTo* create(float duration, float degrees);

    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateTo() = default;
    float _end = 0;
    float _start = 0;
};

}  // namespace engine
