#pragma once

#include <map>
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/scene/Texture.h"

namespace engine {

// Textures by resolved file path, loaded once.
class TextureCache {
public:
    static TextureCache* getInstance();

    // `file` is resolved through FileUtils' search paths. None when it cannot be loaded.
    Texture* addImage(const std::string& file, std::string* error = nullptr);
    Texture* getTextureForKey(const std::string& file) const;
    void removeAllTextures();
    // Drops every renderer copy (when the renderer is replaced).
    void releaseBackendHandles();
    size_t size() const { return _textures.size(); }

private:
    std::map<std::string, RefPtr<Texture>> _textures;
};

}  // namespace engine
