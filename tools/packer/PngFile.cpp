#include "PngFile.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace assettools {
namespace {

    constexpr int kMaxSide = 16384;

    // libpng reports errors by longjmp; the message is parked here so no C++ object with a
    // destructor lives between setjmp and the jump.
    struct PngErrorState {
        char message[256] = {};
    };

    void onPngError(png_structp png, png_const_charp message)
    {
        auto* state = static_cast<PngErrorState*>(png_get_error_ptr(png));
        std::snprintf(state->message, sizeof state->message, "%s", message);
        png_longjmp(png, 1);
    }

    void onPngWarning(png_structp, png_const_charp) { }

    struct ReadTarget {
        std::vector<std::uint8_t> pixels;
        std::vector<png_bytep> rows;
        png_uint_32 width = 0;
        png_uint_32 height = 0;
    };

    bool decode(std::FILE* file, PngErrorState& error, ReadTarget& target)
    {
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, onPngError, onPngWarning);
        if (!png) {
            std::snprintf(error.message, sizeof error.message, "out of memory");
            return false;
        }
        png_infop info = png_create_info_struct(png);
        if (!info) {
            png_destroy_read_struct(&png, nullptr, nullptr);
            std::snprintf(error.message, sizeof error.message, "out of memory");
            return false;
        }
        if (setjmp(png_jmpbuf(png))) {
            png_destroy_read_struct(&png, &info, nullptr);
            return false;
        }
        png_init_io(png, file);
        png_set_user_limits(png, kMaxSide, kMaxSide);
        png_read_info(png, info);
        const int colorType = png_get_color_type(png, info);
        png_set_expand(png);
        png_set_strip_16(png);
        if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(png);
        if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
            png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
        png_set_interlace_handling(png);
        png_read_update_info(png, info);
        target.width = png_get_image_width(png, info);
        target.height = png_get_image_height(png, info);
        if (png_get_rowbytes(png, info) != static_cast<std::size_t>(target.width) * 4)
            png_error(png, "unsupported pixel layout");
        target.pixels.resize(static_cast<std::size_t>(target.width) * target.height * 4);
        target.rows.resize(target.height);
        for (png_uint_32 y = 0; y < target.height; ++y)
            target.rows[y] = target.pixels.data() + static_cast<std::size_t>(y) * target.width * 4;
        png_read_image(png, target.rows.data());
        png_read_end(png, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        return true;
    }

    void appendBytes(png_structp png, png_bytep data, png_size_t length)
    {
        auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
        out->insert(out->end(), data, data + length);
    }

    void flushNothing(png_structp) { }

    // One encoding of the image into `out` with the row filters `filters` (libpng's mask).
    bool encode(std::vector<std::uint8_t>& out, PngErrorState& error, const Image& image,
        std::vector<png_bytep>& rows, int filters)
    {
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, onPngError, onPngWarning);
        if (!png) {
            std::snprintf(error.message, sizeof error.message, "out of memory");
            return false;
        }
        png_infop info = png_create_info_struct(png);
        if (!info) {
            png_destroy_write_struct(&png, nullptr);
            std::snprintf(error.message, sizeof error.message, "out of memory");
            return false;
        }
        if (setjmp(png_jmpbuf(png))) {
            png_destroy_write_struct(&png, &info);
            return false;
        }
        png_set_write_fn(png, &out, appendBytes, flushNothing);
        png_set_compression_level(png, 9);
        png_set_compression_mem_level(png, 9);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
        png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()), static_cast<png_uint_32>(image.height()), 8,
            PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
        png_write_info(png, info);
        png_write_image(png, rows.data());
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        return true;
    }

    // The smallest of a few encodings. libpng's adaptive choice per row suits pictures with
    // gradients; sheets of flat shapes on wide transparent margins (lettering, sprites)
    // compress far better unfiltered, so both are tried and the smaller kept. The pixels are
    // the same either way.
    bool encodeSmallest(std::vector<std::uint8_t>& out, PngErrorState& error, const Image& image,
        std::vector<png_bytep>& rows)
    {
        bool any = false;
        for (const int filters : { PNG_ALL_FILTERS, PNG_FILTER_NONE }) {
            std::vector<std::uint8_t> candidate;
            if (!encode(candidate, error, image, rows, filters))
                return false;
            if (!any || candidate.size() < out.size())
                out = std::move(candidate);
            any = true;
        }
        return true;
    }

} // namespace

Image PngFile::read(const std::filesystem::path& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        throw std::runtime_error(path.string() + ": cannot open: " + std::strerror(errno));
    unsigned char signature[8] = {};
    const bool isPng = std::fread(signature, 1, 8, file) == 8 && png_sig_cmp(signature, 0, 8) == 0;
    if (!isPng) {
        std::fclose(file);
        throw std::runtime_error(path.string() + ": not a PNG file");
    }
    std::rewind(file);
    PngErrorState error;
    ReadTarget target;
    const bool ok = decode(file, error, target);
    std::fclose(file);
    if (!ok)
        throw std::runtime_error(path.string() + ": broken PNG: " + error.message);
    Image image(static_cast<int>(target.width), static_cast<int>(target.height));
    image.pixels() = std::move(target.pixels);
    return image;
}

void PngFile::write(const std::filesystem::path& path, const Image& image)
{
    if (image.empty())
        throw std::runtime_error(path.string() + ": cannot write an empty image");
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y)
        rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(image.pixel(0, y));
    PngErrorState error;
    std::vector<std::uint8_t> bytes;
    if (!encodeSmallest(bytes, error, image, rows))
        throw std::runtime_error(path.string() + ": cannot write PNG: " + error.message);
    const std::filesystem::path temporary = path.string() + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        throw std::runtime_error(temporary.string() + ": cannot create: " + std::strerror(errno));
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    std::error_code ignored;
    if (!written || !closed) {
        std::filesystem::remove(temporary, ignored);
        throw std::runtime_error(path.string() + ": cannot write PNG: write failed");
    }
    std::error_code renameError;
    std::filesystem::rename(temporary, path, renameError);
    if (renameError) {
        std::filesystem::remove(temporary, ignored);
        throw std::runtime_error(path.string() + ": cannot replace: " + renameError.message());
    }
}

} // namespace assettools
