#pragma once

#include "AudioBuffer.h"
#include "NoteEvent.h"
#include "Recipe.h"

namespace synth {

// Turns a recipe into samples: renders every note, wraps tails in loop mode, fades the edges
// of one-shot sounds and normalises the peak, or masters the sound to a loudness under a peak
// ceiling.
class Renderer {
public:
    static AudioBuffer render(const Recipe& recipe);

    // Adds one note (and its echoes) into the buffer.
    static void renderNote(const NoteEvent& note, AudioBuffer& buffer, int sampleRate);

    // Seconds from a note's start until its last echo has died away.
    static double noteDuration(const NoteEvent& note);

    // Scales the sound to `loudness` (LUFS), bending the peaks that would pass `ceilingDb`.
    static void master(AudioBuffer& buffer, double loudness, double ceilingDb, double sampleRate);
};

}  // namespace synth
