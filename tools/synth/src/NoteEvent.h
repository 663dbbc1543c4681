#pragma once

#include "Patch.h"

namespace synth {

// One note to render: a patch played at a frequency from a moment on, held for a while.
struct NoteEvent {
    Patch patch;
    double start = 0.0;      // seconds
    double frequency = 440.0;
    double gateTime = 0.1;   // seconds the key is held; the release follows
    double velocity = 1.0;
    unsigned seed = 1;       // noise and pluck excitation
};

}  // namespace synth
