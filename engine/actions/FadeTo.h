#pragma once

#include <cstdint>

#include "engine/actions/IntervalAction.h"

namespace engine {

// Changes the target's opacity from its value when the action starts to `opacity`.
class FadeTo : public IntervalAction {
public:
    static FadeTo* create(float duration, uint8_t opacity);

    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo() = default;
    uint8_t _toOpacity = 255;
    uint8_t _fromOpacity = 255;
};

}  // namespace engine
