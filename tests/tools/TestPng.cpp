/*
 * Moves pictures between PNG files and a tightly packed buffer of 8-bit RGBA rows, top row first,
 * and draws plain test pictures into that buffer. A failure in libpng becomes an exception naming
 * the path.
 */
#include "TestPng.h"

#include <png.h>

#include <cstring>
#include <stdexcept>
#include <string>

TestPng TestPng::read(const std::filesystem::path& path)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        throw std::runtime_error(path.string() + ": " + image.message);
    // Set between the two read calls, this makes libpng convert whatever the file holds to RGBA,
    // so pictures stored differently compare by pixel.
    image.format = PNG_FORMAT_RGBA;
    TestPng result;
    result.width = static_cast<int>(image.width);
    result.height = static_cast<int>(image.height);
    result.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, result.rgba.data(), 0, nullptr))
        throw std::runtime_error(path.string() + ": " + image.message);
    return result;
}

void TestPng::write(const std::filesystem::path& path) const
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr))
        throw std::runtime_error(path.string() + ": " + image.message);
}

TestPng TestPng::blank(int width, int height)
{
    TestPng result;
    result.width = width;
    result.height = height;
    // Zero in all four channels means fully transparent; the cast makes the product a size_t
    // before it can overflow int.
    result.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    return result;
}

// Overwrites pixels without blending; the rectangle must lie inside the picture, as at() does not
// check.
void TestPng::fill(int x, int y, int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    for (int row = y; row < y + h; ++row) {
        for (int col = x; col < x + w; ++col) {
            std::uint8_t* p = at(col, row);
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = a;
        }
    }
}
