#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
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

    // The size drawn from: the image, plus the annex of upright copies when there is one.
    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    // The size of the image file itself.
    int getImagePixelsWide() const { return _imageWidth; }
    int getImagePixelsHigh() const { return _imageHeight; }
    const std::string& getPath() const { return _path; }
    // Pixels per design unit: 2 for a picture of the 2x art set. Frames, sprites and glyphs
    // cut from the texture measure its pixels divided by this.
    float getContentScale() const { return _contentScale; }
    void setContentScale(float scale) { _contentScale = scale > 0 ? scale : 1; }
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
        // Resampled to this many pixels per design unit (a screen's own scale); 0: the file's.
        float pixelsPerUnit = 0;
        std::vector<uint8_t> bytes;
    };
    void setDecodedPixels(std::unique_ptr<Pixels> pixels) { _decoded = std::move(pixels); }
    std::unique_ptr<Pixels> takeDecodedPixels() { return std::move(_decoded); }
    bool hasDecodedPixels() const { return _decoded != nullptr; }

    // A region an atlas stores turned 90° clockwise (it covers height × width pixels at
    // `fromX, fromY`), copied upright to `toX, toY` when the pixels are loaded.
    struct UprightCopy {
        int fromX = 0, fromY = 0;
        int width = 0, height = 0;  // upright
        int toX = 0, toY = 0;
    };
    // Frames stored turned are drawn from an upright copy of their pixels, made once in an
    // annex below the image when the renderer loads it, so that every quad the renderer gets
    // is an upright rectangle (SDL's software renderer draws turned textures per pixel).
    // Returns where the copy sits; none for a render target, or when the annex would grow
    // past MAX_SIZE (the frame is then drawn turned). A region asked for twice is copied once.
    std::optional<UprightCopy> addUprightCopy(int fromX, int fromY, int width, int height);
    const std::vector<UprightCopy>& getUprightCopies() const { return _uprightCopies; }
    // Turns the copies into `pixels` (32-bit, rows of `pitchPixels`, getPixelsWide() ×
    // getPixelsHigh(), the image already in its top-left corner and the annex cleared).
    void makeUprightCopies(uint32_t* pixels, int pitchPixels) const;

    static constexpr int MAX_SIZE = 8192;

private:
    Texture() = default;
    ~Texture() override;

    std::string _path;
    int _width = 0;
    int _height = 0;
    float _contentScale = 1;
    int _imageWidth = 0;
    int _imageHeight = 0;
    // The annex is filled in shelves, left to right.
    std::vector<UprightCopy> _uprightCopies;
    int _shelfX = 0, _shelfY = 0, _shelfHigh = 0;
    bool _renderTarget = false;
    void* _backendHandle = nullptr;
    std::function<void(void*)> _backendDeleter;
    std::unique_ptr<Pixels> _decoded;
};

}  // namespace engine
