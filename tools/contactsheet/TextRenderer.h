#pragma once

#include "FontRasterizer.h"
#include "Image.h"

#include <cstdint>
#include <map>
#include <string>

namespace assettools {

// Draws single lines of ASCII text for the contact sheet's captions.
class TextRenderer {
public:
    TextRenderer(const std::filesystem::path& fontFile, int pixelSize);

    int width(const std::string& text);
    int lineHeight() const { return lineHeight_; }
    // top is the top of the line box.
    void draw(Image& target, int x, int top, const std::string& text, std::uint8_t r, std::uint8_t g, std::uint8_t b);

private:
    const FontRasterizer::Glyph& glyph(char c);

    FontRasterizer rasterizer_;
    std::map<char, FontRasterizer::Glyph> glyphs_;
    int lineHeight_ = 0;
    int ascender_ = 0;
};

} // namespace assettools
