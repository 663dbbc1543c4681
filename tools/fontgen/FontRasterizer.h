#pragma once

#include "Image.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace assettools {

// One FreeType face at one pixel size. Glyphs come out white, with the coverage as alpha, so the
// game can tint labels to any colour.
class FontRasterizer {
public:
    struct Glyph {
        Image image; // empty for blank glyphs such as the space
        int left = 0; // pen position to the image's left edge
        int top = 0; // baseline to the image's top edge, up
        int advance = 0;
    };

    // Throws std::runtime_error naming the file when FreeType cannot use it.
    FontRasterizer(const std::filesystem::path& fontFile, int pixelSize);
    ~FontRasterizer();
    FontRasterizer(const FontRasterizer&) = delete;
    FontRasterizer& operator=(const FontRasterizer&) = delete;

    // Throws when the face has no glyph for the character.
    Glyph render(std::uint32_t codepoint) const;
    // Pixels, 0 when the face has no kerning table or none for this pair.
    int kerning(std::uint32_t left, std::uint32_t right) const;

    std::string familyName() const;
    bool bold() const;
    bool italic() const;
    int lineHeight() const;
    int ascender() const;

private:
    struct Handles;
    std::unique_ptr<Handles> handles_;
    std::filesystem::path fontFile_;
};

} // namespace assettools
