/*
 * Declares an ease whose curve is fixed, so create() takes no rate; reverse() is left to the base
 * class.
 */
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// Starts slowly, arrives fast: t*t.
class EaseQuadraticActionIn : public ActionEase {
public:
    static EaseQuadraticActionIn* create(IntervalAction* action);

    EaseQuadraticActionIn* clone() const override;
    float ease(float t) const override;

protected:
    EaseQuadraticActionIn() = default;
};

}  // namespace engine
