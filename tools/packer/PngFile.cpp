#include "PngFile.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace assettools {
namespace {

    // Applies to reading only: libpng refuses a file with a wider or taller image.
    constexpr int kMaxSide = 16384;

    // libpng reports errors by longjmp; the message is parked here so no C++ object with a
    // destructor lives between setjmp and the jump.
    struct PngErrorState {
        char message[256] = {};
    };

    // libpng requires that an error handler does not return, hence the jump. snprintf cuts a long
    // message to the 255 characters that fit beside the terminator.
    void onPngError(png_structp png, png_const_charp message)
    {
        auto* state = static_cast<PngErrorState*>(png_get_error_ptr(png));
        std::snprintf(state->message, sizeof state->message, "%s", message);
        png_longjmp(png, 1);
    }

    // Without a handler of its own libpng would print warnings to stderr.
    void onPngWarning(png_structp, png_const_charp) { }

    // Lives in the caller of decode, so the buffers are still destroyed normally after an error
    // jump.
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
        // setjmp returns 0 at first and non-zero when an error jumps back here. It must run before
        // the libpng calls below, since they can all fail that way.
        if (setjmp(png_jmpbuf(png))) {
            png_destroy_read_struct(&png, &info, nullptr);
            return false;
        }
        png_init_io(png, file);
        png_set_user_limits(png, kMaxSide, kMaxSide);
        png_read_info(png, info);
        const int colorType = png_get_color_type(png, info);
        // Expands palettes to RGB, low-depth grey to 8 bits and tRNS transparency to a full alpha
        // channel.
        png_set_expand(png);
        png_set_strip_16(png);
        if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(png);
        // An opaque alpha is added only if the file has neither an alpha channel nor a tRNS chunk,
        // which the expansion above already turns into one. Plain RGB thus goes from 3 to 4
        // channels.
        if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
            png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
        png_set_interlace_handling(png);
        // Applies the requested conversions to the info struct, so the row size checked below is
        // that of the output, not of the file.
        png_read_update_info(png, info);
        target.width = png_get_image_width(png, info);
        target.height = png_get_image_height(png, info);
        // The buffer is sized for four bytes per pixel, so any other row size would not match it;
        // a width of 10 must give 40 bytes. png_error ends in the setjmp branch above.
        if (png_get_rowbytes(png, info) != static_cast<std::size_t>(target.width) * 4)
            png_error(png, "unsupported pixel layout");
        target.pixels.resize(static_cast<std::size_t>(target.width) * target.height * 4);
        target.rows.resize(target.height);
        for (png_uint_32 y = 0; y < target.height; ++y)
            target.rows[y] = target.pixels.data() + static_cast<std::size_t>(y) * target.width * 4;
        png_read_image(png, target.rows.data());
        // Reads the chunks after the pixels, so a file damaged there is reported too.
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

    // The picture in fewer bytes per pixel, when that loses nothing: grey and alpha when every
    // pixel is grey (the bitmap font: white and black glyph pixels in many alphas), else a
    // palette when it has at most 256 colours, one of them translucent (sorted by alpha first,
    // so the transparency table holds the translucent ones only). A palette whose alphas are
    // only 0 and 255 is not used: SDL_image may read one fully transparent entry back as a
    // colour key rather than alpha, and such pictures are rare here. Every reader expands
    // these forms back to the same RGBA pixels.
    struct Reduced {
        int colorType = PNG_COLOR_TYPE_RGB_ALPHA;
        std::vector<std::uint32_t> colours; // the palette, 0xAARRGGBB
        std::vector<std::uint8_t> bytes;
        std::vector<png_bytep> rows;
    };

    std::uint32_t packed(const std::uint8_t* rgba)
    {
        return static_cast<std::uint32_t>(rgba[3]) << 24 | static_cast<std::uint32_t>(rgba[0]) << 16
            | static_cast<std::uint32_t>(rgba[1]) << 8 | rgba[2];
    }

