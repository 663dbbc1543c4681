#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/core/SourcePlace.h"
#include "engine/scene/Texture.h"

namespace engine {

class Renderer;

// Textures by resolved file path, loaded once.
//
// Decoding ahead: a picture decoded at its first draw stalls that frame (a full-screen
// backdrop takes milliseconds), so the pictures a run will show are decoded on a worker thread
// while the title shows (preload), handed to the frame thread and given to the renderer there,
// a few per frame (handOverDecoded, which the stage calls every frame).
class TextureCache {
public:
    // Decodes a file's pixels; must be safe to call on another thread. None on failure.
    // `contentScale` is the texture's (its art set's pixels per design unit), for a renderer
    // that keeps pictures at the screen's own scale.
    using PixelDecoder =
        std::function<std::unique_ptr<Texture::Pixels>(const std::string& path, float contentScale)>;

    static TextureCache* getInstance();

    // `file` is resolved through FileUtils' search paths. None when it cannot be loaded.
    // A file not found is told to AssetMiss (unless the caller asks for the error itself).
    Texture* addImage(const std::string& file, std::string* error = nullptr, SourcePlace where = {});
    Texture* getTextureForKey(const std::string& file) const;
    void removeAllTextures();
    // Drops every renderer copy (when the renderer is replaced).
    void releaseBackendHandles();
    size_t size() const { return _textures.size(); }
    // The resolved paths of the image textures held.
    std::vector<std::string> getPaths() const;

    // ---- decoding ahead ----
    // The platform's decoder, matching its renderer; none where nothing draws (preload then
    // only registers the files).
    void setPixelDecoder(PixelDecoder decoder);
    // Adds `files` (as addImage does; files that cannot be read are skipped) and queues every
    // image texture of the cache that has no pixels yet for decoding on the worker thread.
    void preload(const std::vector<std::string>& files = {});
    // Blocks until the worker has decoded everything queued (start-up and tests).
    void waitForPreload();
    // Frame thread: gives up to `limit` decoded pictures to their textures and to `renderer`.
    // Returns how many were handed over.
    int handOverDecoded(Renderer* renderer, int limit);
    // Decoded pictures not handed over yet, and pictures still queued or decoding.
    size_t getDecodedWaiting() const;
    size_t getDecodesPending() const;
    // Stops the worker after the picture it is decoding and drops what is queued.
    void cancelPreload();

private:
    void work();

    std::map<std::string, RefPtr<Texture>> _textures;
    PixelDecoder _decoder;

    // Shared with the worker, under _mutex. The worker sees only paths and pixels, never the
    // textures, whose reference counts belong to the frame thread.
    mutable std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<std::pair<std::string, float>> _queue;  // path, content scale
    std::deque<std::pair<std::string, std::unique_ptr<Texture::Pixels>>> _decoded;
    size_t _inFlight = 0;
    bool _decoding = false;
    bool _stop = false;
    std::thread _worker;
};

}  // namespace engine
