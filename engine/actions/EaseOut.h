#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// Ends slowly: t^(1/rate). None for a rate that is not positive.
class EaseOut : public ActionEase {
public:
    static EaseOut* create(IntervalAction* action, float rate);

    float getRate() const { return _rate; }

    EaseOut* clone() const override;
    // An EaseIn of the reversed inner action.
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseOut() = default;
    float _rate = 1;
};

}  // namespace engine
