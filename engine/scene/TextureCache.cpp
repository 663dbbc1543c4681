/*
 * Keeps one texture per resolved path and moves decoded pixels from a worker thread to those
 * textures. Preloading registers the files and queues paths; the worker turns each into pixels,
 * and the hand-over step matches the results back to textures by path. The texture map is used
 * without a lock, so the calls that touch it belong on one thread. The queue, the results and the
 * flags are what the two threads share, and one mutex guards them.
 */
#include "engine/scene/TextureCache.h"

#include <algorithm>

#include "engine/core/AssetMiss.h"
#include "engine/core/FileUtils.h"
#include "engine/render/Renderer.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    // Never destroyed: at exit, textures must not call back into a renderer already gone.
    static TextureCache* const instance = new TextureCache();
    return instance;
}

Texture* TextureCache::addImage(const std::string& file, std::string* error, SourcePlace where) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        if (!error) AssetMiss::report(AssetMiss::Kind::Image, file, where);
        if (error) *error = (file.empty() ? std::string("(no file name)") : file) + ": file not found";
        return nullptr;
    }
    auto found = _textures.find(path);
    if (found != _textures.end()) return found->second.get();
    Texture* texture = Texture::createWithPngFile(path, error);
    if (!texture) return nullptr;
    texture->setContentScale(FileUtils::getInstance()->scaleOfPath(path));
    _textures.emplace(path, texture);
    return texture;
}

// Tries the name as a key first, so an already resolved path needs no file search. It never loads:
// a file not yet added gives null.
Texture* TextureCache::getTextureForKey(const std::string& file) const {
    auto found = _textures.find(file);
    if (found != _textures.end()) return found->second.get();
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) return nullptr;
    found = _textures.find(path);
    return found != _textures.end() ? found->second.get() : nullptr;
}

void TextureCache::removeAllTextures() {
    cancelPreload();
    _textures.clear();
}

void TextureCache::releaseBackendHandles() {
    for (auto& [path, texture] : _textures) texture->releaseBackendHandle();
}

std::vector<std::string> TextureCache::getPaths() const {
    std::vector<std::string> paths;
    for (const auto& [path, texture] : _textures)
        if (!texture->isRenderTarget() && !texture->getPath().empty()) paths.push_back(texture->getPath());
    return paths;
}

// ---- decoding ahead ----

void TextureCache::setPixelDecoder(PixelDecoder decoder) {
    // Joining the worker first means no thread reads the decoder during the assignment, and pixels
    // made by the previous decoder are dropped.
    cancelPreload();
    _decoder = std::move(decoder);
}

void TextureCache::preload(const std::vector<std::string>& files) {
    for (const std::string& file : files) addImage(file);
    if (!_decoder) return;
    std::vector<std::pair<std::string, float>> paths;
    for (const auto& [path, texture] : _textures) {
        if (!texture->isRenderTarget() && !texture->getPath().empty() && !texture->getBackendHandle() &&
            !texture->hasDecodedPixels())
            paths.emplace_back(path, texture->getContentScale());
    }
    std::lock_guard<std::mutex> lock(_mutex);
    for (auto& entry : paths) {
        const std::string& path = entry.first;
        const bool known = std::any_of(_queue.begin(), _queue.end(), [&](const auto& queued) { return queued.first == path; }) ||
                           std::any_of(_decoded.begin(), _decoded.end(),
                                       [&](const auto& done) { return done.first == path; });
        if (!known) _queue.push_back(std::move(entry));
    }
    // A running worker needs no restart: it rechecks the queue under this same lock before it
    // clears _decoding, so entries added here are not stranded.
    if (_queue.empty() || _decoding) return;
    // The last worker has finished (it clears _decoding as it leaves): collect it, start anew.
    if (_worker.joinable()) _worker.join();
    _stop = false;
    // Set before the thread starts, so that waitForPreload called right after preload really
    // waits.
    _decoding = true;
    _worker = std::thread([this] { work(); });
}

void TextureCache::work() {
    std::unique_lock<std::mutex> lock(_mutex);
    while (!_stop && !_queue.empty()) {
        auto [path, contentScale] = std::move(_queue.front());
        _queue.pop_front();
        ++_inFlight;
        PixelDecoder decoder = _decoder;
        lock.unlock();
        // Decoded with the lock released, so the frame thread can queue and collect pictures
        // meanwhile.
        std::unique_ptr<Texture::Pixels> pixels = decoder(path, contentScale);
        lock.lock();
        --_inFlight;
        // A failed decode leaves no result, so a later preload can queue that path again. A result
        // that arrives after a stop is discarded.
        if (pixels && !_stop) _decoded.emplace_back(std::move(path), std::move(pixels));
        _changed.notify_all();
    }
    _decoding = false;
    _changed.notify_all();
}

void TextureCache::waitForPreload() {
    std::unique_lock<std::mutex> lock(_mutex);
    _changed.wait(lock, [this] { return !_decoding; });
}

// Only pictures really given count towards the limit: with limit 2 and A, B, C, D waiting, A
// already drawn, A is dropped, B and C are handed over, 2 is returned and D stays.
int TextureCache::handOverDecoded(Renderer* renderer, int limit) {
    int handed = 0;
    while (handed < limit) {
        std::pair<std::string, std::unique_ptr<Texture::Pixels>> done;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            if (_decoded.empty()) break;
            done = std::move(_decoded.front());
            _decoded.pop_front();
        }
        auto found = _textures.find(done.first);
        // Gone meanwhile, or drawn (and so loaded) before its pixels came: nothing to hand.
        if (found == _textures.end() || found->second->getBackendHandle() || found->second->hasDecodedPixels())
            continue;
        Texture* texture = found->second.get();
        texture->setDecodedPixels(std::move(done.second));
        if (renderer) renderer->prepareTexture(texture);
        ++handed;
    }
    return handed;
}

size_t TextureCache::getDecodedWaiting() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _decoded.size();
}

size_t TextureCache::getDecodesPending() const {
    std::lock_guard<std::mutex> lock(_mutex);
    // The picture being decoded has left the queue, so it is added back: of 5 queued, 4 remain
    // plus 1 in flight, still 5.
    return _queue.size() + _inFlight;
}

void TextureCache::cancelPreload() {
    {
        // This lock must be released before the join, because the worker needs the mutex to finish
        // and would otherwise deadlock with the caller.
        std::lock_guard<std::mutex> lock(_mutex);
        _stop = true;
        _queue.clear();
    }
    if (_worker.joinable()) _worker.join();
    std::lock_guard<std::mutex> lock(_mutex);
    _decoded.clear();
    _decoding = false;
    // Cleared only after the join; left set, it would make the worker discard its results.
    _stop = false;
}

}  // namespace engine
