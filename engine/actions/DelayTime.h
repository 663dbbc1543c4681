#pragma once

#include "engine/actions/IntervalAction.h"

namespace engine {

// Does nothing for its duration: a pause inside a sequence.
class DelayTime : public IntervalAction {
public:
    static DelayTime* create(float duration);

    DelayTime* clone() const override;
    DelayTime* reverse() const override;
    void update(float) override {}

protected:
    DelayTime() = default;
};

}  // namespace engine
