/*
 * Decodes a PNG into RGBA bytes with libpng's simplified API, header first and pixels second, and
 * also makes fully transparent pictures of a given size.
 */
#include "RgbaImage.h"

#include <png.h>

#include <cstring>

std::optional<RgbaImage> RgbaImage::read(const std::string& path, std::string* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    auto fail = [&](const std::string& problem) -> std::optional<RgbaImage> {
        if (error) *error = path + ": " + problem;
        png_image_free(&image);
        return std::nullopt;
    };
    if (!png_image_begin_read_from_file(&image, path.c_str())) return fail(image.message);
    // Must precede PNG_IMAGE_SIZE, which counts bytes by format: 2 by 2 pixels of RGBA need 16.
    image.format = PNG_FORMAT_RGBA;
    RgbaImage out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr))
        return fail(image.message);
    return out;
}

RgbaImage RgbaImage::blank(int width, int height) {
    RgbaImage out;
    out.width = width;
    out.height = height;
    // Widening the first factor keeps the product from overflowing int.
    out.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    return out;
}
