#pragma once

#include <cstddef>
#include <vector>

namespace synth {

// Interleaved float samples. In loop mode writes past the end wrap round to the start, which
// is what makes a rendered song loop seamlessly: a note ringing over the seam ends at the top.
class AudioBuffer {
public:
    AudioBuffer(std::size_t frames, int channels, bool loop);

    std::size_t frames() const { return frames_; }
    int channels() const { return channels_; }
    bool loops() const { return loop_; }

    void add(long long frame, int channel, double value);
    double at(std::size_t frame, int channel) const { return samples_[frame * channels_ + channel]; }
    double& at(std::size_t frame, int channel) { return samples_[frame * channels_ + channel]; }

    const std::vector<double>& samples() const { return samples_; }
    std::vector<double>& samples() { return samples_; }
    double peak() const;
    void scale(double factor);

private:
    std::size_t frames_;
    int channels_;
    bool loop_;
    std::vector<double> samples_;
};

}  // namespace synth
