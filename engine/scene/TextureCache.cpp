#include "engine/scene/TextureCache.h"

#include "engine/core/FileUtils.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    // Never destroyed: at exit, textures must not call back into a renderer already gone.
    static TextureCache* const instance = new TextureCache();
    return instance;
}

Texture* TextureCache::addImage(const std::string& file, std::string* error) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        if (error) *error = (file.empty() ? std::string("(no file name)") : file) + ": file not found";
        return nullptr;
    }
    auto found = _textures.find(path);
    if (found != _textures.end()) return found->second.get();
    Texture* texture = Texture::createWithPngFile(path, error);
    if (!texture) return nullptr;
    _textures.emplace(path, texture);
    return texture;
}

Texture* TextureCache::getTextureForKey(const std::string& file) const {
    auto found = _textures.find(file);
    if (found != _textures.end()) return found->second.get();
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) return nullptr;
    found = _textures.find(path);
    return found != _textures.end() ? found->second.get() : nullptr;
}

void TextureCache::removeAllTextures() { _textures.clear(); }

void TextureCache::releaseBackendHandles() {
    for (auto& [path, texture] : _textures) texture->releaseBackendHandle();
}

}  // namespace engine
