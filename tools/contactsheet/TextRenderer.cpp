/*
 * Measures and draws single lines of text with glyphs rasterized on first use and kept per
 * character. width and draw add up the same advances, without kerning, so a measured width equals
 * the pen's travel when drawing.
 */
#include "TextRenderer.h"

#include <stdexcept>

namespace assettools {

TextRenderer::TextRenderer(const std::filesystem::path& fontFile, int pixelSize)
    : rasterizer_(fontFile, pixelSize)
    , lineHeight_(rasterizer_.lineHeight())
    , ascender_(rasterizer_.ascender())
{
}

// The returned reference stays valid while more glyphs are added, because std::map does not move
// its elements.
const FontRasterizer::Glyph& TextRenderer::glyph(char c)
{
    auto found = glyphs_.find(c);
    if (found != glyphs_.end())
        return found->second;
    const auto code = static_cast<unsigned char>(c);
    FontRasterizer::Glyph rendered;
    try {
        // Bytes outside printable ASCII become a question mark, so a two-byte UTF-8 character
        // shows as two of them.
        rendered = rasterizer_.render(code >= 0x20 && code < 0x7F ? code : '?');
    } catch (const std::runtime_error&) {
        rendered = rasterizer_.render('?');
    }
    return glyphs_.emplace(c, std::move(rendered)).first->second;
}

int TextRenderer::width(const std::string& text)
{
    int pen = 0;
    for (char c : text)
        pen += glyph(c).advance;
    return pen;
}

void TextRenderer::draw(Image& target, int x, int top, const std::string& text, std::uint8_t r, std::uint8_t g,
    std::uint8_t b)
{
    int pen = x;
    for (char c : text) {
        const FontRasterizer::Glyph& shape = glyph(c);
        if (!shape.image.empty()) {
            // Tints a copy, so the cached glyph can be drawn again in another colour.
            Image tinted = shape.image;
            for (int y = 0; y < tinted.height(); ++y) {
                for (int col = 0; col < tinted.width(); ++col) {
                    std::uint8_t* p = tinted.pixel(col, y);
                    p[0] = r;
                    p[1] = g;
                    p[2] = b;
                }
            }
            target.blendFrom(tinted, pen + shape.left, top + ascender_ - shape.top);
        }
        pen += shape.advance;
    }
}

} // namespace assettools
