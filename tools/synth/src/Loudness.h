#pragma once

#include <cstddef>
#include <vector>

namespace synth {

// How loud a sound is heard: the K-weighting of the broadcast loudness meters (a high shelf
// for the head's effect, a high pass below the bass), then the mean square over a sliding
// 400 ms window (the meters' "momentary" loudness), in LUFS; a sound's loudness is its loudest
// window. An effect shorter than a window is measured with silence around it, as a meter would.
class Loudness {
public:
    // `samples` interleaved, full scale ±1.
    static double momentaryMax(const std::vector<double>& samples, int channels, double sampleRate);
    // Level of the largest sample, in dBFS (-inf for silence).
    static double peakDb(const std::vector<double>& samples);
};

}  // namespace synth
