#pragma once

#include "engine/actions/IntervalAction.h"

namespace engine {

// Adds `deltaDegrees` (positive clockwise) to the rotation the target has when it starts.
class RotateBy : public IntervalAction {
public:
    static RotateBy* create(float duration, float deltaDegrees);

    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateBy() = default;
    float _delta = 0;
    float _start = 0;
};

}  // namespace engine
