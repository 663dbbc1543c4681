/*
 * Computes the level directly from a time and keeps no running state, so valueAt() can be asked
 * for times in any order.
 */
#include "Envelope.h"

#include <algorithm>

namespace synth {

// held() reads the attack, decay and sustain members, so releaseLevel_ must stay declared after
// them.
Envelope::Envelope(double attack, double decay, double sustain, double release, double gateTime)
    : attack_(std::max(attack, 0.0)),
      decay_(std::max(decay, 0.0)),
      sustain_(std::clamp(sustain, 0.0, 1.0)),
      release_(std::max(release, 0.0)),
      gateTime_(std::max(gateTime, 0.0)),
      releaseLevel_(held(gateTime_)) {}

double Envelope::held(double t) const {
    if (t < attack_) return t / attack_;
    t -= attack_;
    if (t < decay_) {
        // With sustain 0.5, halfway through the decay gives 0.5 + 0.5 * 0.25 = 0.625.
        const double remaining = 1.0 - t / decay_;
        return sustain_ + (1.0 - sustain_) * remaining * remaining;
    }
    return sustain_;
}

double Envelope::valueAt(double t) const {
    if (t < 0.0) return 0.0;
    if (t < gateTime_) return held(t);
    if (release_ <= 0.0) return 0.0;
    const double intoRelease = t - gateTime_;
    if (intoRelease >= release_) return 0.0;
    const double remaining = 1.0 - intoRelease / release_;
    return releaseLevel_ * remaining * remaining;
}

}  // namespace synth
