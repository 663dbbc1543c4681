#pragma once

#include "Rect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace assettools {

// The description of a one-page bitmap font, written in the BMFont text format.
struct BitmapFont {
    struct Char {
        std::uint32_t id = 0;
        Rect rect; // in the page, y down; empty for blank glyphs
        int xoffset = 0;
        int yoffset = 0; // from the top of the line to the top of the glyph image
        int xadvance = 0;
    };
    struct Kerning {
        std::uint32_t first = 0;
        std::uint32_t second = 0;
        int amount = 0;
    };

    std::string face;
    int size = 0;
    bool bold = false;
    bool italic = false;
    int spacing = 0;
    int lineHeight = 0;
    int base = 0;
    int pageWidth = 0;
    int pageHeight = 0;
    std::string pageFile;
    std::vector<Char> chars;
    std::vector<Kerning> kernings;

    std::string toText() const;
};

} // namespace assettools
