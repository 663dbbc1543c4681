// The game's entry on Android: SDL's activity calls SDL_main on its game thread once the
// library is loaded. The engine reads files from the file system, while the packed assets live
// inside the APK, so they are copied to the app's internal storage first ("assets.list", packed
// with them, names every file). Built only into the Android library.
#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/core/Store.h"
#include "engine/platform/DesktopPlatform.h"
#include "game/app/AppDelegate.h"

namespace {

// SDL reads a relative name from the APK's assets and an absolute one from the file system.
bool readAll(const std::string& name, std::string& out) {
    SDL_RWops* in = SDL_RWFromFile(name.c_str(), "rb");
    if (!in) return false;
    out.clear();
    char buffer[16384];
    size_t got = 0;
    while ((got = SDL_RWread(in, buffer, 1, sizeof buffer)) > 0) out.append(buffer, got);
    SDL_RWclose(in);
    return true;
}

bool writeFile(const std::filesystem::path& path, const std::string& data) {
    const std::filesystem::path partial = path.string() + ".partial";
    SDL_RWops* out = SDL_RWFromFile(partial.c_str(), "wb");
    if (!out) return false;
    const bool written = SDL_RWwrite(out, data.data(), 1, data.size()) == data.size();
    SDL_RWclose(out);
    std::error_code error;
    if (written) std::filesystem::rename(partial, path, error);
    return written && !error;
}

// A listed name must stay inside the asset folder.
bool isPlainName(const std::string& name) {
    if (name.empty() || name.front() == '/') return false;
    for (const auto& part : std::filesystem::path(name)) {
        if (part == ".." || part == ".") return false;
    }
    return true;
}

// Copies the APK's assets to `folder` unless the copy there came from the same list.
bool unpackAssets(const std::filesystem::path& folder) {
    std::string list;
    if (!readAll("assets.list", list)) return false;
    std::string copied;
    const std::filesystem::path stamp = folder / "assets.list";
    if (readAll(stamp.string(), copied) && copied == list) return true;

    std::error_code error;
    std::filesystem::create_directories(folder, error);
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find('\n', start);
        if (end == std::string::npos) end = list.size();
        const std::string name = list.substr(start, end - start);
        start = end + 1;
        if (!isPlainName(name)) continue;
        std::string data;
        if (!readAll(name, data)) return false;
        const std::filesystem::path target = folder / name;
        std::filesystem::create_directories(target.parent_path(), error);
        if (!writeFile(target, data)) return false;
    }
    // Written last: an interrupted copy is redone at the next start.
    return writeFile(stamp, list);
}

}  // namespace

extern "C" int SDL_main(int, char*[]) {
    const char* internal = SDL_AndroidGetInternalStoragePath();
    if (!internal) return 1;
    const std::filesystem::path base = internal;
    const std::filesystem::path assets = base / "assets";
    if (!unpackAssets(assets)) return 1;

    engine::Store::getInstance()->open((base / "store").string());
    engine::FileUtils::getInstance()->setSearchPaths({assets.string()});

    AppDelegate app;
    engine::DesktopPlatform platform;
    engine::DesktopPlatform::Options options;
    std::string error;
    return platform.run(app, options, &error) == engine::DesktopPlatform::Result::Finished ? 0 : 1;
}
