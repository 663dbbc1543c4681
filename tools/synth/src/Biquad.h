#pragma once

#include "Patch.h"

namespace synth {

// Second-order filter (the usual audio-cookbook low-, high- and band-pass). The cutoff may be
// changed while running, which is how the sweeps of a recipe are played.
class Biquad {
public:
    Biquad(FilterType type, double sampleRate);

    void setCutoff(double cutoff, double resonance);
    double process(double x);

private:
    FilterType type_;
    double sampleRate_;
    double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
    double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0;
};

}  // namespace synth
