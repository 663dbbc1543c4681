/*
 * Finds the folder the desktop program keeps its store in and returns it as a path, without
 * creating it. Elsewhere than on Windows, forDesktop gathers the candidates and choose picks among
 * them.
 */
#include "apps/driver/StoreFolder.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>
#include <filesystem>
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace twinstalks {

namespace {

constexpr const char* APP_FOLDER = "twinstalks";
#ifdef _WIN32
constexpr const char* WINDOWS_FOLDER = "TwinStalks";
#endif

// Null, empty and relative values all count as not given.
bool absolute(const char* path) { return path && path[0] == '/'; }

}  // namespace

// The first absolute candidate wins: "/data" gives "/data/twinstalks", while "data" with a home of
// "/home/me" gives "/home/me/.local/share/twinstalks".
std::string StoreFolder::choose(const char* xdgDataHome, const char* home, const char* accountHome) {
    if (absolute(xdgDataHome)) return std::string(xdgDataHome) + "/" + APP_FOLDER;
    if (absolute(home)) return std::string(home) + "/.local/share/" + APP_FOLDER;
    if (absolute(accountHome)) return std::string(accountHome) + "/.local/share/" + APP_FOLDER;
    return "";
}

#ifdef _WIN32
// Windows' place for a program's own data: the roaming application data folder (the Known
// Folder, else %APPDATA%), in TwinStalks. Empty when neither names an absolute folder.
std::string StoreFolder::forDesktop() {
    std::filesystem::path base;
    PWSTR known = nullptr;
    if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &known) == S_OK)
        base = std::filesystem::path(known);
    // The shell's buffer is ours to free even when the call failed; null is accepted. The path
    // above holds its own copy.
    CoTaskMemFree(known);
    if (base.empty() || !base.is_absolute()) {
        const wchar_t* variable = _wgetenv(L"APPDATA");
        base = variable ? std::filesystem::path(variable) : std::filesystem::path();
    }
    if (base.empty() || !base.is_absolute()) return "";
    return (base / WINDOWS_FOLDER).string();
}
#else
std::string StoreFolder::forDesktop() {
    // Null when the user id has no account entry, so it is tested before pw_dir is read.
    const passwd* account = ::getpwuid(::getuid());
    return choose(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), account ? account->pw_dir : nullptr);
}
#endif

}  // namespace twinstalks
