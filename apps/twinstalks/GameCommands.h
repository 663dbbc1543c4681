#pragma once

#include <optional>
#include <string>

class Replay;

namespace twinstalks {

class CommandRegistry;
struct DriverContext;

// The game's driver commands, for what a script cannot do by tapping: `panda fall 7`,
// `panda bonus 0|1|6`, `slowmotion on|off`, `fastmotion on|off`, `level N`,
// `store set KEY VALUE`, `spawn CODE SIDE`, `spawner off|on` and `press NAME`; and the bot's
// and the replays' commands: `autoplay FRAMES [SEED]`, `runframes N`, `replay play FILE` and
// `replay save FILE`.
class GameCommands {
public:
    static void add(CommandRegistry& commands);

    // The bot plays: from the title screen (play), the help page (a tap), the game-over dialog
    // (retry) or a run in progress, until the run's game over or `frames` frames have run.
    // `fresh`: a run already in progress is left (pause, retry) for a new one. `seed`: the new
    // run's seed. Returns the run's one-line JSON summary; `run` >= 0 adds its number.
    static std::string autoplay(DriverContext& context, long frames, bool fresh,
                                std::optional<uint64_t> seed, int run = -1);
    // Starts playing `replay` back as a new run, on a store holding its best score and mission
    // (the player's store is not touched). False, with `error`, when the screen differs.
    static bool startReplay(DriverContext& context, const Replay& replay, std::string* error);
    // Runs the replay started by startReplay to its end; the summary line compares the replayed
    // run with the recorded one ("reproduced").
    static bool finishReplay(DriverContext& context, const Replay& replay, std::string& summary);
};

}  // namespace twinstalks
