#include "apps/driver/AssetCheck.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/scene/BitmapFont.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture.h"
#include "engine/scene/TextureCache.h"

namespace twinstalks {

namespace fs = std::filesystem;

namespace {

// Loading for the check leaves nothing behind: the game loads what it needs itself.
struct PurgeCaches {
    ~PurgeCaches() {
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::BitmapFont::purgeCache();
        engine::TextureCache::getInstance()->removeAllTextures();
    }
};

bool checkFile(const fs::path& path, std::string* error) {
    const std::string extension = path.extension().string();
    const std::string file = path.string();
    std::string problem;
    if (extension == ".plist") {
        const bool loaded = engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(file, &problem);
        if (loaded && problem.empty()) return true;
        if (problem.empty()) problem = file + ": does not load";
    } else if (extension == ".fnt") {
        if (engine::BitmapFont::getOrLoad(file, &problem)) return true;
        if (problem.empty()) problem = file + ": does not load";
    } else if (extension == ".png") {
        engine::Texture* texture = engine::Texture::createWithPngFile(file, &problem);
        if (texture) return true;
    } else {
        return true;
    }
    if (error) *error = "damaged asset: " + problem;
    return false;
}

}  // namespace

bool AssetCheck::run(const std::string& folder, const std::vector<std::string>& required,
                     std::string* error) {
    std::error_code ec;
    if (!fs::exists(folder, ec)) {
        if (error) *error = "asset folder '" + folder + "' does not exist";
        return false;
    }
    if (!fs::is_directory(folder, ec)) {
        if (error) *error = "asset folder '" + folder + "' is not a folder";
        return false;
    }
    for (const std::string& name : required) {
        if (!fs::is_regular_file(fs::path(folder) / name, ec)) {
            if (error) *error = "asset '" + name + "' is missing from the asset folder '" + folder + "'";
            return false;
        }
    }

    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    if (ec) {
        if (error) *error = "asset folder '" + folder + "' cannot be read: " + ec.message();
        return false;
    }
    std::sort(files.begin(), files.end());  // the same file is named first on every run

    PurgeCaches purge;
    for (const fs::path& file : files)
        if (!checkFile(file, error)) return false;
    return true;
}

}  // namespace twinstalks
