#pragma once

namespace twinstalks {

class DumpRegistry;

// The game's sections of the driver's `dump` line. Keys are the game's own member and
// singleton names, positions are `x` and `y` in design units; a section whose object does not
// exist right now (no play scene, no dialog) writes null.
class GameDump {
public:
    static void add(DumpRegistry& dumps);
};

}  // namespace twinstalks
