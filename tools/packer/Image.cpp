/*
 * Implements the pixel operations on an RGBA image held as one contiguous buffer of four bytes per
 * pixel. Copying, blending and filling first clip to this image, so their target may hang over an
 * edge or miss it altogether. Cropping is a copy at a negative offset, and the two rotations build
 * new images with the sides swapped.
 */
#include "Image.h"

#include <algorithm>
#include <cstring>

namespace assettools {

// Negative sides become 0, and the buffer size is computed from the clamped members, not from the
// arguments.
Image::Image(int width, int height)
    : width_(std::max(width, 0))
    , height_(std::max(height, 0))
    , pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0)
{
}

Rect Image::opaqueBounds() const
{
    // The bounds start inverted so that the first visible pixel sets all four; maxX still at -1
    // afterwards means none was found.
    int minX = width_, minY = height_, maxX = -1, maxY = -1;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (pixel(x, y)[3] != 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    if (maxX < 0)
        return {};
    // The maxima are inclusive, hence the + 1: columns 2 to 5 give a width of 4.
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

Image Image::crop(const Rect& area) const
{
    Image result(area.w, area.h);
    // An area at (5, 3) is copied to (-5, -3), which puts its corner at (0, 0). Parts of the area
    // outside this image stay transparent.
    result.copyFrom(*this, -area.x, -area.y);
    return result;
}

Image Image::rotatedClockwise() const
{
    Image result(height_, width_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            std::memcpy(result.pixel(height_ - 1 - y, x), pixel(x, y), 4);
    return result;
}

Image Image::rotatedCounterClockwise() const
{
    Image result(height_, width_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            std::memcpy(result.pixel(y, width_ - 1 - x), pixel(x, y), 4);
    return result;
}

void Image::copyFrom(const Image& source, int x, int y)
{
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(width_, x + source.width_), y1 = std::min(height_, y + source.height_);
    // A negative width cast to size_t would make memcpy run over a huge range; a negative height
    // just skips the loop.
    if (x1 <= x0)
        return;
    for (int row = y0; row < y1; ++row)
        std::memcpy(pixel(x0, row), source.pixel(x0 - x, row - y), static_cast<std::size_t>(x1 - x0) * 4);
}

void Image::blendFrom(const Image& source, int x, int y)
{
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(width_, x + source.width_), y1 = std::min(height_, y + source.height_);
    for (int row = y0; row < y1; ++row) {
        for (int col = x0; col < x1; ++col) {
            const std::uint8_t* s = source.pixel(col - x, row - y);
            std::uint8_t* d = pixel(col, row);
            const int sa = s[3];
            if (sa == 0)
                continue;
            // The target's alpha counts only where the source lets it through: sa = 128 over an
            // opaque pixel gives da = 127 and outA = 255. Since sa is at least 1 here, the
            // division by outA is defined, and outA / 2 rounds it to nearest.
            const int da = d[3] * (255 - sa) / 255;
            const int outA = sa + da;
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<std::uint8_t>((s[c] * sa + d[c] * da + outA / 2) / outA);
            d[3] = static_cast<std::uint8_t>(outA);
        }
    }
}

void Image::fill(const Rect& area, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    const int x0 = std::max(0, area.x), y0 = std::max(0, area.y);
    const int x1 = std::min(width_, area.right()), y1 = std::min(height_, area.bottom());
    for (int row = y0; row < y1; ++row) {
        for (int col = x0; col < x1; ++col) {
            std::uint8_t* d = pixel(col, row);
            d[0] = r;
            d[1] = g;
            d[2] = b;
            d[3] = a;
        }
    }
}

} // namespace assettools
