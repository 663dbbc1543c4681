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
        const auto length = static_cast<std::size_t>(
            std::max(2.0, std::round(sampleRate_ / std::max(pluckFrequency, 20.0))));
        string_.resize(length);
        // A softened burst: plain white noise makes the attack sound like a harpsichord.
        double previous = 0.0;
        for (double& s : string_) {
            previous = 0.5 * previous + 0.5 * noise_.next();
            s = previous;
        }
    }
}

double Oscillator::nextPluck() {
    const std::size_t next = (stringPos_ + 1) % string_.size();
    const double out = string_[stringPos_];
    // The two-point average is the string's damping; blending it with the plain sample lets
    // a recipe choose between a ringing koto (0) and a dull thud (1).
    const double averaged = 0.5 * (string_[stringPos_] + string_[next]);
    const double smoothing = 0.5 + 0.5 * pluckDamping_;
    const double keep = 0.999 - 0.012 * pluckDamping_;
    string_[stringPos_] = keep * ((1.0 - smoothing) * out + smoothing * averaged);
    stringPos_ = next;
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
