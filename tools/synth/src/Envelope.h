#pragma once

namespace synth {

// ADSR envelope for a key held for gateTime seconds. Attack rises linearly; decay and release
// fall along a quadratic curve, which sounds natural and still ends exactly where it should.
// The release starts from wherever the envelope stood when the key was let go, so short notes
// that never reach the sustain level do not jump.
class Envelope {
public:
    Envelope(double attack, double decay, double sustain, double release, double gateTime);

    double valueAt(double t) const;
    double endTime() const { return gateTime_ + release_; }

private:
    double held(double t) const;

    double attack_;
    double decay_;
    double sustain_;
    double release_;
    double gateTime_;
    double releaseLevel_;
};

}  // namespace synth
