#pragma once

#include <map>
#include <string>
#include <vector>

#include "NoteEvent.h"
#include "Patch.h"
#include "Pattern.h"

namespace synth {

// Lays patterns end to end on tracks and turns their steps into timed notes.
class Sequencer {
public:
    Sequencer(double tempo, int beatsPerBar) : tempo_(tempo), beatsPerBar_(beatsPerBar) {}

    double secondsPerBeat() const { return 60.0 / tempo_; }
    double beatsPerBar() const { return beatsPerBar_; }

    // Appends the notes of one track (its patterns one after another from beat 0) and returns
    // the track's length in beats. Each note gets its own noise seed, counted on from `seed`.
    double addTrack(const std::vector<const Pattern*>& patterns,
                    const std::map<std::string, Patch>& instruments,
                    std::vector<NoteEvent>& notes, unsigned& seed) const;

    // Exact length in samples of a song of `bars` bars; the loop seam sits there.
    long long loopFrames(int bars, int sampleRate) const;

private:
    double tempo_;
    int beatsPerBar_;
};

}  // namespace synth
