#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// Pulls back a little before moving off: t*t*((s+1)*t - s) with s = 1.70158.
class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(IntervalAction* action);

    EaseBackIn* clone() const override;
    // An EaseBackOut of the reversed inner action.
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseBackIn() = default;
};

}  // namespace engine