    bool reduce(const Image& image, Reduced& out)
    {
        const std::size_t count = static_cast<std::size_t>(image.width()) * image.height();
        const std::uint8_t* pixels = image.pixels().data();
        int channels = 0;
        bool grey = true;
        for (std::size_t i = 0; i < count && grey; ++i)
            grey = pixels[i * 4] == pixels[i * 4 + 1] && pixels[i * 4] == pixels[i * 4 + 2];
        if (grey) {
            out.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
            channels = 2;
            out.bytes.resize(count * 2);
            for (std::size_t i = 0; i < count; ++i) {
                out.bytes[i * 2] = pixels[i * 4];
                out.bytes[i * 2 + 1] = pixels[i * 4 + 3];
            }
        } else {
            std::vector<std::uint32_t>& colours = out.colours;
            std::uint32_t last = 0;
            for (std::size_t i = 0; i < count; ++i) {
                const std::uint32_t colour = packed(pixels + i * 4);
                if (i > 0 && colour == last)
                    continue;
                last = colour;
                if (std::find(colours.begin(), colours.end(), colour) == colours.end()) {
                    if (colours.size() == 256)
                        return false;
                    colours.push_back(colour);
                }
            }
            if (std::none_of(colours.begin(), colours.end(), [](std::uint32_t c) { return c >> 24 != 0 && c >> 24 != 255; }))
                return false;
            std::sort(colours.begin(), colours.end());
            out.colorType = PNG_COLOR_TYPE_PALETTE;
            channels = 1;
            out.bytes.resize(count);
            for (std::size_t i = 0; i < count; ++i) {
                const auto at = std::lower_bound(colours.begin(), colours.end(), packed(pixels + i * 4));
                out.bytes[i] = static_cast<std::uint8_t>(at - colours.begin());
            }
        }
        const std::size_t stride = static_cast<std::size_t>(image.width()) * channels;
        out.rows.resize(static_cast<std::size_t>(image.height()));
        for (int y = 0; y < image.height(); ++y)
            out.rows[static_cast<std::size_t>(y)] = out.bytes.data() + static_cast<std::size_t>(y) * stride;
        return true;
    }

    // One encoding of the image into `out` with the row filters `filters` (libpng's mask): as
    // RGBA rows, or in the reduced form when there is one.
    bool encode(std::vector<std::uint8_t>& out, PngErrorState& error, const Image& image,
        std::vector<png_bytep>& rows, int filters, const Reduced* reduced = nullptr)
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
            reduced ? reduced->colorType : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
            PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
        // Declared out here: nothing with a destructor may live across libpng's longjmp.
        png_color entries[256];
        png_byte alphas[256];
        if (reduced && reduced->colorType == PNG_COLOR_TYPE_PALETTE) {
            int translucent = 0;
            for (std::size_t i = 0; i < reduced->colours.size(); ++i) {
                const std::uint32_t c = reduced->colours[i];
                entries[i] = { static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8), static_cast<png_byte>(c) };
                alphas[i] = static_cast<png_byte>(c >> 24);
                if (alphas[i] != 255)
                    translucent = static_cast<int>(i) + 1;
            }
            png_set_PLTE(png, info, entries, static_cast<int>(reduced->colours.size()));
            png_set_tRNS(png, info, alphas, translucent, nullptr);
        }
        png_write_info(png, info);
        png_write_image(png, reduced ? const_cast<png_bytepp>(reduced->rows.data()) : rows.data());
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        return true;
    }

    // The smallest of a few encodings. libpng's adaptive choice per row suits pictures with
    // gradients; sheets of flat shapes on wide transparent margins (lettering, sprites)
    // compress far better unfiltered, so both are tried and the smaller kept; a picture that
    // reduces (above) is tried in that form too. The pixels read back are the same in every
    // case.
    bool encodeSmallest(std::vector<std::uint8_t>& out, PngErrorState& error, const Image& image,
        std::vector<png_bytep>& rows)
    {
        Reduced reduced;
        const bool reduces = reduce(image, reduced);
        bool any = false;
        for (const bool useReduced : { false, true }) {
            if (useReduced && !reduces)
                continue;
            for (const int filters : { PNG_ALL_FILTERS, PNG_FILTER_NONE }) {
                std::vector<std::uint8_t> candidate;
                if (!encode(candidate, error, image, rows, filters, useReduced ? &reduced : nullptr))
                    return false;
                if (!any || candidate.size() < out.size())
                    out = std::move(candidate);
                any = true;
            }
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
    // A file shorter than eight bytes fails the count and is reported as not a PNG.
    const bool isPng = std::fread(signature, 1, 8, file) == 8 && png_sig_cmp(signature, 0, 8) == 0;
    if (!isPng) {
        std::fclose(file);
        throw std::runtime_error(path.string() + ": not a PNG file");
    }
    // decode expects the stream at the signature, which the check above has already consumed.
    std::rewind(file);
    PngErrorState error;
    ReadTarget target;
    const bool ok = decode(file, error, target);
    std::fclose(file);
    if (!ok)
        throw std::runtime_error(path.string() + ": broken PNG: " + error.message);
    Image image(static_cast<int>(target.width), static_cast<int>(target.height));
    // Replaces the blank buffer with the decoded one; both hold width * height * 4 bytes.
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
