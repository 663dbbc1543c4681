#pragma once

#include <string>
#include <vector>

namespace synth {

// A phrase of a song for one instrument; positions and lengths are in beats.
struct Pattern {
    struct Step {
        double beat = 0.0;
        double length = 1.0;
        std::vector<double> frequencies;  // several for a chord, none for a rest
        double velocity = 1.0;
    };

    std::string instrument;
    std::vector<Step> steps;
    double lengthBeats = 0.0;
};

}  // namespace synth
