/*
 * Opens a font through FreeType and renders single characters as images with offsets and advances
 * in whole pixels. The constructor sets the pixel size that the render, kerning and metric calls
 * depend on. FreeType keeps the loaded glyph in one slot of the face, so render copies the bitmap
 * out before it returns, and calls on one object share that slot although the methods are const. A
 * missing glyph throws, while a failed kerning lookup counts as zero.
 */
#include "FontRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <stdexcept>

namespace assettools {

// Owns the library and the face. If the constructor throws halfway, this member is already built,
// so its destructor still releases what was opened.
struct FontRasterizer::Handles {
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    ~Handles()
    {
        // The face goes first: FT_Done_FreeType also destroys the library's faces, and the pointer
        // would then be stale.
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

namespace {

    std::string codepointText(std::uint32_t codepoint)
    {
        char text[32];
        if (codepoint >= 0x20 && codepoint < 0x7F)
            std::snprintf(text, sizeof text, "U+%04X '%c'", codepoint, static_cast<char>(codepoint));
        else
            std::snprintf(text, sizeof text, "U+%04X", codepoint);
        return text;
    }

    // FreeType measures in 1/64 pixel; adding 32 before the shift rounds to the nearest pixel. 95
    // gives 1, 100 gives 2, and a kerning of -64 gives -1.
    int roundedPixels(FT_Pos value) { return static_cast<int>((value + 32) >> 6); }

} // namespace

FontRasterizer::FontRasterizer(const std::filesystem::path& fontFile, int pixelSize)
    : handles_(std::make_unique<Handles>())
    , fontFile_(fontFile)
{
    if (FT_Init_FreeType(&handles_->library) != 0)
        throw std::runtime_error("FreeType failed to start");
    if (FT_New_Face(handles_->library, fontFile.c_str(), 0, &handles_->face) != 0)
        throw std::runtime_error(fontFile.string() + ": not a font FreeType can read");
    // A font holding only fixed bitmaps is refused, since the size is free to choose.
    if (!FT_IS_SCALABLE(handles_->face))
        throw std::runtime_error(fontFile.string() + ": not a scalable font");
    // A width of 0 tells FreeType to use the same value as for the height.
    if (FT_Set_Pixel_Sizes(handles_->face, 0, static_cast<FT_UInt>(pixelSize)) != 0)
        throw std::runtime_error(fontFile.string() + ": cannot use pixel size " + std::to_string(pixelSize));
}

// Defaulted here because unique_ptr can delete Handles only where the struct is fully defined.
FontRasterizer::~FontRasterizer() = default;

FontRasterizer::Glyph FontRasterizer::render(std::uint32_t codepoint) const
{
    FT_Face face = handles_->face;
    // Index 0 is the font's placeholder for missing characters. Throwing instead of drawing it
    // lets TextRenderer fall back to a question mark.
    const FT_UInt index = FT_Get_Char_Index(face, codepoint);
    if (index == 0)
        throw std::runtime_error(fontFile_.string() + ": no glyph for " + codepointText(codepoint));
    // Light hinting keeps the designed letter shapes and spacing; at this size crisp stems come
    // from the resolution, not from snapping outlines to the grid.
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0
        || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        throw std::runtime_error(fontFile_.string() + ": cannot render " + codepointText(codepoint));
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.width > 0)
        throw std::runtime_error(fontFile_.string() + ": unexpected bitmap mode for " + codepointText(codepoint));
    Glyph glyph;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.advance = roundedPixels(slot->advance.x);
    const int width = static_cast<int>(bitmap.width);
    const int height = static_cast<int>(bitmap.rows);
    // A space ends here with its advance set and an empty image, so callers test the image before
    // drawing.
    if (width == 0 || height == 0)
        return glyph;
    glyph.image = Image(width, height);
    // Coverage is stretched to 0-255. With the usual 256 grays levels is 255 and values pass
    // unchanged; with 17 grays, 8 becomes 127.
    const int levels = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
    for (int y = 0; y < height; ++y) {
        // Rows are stepped by pitch, not width, since FreeType may pad them.
        const unsigned char* row = bitmap.buffer + static_cast<long>(y) * bitmap.pitch;
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = glyph.image.pixel(x, y);
            const int coverage = row[x] * 255 / levels;
            // White with the shape in alpha, so a caller tints a glyph by replacing its colour
            // alone.
            pixel[0] = pixel[1] = pixel[2] = 255;
            pixel[3] = static_cast<std::uint8_t>(coverage);
        }
    }
    return glyph;
}

int FontRasterizer::kerning(std::uint32_t left, std::uint32_t right) const
{
    FT_Face face = handles_->face;
    if (!FT_HAS_KERNING(face))
        return 0;
    FT_Vector delta {};
    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right), FT_KERNING_DEFAULT, &delta)
        != 0)
        return 0;
    return roundedPixels(delta.x);
}

std::string FontRasterizer::familyName() const
{
    // FreeType leaves the name null when the font has none, and a std::string must not be built
    // from null.
    const char* name = handles_->face->family_name;
    return name ? name : "";
}

bool FontRasterizer::bold() const { return (handles_->face->style_flags & FT_STYLE_FLAG_BOLD) != 0; }

bool FontRasterizer::italic() const { return (handles_->face->style_flags & FT_STYLE_FLAG_ITALIC) != 0; }

int FontRasterizer::lineHeight() const { return roundedPixels(handles_->face->size->metrics.height); }

int FontRasterizer::ascender() const { return roundedPixels(handles_->face->size->metrics.ascender); }

} // namespace assettools
