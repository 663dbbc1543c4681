#pragma once

#include "Image.h"
#include "Rect.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace assettools {

// Sets sample text with a generated BMFont text file and its page, the way a label would, so
// the contact sheet shows the font's spacing and baseline and how it reads when scaled down.
class BitmapFontPreview {
public:
    // Throws std::runtime_error naming the file when the font description does not add up.
    static BitmapFontPreview load(const std::filesystem::path& fntFile);

    // The text in the given colour; scale below 1 is box-filtered like a texture shown smaller.
    Image render(const std::string& text, double scale, std::uint8_t r, std::uint8_t g, std::uint8_t b) const;

private:
    struct Glyph {
        Rect rect;
        int xoffset = 0;
        int yoffset = 0;
        int xadvance = 0;
    };

    Image page_;
    std::map<std::uint32_t, Glyph> glyphs_;
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> kernings_;
    int lineHeight_ = 0;
};

} // namespace assettools
