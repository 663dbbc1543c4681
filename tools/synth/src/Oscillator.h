#pragma once

#include <cstdint>
#include <vector>

#include "NoiseSource.h"
#include "Patch.h"

namespace synth {

// One oscillator of a note. Square and saw are band-limited (PolyBLEP) so high notes do not
// alias into harsh whistles; pluck is a Karplus-Strong string tuned once at the start.
class Oscillator {
public:
    Oscillator(Wave wave, double duty, double sampleRate, std::uint32_t seed,
               double pluckFrequency, double pluckDamping);

    // Next sample for the given instantaneous frequency; phaseOffset (in cycles) is added
    // to the phase for frequency modulation.
    double next(double frequency, double phaseOffset = 0.0);

private:
    double nextPluck();

    Wave wave_;
    double duty_;
    double sampleRate_;
    double phase_ = 0.0;
    NoiseSource noise_;
    std::vector<double> string_;
    std::size_t stringPos_ = 0;
    double pluckDamping_;
    double smoothing_ = 0.5;
    double allpass_ = 0.0;  // fractional-delay coefficient that tunes the string exactly
    double previousOut_ = 0.0;
    double allpassIn_ = 0.0;
    double allpassOut_ = 0.0;
};

}  // namespace synth
