// The game's entry on Android: SDL's activity calls SDL_main on its game thread once the
// library is loaded, and again each time the player reopens the app in a process Android kept
// alive (AndroidLaunch says how a launch starts clean). The engine reads files from the file
// system, while the packed assets live inside the APK, so they are copied to the app's internal
// storage first. Built only into the Android library; everything but SDL's two calls here is
// in AndroidLaunch and AssetUnpacker, which the desktop tests run.
#include <SDL.h>

#include <string>

#include "engine/platform/PreferredLocales.h"
#include "game/app/AppDelegate.h"
#include "game/app/Language.h"
#include "host/jni/AndroidLaunch.h"

namespace {

// SDL reads a relative name from the APK's assets.
bool readPacked(const std::string& name, std::string& out) {
    SDL_RWops* in = SDL_RWFromFile(name.c_str(), "rb");
    if (!in) return false;
    out.clear();
    const Sint64 size = SDL_RWsize(in);
    char buffer[16384];
    size_t got = 0;
    while ((got = SDL_RWread(in, buffer, 1, sizeof buffer)) > 0) out.append(buffer, got);
    SDL_RWclose(in);
    // SDL_RWread ends the same way at the end and on a read error: the size tells them apart.
    return size < 0 || out.size() == static_cast<size_t>(size);
}

}  // namespace

extern "C" int SDL_main(int, char*[]) {
    const char* internal = SDL_AndroidGetInternalStoragePath();
    if (!internal) return 1;
    AndroidLaunch::Settings settings;
    settings.internalStorage = internal;
    settings.readPacked = readPacked;
    // The phone's languages, as SDL reads them from the activity's configuration.
    Language::getInstance()->setSystemLocales(engine::PreferredLocales::get());
    AppDelegate app;
    std::string error;
    const int status = AndroidLaunch::run(app, settings, &error);
    // For the developer's logcat; the player sees the activity close.
    if (status != 0) SDL_Log("Twin Stalks did not start: %s", error.c_str());
    return status;
}
