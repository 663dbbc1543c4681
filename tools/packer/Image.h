#pragma once

#include "Rect.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace assettools {

// 8-bit RGBA pixels, rows top to bottom, not premultiplied.
class Image {
public:
    Image() = default;
    // A fully transparent image.
    Image(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }

    std::uint8_t* pixel(int x, int y) { return &pixels_[offset(x, y)]; }
    const std::uint8_t* pixel(int x, int y) const { return &pixels_[offset(x, y)]; }
    std::vector<std::uint8_t>& pixels() { return pixels_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    // Smallest rectangle holding every pixel with a non-zero alpha; empty if there is none.
    Rect opaqueBounds() const;
    Image crop(const Rect& area) const;
    // Turned a quarter turn clockwise: the result is height() wide and width() tall.
    Image rotatedClockwise() const;
    Image rotatedCounterClockwise() const;
    // Copies pixels as they are (no blending); parts outside this image are clipped.
    void copyFrom(const Image& source, int x, int y);
    // Source-over blending, for composing previews.
    void blendFrom(const Image& source, int x, int y);
    void fill(const Rect& area, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);

    bool operator==(const Image&) const = default;

private:
    std::size_t offset(int x, int y) const
    {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

} // namespace assettools
