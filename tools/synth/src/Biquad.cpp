/*
 * Filters a signal sample by sample: setCutoff() turns cutoff and resonance into normalised
 * coefficients, and process() combines them with the last two inputs and outputs. Changing the
 * cutoff leaves that history alone, so a sweep continues from the current state. Until setCutoff()
 * is called, the default coefficients pass samples through unchanged.
 */
#include "Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

Biquad::Biquad(FilterType type, double sampleRate) : type_(type), sampleRate_(sampleRate) {}

void Biquad::setCutoff(double cutoff, double resonance) {
    if (type_ == FilterType::None) return;
    // Keep clear of 0 and Nyquist, where the coefficients blow up.
    const double f = std::clamp(cutoff, 10.0, sampleRate_ * 0.45);
    // The floor keeps the division for alpha finite when resonance is zero.
    const double q = std::max(resonance, 0.1);
    const double w0 = 2.0 * std::numbers::pi * f / sampleRate_;
    const double cosW = std::cos(w0);
    const double alpha = std::sin(w0) / (2.0 * q);
    double b0 = 0.0, b1 = 0.0, b2 = 0.0;
    switch (type_) {
        case FilterType::LowPass:
            b0 = (1.0 - cosW) / 2.0;
            b1 = 1.0 - cosW;
            b2 = b0;
            break;
        case FilterType::HighPass:
            b0 = (1.0 + cosW) / 2.0;
            b1 = -(1.0 + cosW);
            b2 = b0;
            break;
        case FilterType::BandPass:
            b0 = alpha;
            b1 = 0.0;
            b2 = -alpha;
            break;
        case FilterType::None:
            break;
    }
    const double a0 = 1.0 + alpha;
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = -2.0 * cosW / a0;
    a2_ = (1.0 - alpha) / a0;
}

double Biquad::process(double x) {
    if (type_ == FilterType::None) return x;
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older slot is filled first; reversed, both would hold x.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

}  // namespace synth
