#pragma once

#include "engine/actions/IntervalAction.h"

namespace engine {

// Multiplies the target's scale (as it is when the action starts) by the given factors.
class ScaleBy : public IntervalAction {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float sx, float sy);

    ScaleBy* clone() const override;
    // Divides by the factors; none when a factor is 0.
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleBy() = default;
    float _factorX = 1, _factorY = 1;
    float _startX = 1, _startY = 1;
};

}  // namespace engine
