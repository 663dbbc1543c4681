/*
 * Accumulates sound by adding into interleaved samples without clipping, so peak() can exceed 1
 * until scale() brings the level down.
 */
#include "AudioBuffer.h"

#include <algorithm>
#include <cmath>

namespace synth {

AudioBuffer::AudioBuffer(std::size_t frames, int channels, bool loop)
    : frames_(frames), channels_(channels), loop_(loop), samples_(frames * channels, 0.0) {}

void AudioBuffer::add(long long frame, int channel, double value) {
    if (frames_ == 0) return;
    const auto count = static_cast<long long>(frames_);
    if (loop_) {
        frame %= count;
        // The remainder takes the sign of the dividend: with 100 frames, -130 gives -30, which
        // becomes 70.
        if (frame < 0) frame += count;
    } else if (frame < 0 || frame >= count) {
        return;
    }
    samples_[static_cast<std::size_t>(frame) * channels_ + channel] += value;
}

double AudioBuffer::peak() const {
    double p = 0.0;
    for (double s : samples_) p = std::max(p, std::abs(s));
    return p;
}

void AudioBuffer::scale(double factor) {
    for (double& s : samples_) s *= factor;
}

}  // namespace synth
