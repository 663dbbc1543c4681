/*
 * Makes textures from a PNG header or a given size without decoding pixels. A frame stored turned
 * can then reserve an upright rectangle below the image with addUprightCopy, which may grow the
 * drawn size but leaves the image size alone. Once a renderer has a pixel buffer of the drawn
 * size, makeUprightCopies fills those rectangles from the image.
 */
#include "engine/scene/Texture.h"

#include <algorithm>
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
    // High byte first: 00 00 04 38 gives 1080. Each byte is widened before shifting, since it
    // would otherwise promote to int and a top byte of 0x80 or more would reach the sign bit.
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
    // IHDR data is 13 bytes and starts with the size, so after the signature, length and type the
    // width sits at offset 16 and the height at 20.
    if (readBigEndian(header + 8) != 13 || std::memcmp(header + 12, "IHDR", 4) != 0) {
        setError(error, path, "not a PNG file (no IHDR chunk first)");
        return nullptr;
    }
    uint32_t width = readBigEndian(header + 16);
    uint32_t height = readBigEndian(header + 20);
    // Compared while still unsigned: a claimed width of 0x80000000 or more would turn negative as
    // an int and pass the upper limit.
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
    texture->_imageWidth = texture->_width;
    texture->_imageHeight = texture->_height;
    texture->autorelease();
    return texture;
}

Texture* Texture::createRenderTarget(int pixelsWide, int pixelsHigh) {
    if (pixelsWide <= 0 || pixelsHigh <= 0 || pixelsWide > MAX_SIZE || pixelsHigh > MAX_SIZE)
        return nullptr;
    Texture* texture = new Texture();
    texture->_width = pixelsWide;
    texture->_height = pixelsHigh;
    texture->_imageWidth = pixelsWide;
    texture->_imageHeight = pixelsHigh;
    texture->_renderTarget = true;
    texture->autorelease();
    return texture;
}

std::optional<Texture::UprightCopy> Texture::addUprightCopy(int fromX, int fromY, int width,
                                                           int height) {
    if (_renderTarget || _path.empty() || width <= 0 || height <= 0) return std::nullopt;
    // The stored region is turned, so height runs along x and width along y: an upright 30x20 at
    // 10,5 covers x 10..29 and y 5..34.
    if (fromX < 0 || fromY < 0 || fromX + height > _imageWidth || fromY + width > _imageHeight)
        return std::nullopt;
    for (const UprightCopy& copy : _uprightCopies) {
        if (copy.fromX == fromX && copy.fromY == fromY && copy.width == width && copy.height == height)
            return copy;
    }
    // Transparent pixels around every copy, so that filtering on a GPU never reaches a neighbour.
    constexpr int kPadding = 2;
    if (_uprightCopies.empty()) {
        _shelfX = 0;
        _shelfY = _imageHeight + kPadding;
        _shelfHigh = 0;
    }
    int x = _shelfX, y = _shelfY;
    // A copy too wide for the rest of the shelf opens a new one below the tallest copy so far.
    // With a 100x50 image, a 30x20 copy lands at 0,52; an 80-wide one would then end at 32 + 80 =
    // 112, so it goes to 0,74.
    if (x > 0 && x + width > std::max(_width, _imageWidth)) {
        x = 0;
        y += _shelfHigh + kPadding;
        _shelfHigh = 0;
    }
    if (x + width > MAX_SIZE || y + height > MAX_SIZE) return std::nullopt;
    UprightCopy copy{fromX, fromY, width, height, x, y};
    _uprightCopies.push_back(copy);
    _shelfX = x + width + kPadding;
    _shelfY = y;
    _shelfHigh = std::max(_shelfHigh, height);
    _width = std::max(_width, x + width);
    _height = std::max(_height, y + height);
    // Pixels a renderer loaded before have no annex yet.
    releaseBackendHandle();
    return copy;
}

void Texture::makeUprightCopies(uint32_t* pixels, int pitchPixels) const {
    for (const UprightCopy& copy : _uprightCopies) {
        // Stored turned clockwise: upright (x, y), y down, sits at (height - 1 - y, x) of the region.
        for (int y = 0; y < copy.height; ++y) {
            uint32_t* row = pixels + static_cast<size_t>(copy.toY + y) * pitchPixels + copy.toX;
            // Each upright row reads one source column downwards: with height 20, row 0 takes the
            // region's column 19 and row 19 takes column 0.
            const uint32_t* column = pixels + static_cast<size_t>(copy.fromY) * pitchPixels +
                                     (copy.fromX + copy.height - 1 - y);
            for (int x = 0; x < copy.width; ++x) row[x] = column[static_cast<size_t>(x) * pitchPixels];
        }
    }
}

void Texture::setBackendHandle(void* handle, std::function<void(void*)> deleter) {
    // Setting the same handle again only swaps the deleter; releasing first would destroy the
    // handle being kept.
    if (handle == _backendHandle) {
        _backendDeleter = std::move(deleter);
        return;
    }
    releaseBackendHandle();
    _backendHandle = handle;
    _backendDeleter = std::move(deleter);
}

void Texture::releaseBackendHandle() {
    // The fields are cleared before the deleter runs, so a nested call finds nothing left to
    // release and the handle is deleted once.
    void* handle = _backendHandle;
    auto deleter = std::move(_backendDeleter);
    _backendHandle = nullptr;
    _backendDeleter = nullptr;
    if (handle && deleter) deleter(handle);
}

Texture::~Texture() { releaseBackendHandle(); }

}  // namespace engine
