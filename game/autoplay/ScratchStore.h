#pragma once

#include <map>
#include <string>

#include "engine/core/Store.h"

// Runs that must not touch the player's saved values (the title screen's attract run, a replay)
// play on a store kept in memory only. begin() switches the engine's store to one holding the
// given values; end() opens the player's store again, so the values are re-read from disk, and
// makes the run data and the mission ladder read them again too.
class ScratchStore {
public:
    using Values = std::map<std::string, engine::Store::Value>;

    // The player's own values, copied (a run then plays as the player's would).
    void begin();
    void begin(const Values& values);
    void end();
    bool isActive() const { return active; }

    // The run data's best score and multiplier and the ladder's position (and which missions
    // show as completed) read again from the store in use.
    static void rereadGameData();

private:
    bool active = false;
    std::string directory;  // the player's store folder; empty: it was in memory too
    Values saved;
    bool unsaved = false;   // the player's store had changes it could not write
};
