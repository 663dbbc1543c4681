#include "engine/scene/Texture.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace engine {

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Signature, then the IHDR chunk: length (4), type (4), width (4), height (4).
constexpr size_t kHeaderBytes = 8 + 4 + 4 + 4 + 4;

uint32_t readBigEndian(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

void setError(std::string* error, const std::string& path, const std::string& problem) {
    if (error) *error = path + ": " + problem;
}

}  // namespace

Texture* Texture::createWithPngFile(const std::string& path, std::string* error) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
        setError(error, path.empty() ? std::string("(no file name)") : path, "file not found");
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    unsigned char header[kHeaderBytes] = {};
    if (!in || !in.read(reinterpret_cast<char*>(header), kHeaderBytes)) {
        setError(error, path, in.is_open() ? "not a PNG file (too short)" : "cannot be read");
        return nullptr;
    }
    if (std::memcmp(header, kPngSignature, sizeof kPngSignature) != 0) {
        setError(error, path, "not a PNG file (bad signature)");
        return nullptr;
    }
    if (readBigEndian(header + 8) != 13 || std::memcmp(header + 12, "IHDR", 4) != 0) {
        setError(error, path, "not a PNG file (no IHDR chunk first)");
        return nullptr;
    }
    uint32_t width = readBigEndian(header + 16);
    uint32_t height = readBigEndian(header + 20);
    if (width == 0 || height == 0 || width > uint32_t(MAX_SIZE) || height > uint32_t(MAX_SIZE)) {
        setError(error, path,
                 "image size " + std::to_string(width) + "x" + std::to_string(height) +
                     " is outside 1.." + std::to_string(MAX_SIZE));
        return nullptr;
    }
    Texture* texture = new Texture();
    texture->_path = path;
    texture->_width = static_cast<int>(width);
    texture->_height = static_cast<int>(height);
    texture->autorelease();
    return texture;
}

Texture* Texture::createRenderTarget(int pixelsWide, int pixelsHigh) {
    if (pixelsWide <= 0 || pixelsHigh <= 0 || pixelsWide > MAX_SIZE || pixelsHigh > MAX_SIZE)
        return nullptr;
    Texture* texture = new Texture();
    texture->_width = pixelsWide;
    texture->_height = pixelsHigh;
    texture->_renderTarget = true;
    texture->autorelease();
    return texture;
}

void Texture::setBackendHandle(void* handle, std::function<void(void*)> deleter) {
    if (handle == _backendHandle) {
        _backendDeleter = std::move(deleter);
        return;
    }
    releaseBackendHandle();
    _backendHandle = handle;
    _backendDeleter = std::move(deleter);
}

void Texture::releaseBackendHandle() {
    void* handle = _backendHandle;
    auto deleter = std::move(_backendDeleter);
    _backendHandle = nullptr;
    _backendDeleter = nullptr;
    if (handle && deleter) deleter(handle);
}

Texture::~Texture() { releaseBackendHandle(); }

}  // namespace engine
