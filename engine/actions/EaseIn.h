#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// Starts slowly: t^rate. None for a rate that is not positive.
class EaseIn : public ActionEase {
public:
    static EaseIn* create(IntervalAction* action, float rate);

    float getRate() const { return _rate; }

    EaseIn* clone() const override;
    // An EaseOut of the reversed inner action.
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseIn() = default;
    float _rate = 1;
};

}  // namespace engine
