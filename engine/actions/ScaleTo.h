#pragma once

#include "engine/actions/IntervalAction.h"

namespace engine {

// Scales the target from its scale when the action starts to the given scale.
class ScaleTo : public IntervalAction {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float sx, float sy);

    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo() = default;
    float _endX = 1, _endY = 1;
    float _startX = 1, _startY = 1;
};

}  // namespace engine
