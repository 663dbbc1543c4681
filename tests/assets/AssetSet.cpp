/*
 * Loads the sprite sheets in two passes through the shared SpriteFrameCache. The first pass takes
 * each sheet alone and records its frame names, load errors and texture size, while the texture's
 * pixels are decoded once per path. The second pass loads all sheets together, and that is the
 * state frame() looks names up in. canvas() joins the two: it takes a frame's geometry from the
 * cache and its pixels from the decoded textures, and keeps each rebuilt picture for later calls.
 */
#include "AssetSet.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

#include "engine/core/FileUtils.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

// Start-up order; a language's sheet adds its lettering after them.
constexpr const char* kSheetNames[] = {"ui",      "ui_words", "ui2",     "ui3",     "chars",  "lang_de",
                                       "lang_es", "lang_fr",  "lang_it", "lang_pt", "lang_ru"};

}  // namespace

std::string AssetSet::assetPath(const std::string& name) {
    return (std::filesystem::path(TWINSTALKS_ASSET_DIR) / name).string();
}

// One file, ui.plist, stands for the whole folder. This does not construct the set, so tests can
// ask before anything is loaded.
bool AssetSet::assetFolderExists() {
    return std::filesystem::exists(assetPath("ui.plist"));
}

const AssetSet& AssetSet::get() {
    // The first call runs both loading passes; later calls return the same instance.
    static const AssetSet instance;
    return instance;
}

AssetSet::AssetSet() {
    engine::FileUtils::getInstance()->setSearchPaths({TWINSTALKS_ASSET_DIR});
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    // One sheet at a time first, so a name in two sheets is seen (the cache keeps the last).
    for (const char* name : kSheetNames) {
        Sheet sheet;
        sheet.name = name;
        // The cache must be empty here, or the loop below would credit this sheet with the frames
        // of the sheets before it.
        cache->removeSpriteFrames();
        sheet.loaded = cache->addSpriteFramesWithFile(std::string(name) + ".plist", &sheet.error);
        for (const auto& [frameName, frame] : cache->getSpriteFrames()) {
            sheet.frameNames.push_back(frameName);
            _holders[frameName].push_back(name);
            engine::Texture* texture = frame->getTexture();
            sheet.texturePath = texture->getPath();
            sheet.textureWidth = texture->getPixelsWide();
            sheet.textureHeight = texture->getPixelsHigh();
        }
        if (!sheet.texturePath.empty() && !_textures.count(sheet.texturePath)) {
            if (std::optional<RgbaImage> image = RgbaImage::read(sheet.texturePath, &sheet.error))
                _textures.emplace(sheet.texturePath, std::move(*image));
        }
        _sheets.push_back(std::move(sheet));
    }
    // The first pass leaves only the last sheet in the cache, so it is emptied and filled again
    // with all of them.
    cache->removeSpriteFrames();
    for (const char* name : kSheetNames)
        cache->addSpriteFramesWithFile(std::string(name) + ".plist");
}

std::vector<std::string> AssetSet::sheetsHolding(const std::string& frameName) const {
    auto it = _holders.find(frameName);
    return it == _holders.end() ? std::vector<std::string>{} : it->second;
}

engine::SpriteFrame* AssetSet::frame(const std::string& frameName) const {
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
}

// Returned references stay valid while the set lives, because inserting into a map does not move
// its other entries. A missing frame or texture is not remembered, so it is looked up again next
// time.
const RgbaImage& AssetSet::canvas(const std::string& frameName) const {
    static const RgbaImage empty;
    if (auto it = _canvases.find(frameName); it != _canvases.end()) return it->second;
    engine::SpriteFrame* sprite = frame(frameName);
    if (!sprite) return empty;
    auto texture = _textures.find(sprite->getTexture()->getPath());
    if (texture == _textures.end()) return empty;
    const RgbaImage& sheet = texture->second;

    const engine::Size& canvasSize = sprite->getOriginalSize();
    RgbaImage out =
        RgbaImage::blank(static_cast<int>(canvasSize.width), static_cast<int>(canvasSize.height));
    const engine::Rect& rect = sprite->getRect();
    const int w = static_cast<int>(rect.size.width), h = static_cast<int>(rect.size.height);
    const int rx = static_cast<int>(rect.origin.x), ry = static_cast<int>(rect.origin.y);
    // The trimmed content's top-left corner in the canvas (canvas rows run top to bottom).
    const engine::Rect trimmed = sprite->getTrimmedRectInCanvas();
    const int left = static_cast<int>(std::lround(trimmed.getMinX()));
    // The trimmed rectangle measures y upward and the picture's rows run down: with a canvas 100
    // high and a top edge at y = 90, the content starts at row 10.
    const int top = static_cast<int>(std::lround(canvasSize.height - trimmed.getMaxY()));
    for (int v = 0; v < h; ++v) {
        for (int u = 0; u < w; ++u) {
            // A rotated region was turned 90 degrees clockwise into the sheet.
            int sx = sprite->isRotated() ? rx + (h - 1 - v) : rx + u;
            // A rotated region is h wide and w high in the sheet. With w = 3, h = 2 and its corner
            // at (10, 20), the upright top-left pixel comes from (11, 20) and the top-right one
            // from (11, 22).
            int sy = sprite->isRotated() ? ry + u : ry + v;
            int cx = left + u, cy = top + v;
            // Pixels outside the sheet or the canvas are skipped, so a bad rectangle leaves gaps
            // instead of reaching past either image.
            if (sx < 0 || sy < 0 || sx >= sheet.width || sy >= sheet.height) continue;
            if (cx < 0 || cy < 0 || cx >= out.width || cy >= out.height) continue;
            std::copy_n(sheet.at(sx, sy), 4, out.at(cx, cy));
        }
    }
    return _canvases.emplace(frameName, std::move(out)).first->second;
}
