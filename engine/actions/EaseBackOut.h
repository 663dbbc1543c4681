#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// Overshoots the end a little and settles back: with u = t-1, u*u*((s+1)*u + s) + 1, s = 1.70158.
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(IntervalAction* action);

    EaseBackOut* clone() const override;
    // An EaseBackIn of the reversed inner action.
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseBackOut() = default;
};

}  // namespace engine
