/*
 * Passes each registry on to the game code that fills it: commands to GameCommands, dump sections
 * to GameDump.
 */
#include "apps/twinstalks/DriverExtensions.h"

#include "apps/driver/CommandRegistry.h"
#include "apps/driver/DumpRegistry.h"
#include "apps/twinstalks/GameCommands.h"
#include "apps/twinstalks/GameDump.h"

namespace twinstalks {

void DriverExtensions::add(CommandRegistry& commands, DumpRegistry& dumps) {
    GameCommands::add(commands);
    GameDump::add(dumps);
}

}  // namespace twinstalks
