#pragma once

#include <cstdint>

namespace engine {

// The game's one source of uniform numbers in [0, 1). Seedable so that a seed and a list of
// taps replay the same run; the same seed gives the same sequence on every platform.
class Random {
public:
    static void seed(uint64_t seed);
    static double next();  // [0, 1)
    static uint64_t getSeed();
    static uint64_t getDrawCount();  // numbers drawn since the last seed
};

}  // namespace engine
