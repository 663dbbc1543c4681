/*
 * Passes failed asset lookups to one process-wide listener and words them as a single line of
 * text; with no listener set, a report is dropped.
 */
#include "engine/core/AssetMiss.h"

#include <string_view>
#include <utility>

namespace engine {

namespace {

AssetMiss::Listener& listener() {
    // Built on first use, so a call made during another file's static initialisation finds it
    // ready.
    static AssetMiss::Listener instance;
    return instance;
}

// From the project's top folders on (the build may name sources by absolute path): the last
// "/tests/", else the last of the others.
std::string_view projectPath(std::string_view file) {
    // The slash before the folder is dropped: "/src/tests/game/a.cpp" gives "tests/game/a.cpp",
    // though "/game/" comes later.
    if (const size_t at = file.rfind("/tests/"); at != std::string_view::npos) return file.substr(at + 1);
    size_t best = std::string_view::npos;
    for (std::string_view top : {"/engine/", "/game/", "/apps/", "/host/"}) {
        const size_t at = file.rfind(top);
        // The rightmost match wins whichever folder it names, so "/game/src/engine/a.cpp" gives
        // "engine/a.cpp".
        if (at != std::string_view::npos && (best == std::string_view::npos || at > best)) best = at;
    }
    return best == std::string_view::npos ? file : file.substr(best + 1);
}

}  // namespace

void AssetMiss::setListener(Listener newListener) { listener() = std::move(newListener); }

void AssetMiss::report(Kind kind, const std::string& name, SourcePlace where) {
    if (listener()) listener()(kind, name, where);
}

const char* AssetMiss::kindName(Kind kind) {
    switch (kind) {
        case Kind::Frame: return "frame";
        case Kind::Image: return "image";
        case Kind::Font: return "font";
        case Kind::Sound: return "sound";
    }
    return "asset";
}

std::string AssetMiss::describe(Kind kind, const std::string& name, SourcePlace where) {
    return std::string(projectPath(where.file)) + ":" + std::to_string(where.line) + ": no " +
           kindName(kind) + " '" + name + "'";
}

}  // namespace engine
