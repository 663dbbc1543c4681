/*
 * Picks the store folder from three candidates; choose works on its arguments alone, and
 * forDesktop collects them from the process.
 */
#include "apps/driver/StoreFolder.h"

#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

namespace twinstalks {

namespace {

constexpr const char* APP_FOLDER = "twinstalks";

// Also false for null and for an empty string, which is how an unset or empty variable arrives.
bool absolute(const char* path) { return path && path[0] == '/'; }

}  // namespace

std::string StoreFolder::choose(const char* xdgDataHome, const char* home, const char* accountHome) {
    if (absolute(xdgDataHome)) return std::string(xdgDataHome) + "/" + APP_FOLDER;
    if (absolute(home)) return std::string(home) + "/.local/share/" + APP_FOLDER;
    if (absolute(accountHome)) return std::string(accountHome) + "/.local/share/" + APP_FOLDER;
    return "";
}

std::string StoreFolder::forDesktop() {
    // Null when the user id has no account entry.
    const passwd* account = ::getpwuid(::getuid());
    return choose(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), account ? account->pw_dir : nullptr);
}

}  // namespace twinstalks
