#pragma once

namespace twinstalks {

class CommandRegistry;

// The game's driver commands, for what a script cannot do by tapping: `panda fall 7`,
// `panda bonus 0|1|6`, `slowmotion on|off`, `fastmotion on|off`, `level N`,
// `store set KEY VALUE`, `spawn CODE SIDE`, `spawner off|on` and `press NAME`.
class GameCommands {
public:
    static void add(CommandRegistry& commands);
};

}  // namespace twinstalks
