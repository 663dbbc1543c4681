#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A fully decoded 8-bit RGBA picture, rows top to bottom. Decoded with libpng rather than the
// engine (which reads only headers) or the packer, so a fault in either cannot hide itself.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // None, with `error` naming the file and the problem, when the file is not a whole PNG.
    static std::optional<RgbaImage> read(const std::string& path, std::string* error = nullptr);
    static RgbaImage blank(int width, int height);

    const std::uint8_t* at(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }
    std::uint8_t* at(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    std::uint8_t alpha(int x, int y) const { return at(x, y)[3]; }
};
