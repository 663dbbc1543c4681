#pragma once

#include <functional>
#include <string>

#include "engine/core/SourcePlace.h"

namespace engine {

// Asset lookups that found nothing. By design a missing frame draws nothing and a missing sound
// plays nothing, silently; that also hides a misspelt name. The engine prints nothing itself: a
// program or a test that wants to know installs a listener (the program does in debug builds),
// which hears the kind, the name and where in the source the lookup was asked for.
class AssetMiss {
public:
    enum class Kind { Frame, Image, Font, Sound };
    using Listener = std::function<void(Kind kind, const std::string& name, SourcePlace where)>;

    static void setListener(Listener listener);
    static void report(Kind kind, const std::string& name, SourcePlace where);

    static const char* kindName(Kind kind);  // "frame", "image", "font", "sound"
    // One line: "game/spawn/ItemSprite.cpp:21: no frame 'shieldpak.png'" (the source path from
    // the project's top folders on).
    static std::string describe(Kind kind, const std::string& name, SourcePlace where);
};

}  // namespace engine
