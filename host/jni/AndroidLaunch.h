#pragma once

#include <filesystem>
#include <string>

#include "engine/platform/DesktopPlatform.h"
#include "host/jni/AssetUnpacker.h"

namespace engine {
class Application;
}

// One launch of the game inside the Android activity, from SDL_main: the packed assets are
// brought up to date in internal storage, the state a previous launch in the same process left
// behind is cleared, and the game runs in SDL's window until it ends.
//
// Android keeps the process alive after the activity finishes and, when the player opens the
// app again, SDL's activity calls SDL_main once more in that process. Ending the process from
// here instead (exit()) is not an option: SDL's activity finishes itself when SDL_main returns,
// and its own documentation warns that exit() stops the activity badly. So every launch starts
// from a clean stage and freshly read stored values. What lives for the whole process on
// purpose stays: the caches of decoded sheets and sounds (the same files until an update,
// which always starts a new process), the host bridge's transport, and the help page's
// "first run of the process" flag.
class AndroidLaunch {
public:
    struct Settings {
        std::filesystem::path internalStorage;  // the app's own folder: "assets" and "store" inside
        AssetUnpacker::Reader readPacked;       // reads a file packed in the APK
        engine::DesktopPlatform::Options window;
    };

    // SDL_main's status: 0 when the game ran and ended, 1 when it could not start (`error`
    // says why).
    static int run(engine::Application& app, const Settings& settings, std::string* error = nullptr);

    // Clears what one launch leaves for the next and reads the stored values from `storeFolder`.
    static void startClean(const std::string& storeFolder);
};
