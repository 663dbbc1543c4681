#pragma once

#include "engine/actions/Action.h"

namespace engine {

// An action with a duration (0 for instants).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float d) { _duration = d; }
    FiniteTimeAction* clone() const override = 0;
    // The same change backwards, where that makes sense; none otherwise.
    virtual FiniteTimeAction* reverse() const { return nullptr; }

    // Frame times are summed in double and compared with this slack, so that 36 frames of
    // 1/60 s (as float) end a 0.6 s action exactly on the 36th frame.
    static constexpr double TIME_EPSILON = 1e-6;
    // The fraction update() gets `elapsed` seconds into the action: 0..1, exactly 1 once the
    // end is reached (at once for a zero duration).
    float fractionAt(double elapsed) const;
    // Brings the action to `elapsed` seconds into its duration. Containers call this instead of
    // update() so that nested children see exact time, not a rounded fraction.
    virtual void updateToElapsed(double elapsed);

protected:
    float _duration = 0;
};

}  // namespace engine
