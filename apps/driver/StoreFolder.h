#pragma once

#include <string>

namespace twinstalks {

// Where the desktop program keeps the store, by the XDG base-directory rules: $XDG_DATA_HOME,
// else $HOME/.local/share, each only when it is an absolute path (a relative one is ignored, as
// the rules say), else the home folder of the user's account. Never a relative folder, which
// would put a player's progress wherever the program happened to be started.
class StoreFolder {
public:
    // Empty when no absolute folder can be found. `accountHome` is the passwd entry's folder.
    static std::string choose(const char* xdgDataHome, const char* home, const char* accountHome);
    // From this process's environment and account. On Windows: %APPDATA%\\TwinStalks.
    static std::string forDesktop();
};

}  // namespace twinstalks
