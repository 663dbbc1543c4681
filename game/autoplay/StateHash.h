#pragma once

#include <cstdint>
#include <string>

// A fingerprint of everything that decides how the run goes on: the run data, the play scene's
// time scale and ramps, the panda, the stalks and backdrop, every live enemy, watermelon,
// shield pack, knot and laundry line (position and velocity), the spawn director's timers,
// tables and queue, the active mission's progress and how many random numbers were drawn. Two
// runs with the same fingerprint at the same run frame play on the same. 64-bit FNV-1a over the
// values' bytes (floats by their bits). Zero when there is no play scene. The fields are the
// ones StateFields lists, which the driver's dump shows too.
class StateHash {
public:
    static uint64_t compute();
    static std::string toHex(uint64_t hash);  // 16 lower-case hex digits
};
