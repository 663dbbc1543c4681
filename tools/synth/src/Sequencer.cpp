/*
 * Walks a track's patterns with a running beat position and converts beats to seconds at the
 * tempo, so every note carries an absolute start time. The seed belongs to the caller, which lets
 * several tracks continue one count without sharing a noise seed.
 */
#include "Sequencer.h"

#include <cmath>

namespace synth {

double Sequencer::addTrack(const std::vector<const Pattern*>& patterns,
                           const std::map<std::string, Patch>& instruments,
                           std::vector<NoteEvent>& notes, unsigned& seed) const {
    double position = 0.0;
    for (const Pattern* pattern : patterns) {
        const auto instrument = instruments.find(pattern->instrument);
        if (instrument == instruments.end()) {
            // A pattern whose instrument is not found adds no notes but still takes up its beats,
            // so later patterns keep their place.
            position += pattern->lengthBeats;
            continue;
        }
        const Patch& patch = instrument->second;
        for (const Pattern::Step& step : pattern->steps) {
            for (double frequency : step.frequencies) {
                NoteEvent note;
                note.patch = patch;
                note.start = (position + step.beat) * secondsPerBeat();
                note.frequency = frequency;
                // A positive hold is in seconds and ignores the tempo; otherwise a 1-beat step at
                // 120 bpm with gate 0.5 sounds for 0.25 s.
                note.gateTime = patch.hold > 0.0 ? patch.hold
                                                 : step.length * secondsPerBeat() * patch.gate;
                note.velocity = step.velocity;
                note.seed = ++seed;
                notes.push_back(note);
            }
        }
        position += pattern->lengthBeats;
    }
    return position;
}

long long Sequencer::loopFrames(int bars, int sampleRate) const {
    // Rounding happens once for the whole song: at 130 bpm and 44100 Hz two 4-beat bars give
    // 162831, while doubling one rounded bar would give 162830.
    return std::llround(bars * beatsPerBar_ * secondsPerBeat() * sampleRate);
}

}  // namespace synth
