#include "Loudness.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace synth {

namespace {

struct Filter {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double run(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The two stages of the K-weighting at any sample rate, from the analogue prototypes whose
// bilinear transform gives the published 48 kHz coefficients.
Filter shelf(double rate) {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(std::numbers::pi * f0 / rate);
    const double vh = std::pow(10.0, gainDb / 20.0), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return Filter{(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                  2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Filter highPass(double rate) {
    const double f0 = 38.13547087613982, q = 0.5003270373253953;
    const double k = std::tan(std::numbers::pi * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    return Filter{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

}  // namespace

double Loudness::momentaryMax(const std::vector<double>& samples, int channels, double sampleRate) {
    if (channels < 1 || samples.empty()) return -std::numeric_limits<double>::infinity();
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    const auto window = static_cast<std::size_t>(std::lround(0.4 * sampleRate));
    const auto hop = static_cast<std::size_t>(std::lround(0.1 * sampleRate));
    // Squares of the weighted signal, summed over channels (both count fully, as the meters
    // count left and right), with a window of silence after the end.
    std::vector<double> energy(frames + window, 0.0);
    for (int c = 0; c < channels; ++c) {
        Filter first = shelf(sampleRate), second = highPass(sampleRate);
        for (std::size_t f = 0; f < energy.size(); ++f) {
            const double x = f < frames ? samples[f * channels + c] : 0.0;
            const double y = second.run(first.run(x));
            energy[f] += y * y;
        }
    }
    // Windows start every 100 ms, from a window that holds only the first sample.
    double loudest = 0;
    std::vector<double> sums(energy.size() + 1, 0.0);
    for (std::size_t f = 0; f < energy.size(); ++f) sums[f + 1] = sums[f] + energy[f];
    for (std::size_t end = 1; end <= energy.size(); end += hop) {
        const std::size_t start = end > window ? end - window : 0;
        loudest = std::max(loudest, (sums[end] - sums[start]) / static_cast<double>(window));
    }
    if (loudest <= 0) return -std::numeric_limits<double>::infinity();
    return -0.691 + 10 * std::log10(loudest);
}

double Loudness::peakDb(const std::vector<double>& samples) {
    double peak = 0;
    for (double s : samples) peak = std::max(peak, std::abs(s));
    return peak > 0 ? 20 * std::log10(peak) : -std::numeric_limits<double>::infinity();
}

}  // namespace synth
