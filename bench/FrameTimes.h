/*
 * Collects frame durations and works out percentiles, mean and worst from them. Samples stay in
 * the order added, since percentile sorts a copy; calling reserve first keeps add from
 * reallocating while frames are timed.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

// Durations of frames (seconds) and their order statistics.
class FrameTimes {
public:
    void reserve(size_t count) { samples.reserve(count); }
    void add(double seconds) { samples.push_back(seconds); }
    size_t size() const { return samples.size(); }

    // The p-th percentile (0..100) by the nearest rank; 0 when empty.
    double percentile(double p) const {
        if (samples.empty()) return 0;
        std::vector<double> sorted = samples;
        std::sort(sorted.begin(), sorted.end());
        // Ranks count from 1: for 10 samples, p = 95 gives ceil(9.5) = 10, so index 9, the
        // largest. p = 0 gives rank 0 and takes the smallest.
        const double rank = std::ceil(p / 100.0 * static_cast<double>(sorted.size()));
        const size_t index = rank < 1 ? 0 : static_cast<size_t>(rank) - 1;
        return sorted[std::min(index, sorted.size() - 1)];
    }
    double median() const { return percentile(50); }
    double worst() const { return samples.empty() ? 0 : *std::max_element(samples.begin(), samples.end()); }
    double mean() const {
        if (samples.empty()) return 0;
        double sum = 0;
        for (double s : samples) sum += s;
        return sum / static_cast<double>(samples.size());
    }

private:
    std::vector<double> samples;
};
