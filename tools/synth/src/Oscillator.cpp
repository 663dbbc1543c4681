#include "Oscillator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

namespace {

// Correction around a step of a naive waveform; t is the phase in [0, 1), dt the phase step.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double wrap(double x) { return x - std::floor(x); }

}  // namespace

Oscillator::Oscillator(Wave wave, double duty, double sampleRate, std::uint32_t seed,
                       double pluckFrequency, double pluckDamping)
    : wave_(wave),
      duty_(std::clamp(duty, 0.05, 0.95)),
      sampleRate_(sampleRate),
      noise_(seed),
      pluckDamping_(std::clamp(pluckDamping, 0.0, 1.0)) {
    if (wave_ == Wave::Pluck) {
        // Loop delay = whole samples + the smoothing filter's half-sample share + an all-pass
        // fraction, so the string rings at the asked pitch instead of the nearest whole period.
        smoothing_ = 0.5 + 0.5 * pluckDamping_;
        const double period = sampleRate_ / std::clamp(pluckFrequency, 20.0, sampleRate_ / 8.0);
        const double filterDelay = 0.5 * smoothing_;
        const double whole = std::floor(period - filterDelay - 0.1);
        const double fraction = period - filterDelay - whole;
        allpass_ = (1.0 - fraction) / (1.0 + fraction);
        string_.resize(static_cast<std::size_t>(std::max(whole, 2.0)));
        // A softened burst: plain white noise makes the attack sound like a harpsichord.
        double previous = 0.0;
        for (double& s : string_) {
            previous = 0.5 * previous + 0.5 * noise_.next();
            s = previous;
        }
    }
}

double Oscillator::nextPluck() {
    const double out = string_[stringPos_];
    const double smoothed = (1.0 - smoothing_) * out + smoothing_ * 0.5 * (out + previousOut_);
    const double tuned = allpass_ * smoothed + allpassIn_ - allpass_ * allpassOut_;
    allpassIn_ = smoothed;
    allpassOut_ = tuned;
    previousOut_ = out;
    string_[stringPos_] = (0.999 - 0.012 * pluckDamping_) * tuned;
    stringPos_ = (stringPos_ + 1) % string_.size();
    return out;
}

double Oscillator::next(double frequency, double phaseOffset) {
    if (wave_ == Wave::Noise) return noise_.next();
    if (wave_ == Wave::Pluck) return nextPluck();

    const double dt = std::clamp(frequency / sampleRate_, 0.0, 0.5);
    const double t = wrap(phase_ + phaseOffset);
    double out = 0.0;
    switch (wave_) {
        case Wave::Sine:
            out = std::sin(2.0 * std::numbers::pi * t);
            break;
        case Wave::Saw:
            out = 2.0 * t - 1.0 - polyBlep(t, dt);
            break;
        case Wave::Square:
            out = (t < duty_ ? 1.0 : -1.0) + polyBlep(t, dt) - polyBlep(wrap(t - duty_), dt);
            // Remove the DC of uneven duty cycles so envelopes start and end at zero.
            out -= 2.0 * duty_ - 1.0;
            break;
        case Wave::Triangle:
            out = 1.0 - 4.0 * std::abs(t - 0.5);
            break;
        case Wave::Noise:
        case Wave::Pluck:
            break;
    }
    phase_ = wrap(phase_ + dt);
    return out;
}

}  // namespace synth
