#pragma once

#include <map>
#include <string>
#include <vector>

#include "RgbaImage.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/SpriteFrame.h"

// The built asset folder as the game sees it: the four sheets and the languages' sheets loaded
// the way start-up loads them, and every frame's picture cut back out of its sheet texture. Loaded once per program.
class AssetSet {
public:
    struct Sheet {
        std::string name;  // "ui", "ui2", "ui3", "chars", "lang_de", ...
        bool loaded = false;
        std::string error;  // what SpriteFrameCache reported, empty when clean
        std::vector<std::string> frameNames;
        std::string texturePath;
        int textureWidth = 0;
        int textureHeight = 0;
    };

    static const AssetSet& get();
    static std::string assetPath(const std::string& name);  // inside the built asset folder
    static bool assetFolderExists();

    const std::vector<Sheet>& sheets() const { return _sheets; }
    // Sheets that hold a frame of this name (the game expects exactly one).
    std::vector<std::string> sheetsHolding(const std::string& frameName) const;
    // The frame as the sprite-frame cache gives it after all sheets are loaded.
    engine::SpriteFrame* frame(const std::string& frameName) const;
    // The frame's untrimmed canvas rebuilt from the sheet texture (upright, transparent where
    // the packer trimmed). Empty when the frame or its texture is missing.
    const RgbaImage& canvas(const std::string& frameName) const;

private:
    AssetSet();

    std::vector<Sheet> _sheets;
    std::map<std::string, std::vector<std::string>> _holders;
    std::map<std::string, RgbaImage> _textures;  // by texture path
    mutable std::map<std::string, RgbaImage> _canvases;
};
