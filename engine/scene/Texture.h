#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

// An image known by its size; the pixels live in the renderer, which creates its copy on first
// use (from `getPath()`) and stores it in the backend handle. Headless, only the size is read.
class Texture : public Ref {
public:
    // Reads the PNG header at `path`; none (and `error` filled) when the file is missing, is
    // not a PNG, or claims an unreasonable size.
    static Texture* createWithPngFile(const std::string& path, std::string* error = nullptr);
    // A blank texture that render textures draw into.
    static Texture* createRenderTarget(int pixelsWide, int pixelsHigh);

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    const std::string& getPath() const { return _path; }
    bool isRenderTarget() const { return _renderTarget; }

    // Renderer-owned data; the deleter runs when the texture dies or the renderer changes.
    void* getBackendHandle() const { return _backendHandle; }
    void setBackendHandle(void* handle, std::function<void(void*)> deleter);
    void releaseBackendHandle();

    // Pixels decoded ahead of the first draw, off the frame thread, for the renderer to take
    // instead of decoding the file itself. They keep the layout the decoder produced (rows top
    // first, `pitch` bytes apart, `format` in the renderer's own terms), so that the picture
    // comes out bit for bit as one decoded at its first draw.
    struct Pixels {
        int wide = 0;
        int high = 0;
        int pitch = 0;
        uint32_t format = 0;
        bool opaque = false;  // every pixel fully opaque
        std::vector<uint8_t> bytes;
    };
    void setDecodedPixels(std::unique_ptr<Pixels> pixels) { _decoded = std::move(pixels); }
    std::unique_ptr<Pixels> takeDecodedPixels() { return std::move(_decoded); }
    bool hasDecodedPixels() const { return _decoded != nullptr; }

    static constexpr int MAX_SIZE = 8192;

private:
    Texture() = default;
    ~Texture() override;

    std::string _path;
    int _width = 0;
    int _height = 0;
    bool _renderTarget = false;
    void* _backendHandle = nullptr;
    std::function<void(void*)> _backendDeleter;
    std::unique_ptr<Pixels> _decoded;
};

}  // namespace engine
