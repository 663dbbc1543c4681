#pragma once

#include <functional>
#include <string>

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
};

}  // namespace engine
