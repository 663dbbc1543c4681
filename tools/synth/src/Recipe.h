#pragma once

#include <optional>
#include <string>
#include <vector>

#include "NoteEvent.h"

namespace synth {

// A parsed recipe: the notes to render and how to finish the result.
struct Recipe {
    int channels = 1;
    int sampleRate = 44100;
    double peakDb = -1.0;                 // peak level after normalising; with a loudness, the ceiling
    std::optional<double> loudness;       // LUFS (momentary, K-weighted, see Loudness)
    std::optional<double> length;         // seconds; default: until the last note has died
    bool loop = false;                    // tails wrap round to the start; no fades
    std::optional<long long> loopFrames;  // exact loop length when the recipe is a song
    double fadeIn = 0.002;
    double fadeOut = 0.010;
    std::vector<NoteEvent> notes;
};

}  // namespace synth
