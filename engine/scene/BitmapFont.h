#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/core/SourcePlace.h"
#include "engine/scene/Texture.h"

namespace engine {

// An AngelCode BMFont in its text format (quoted or bare values, spaces or tabs between
// fields, fractional advances). Pages are PNG files next to the .fnt.
class BitmapFont : public Ref {
public:
    struct Glyph {
        Rect rect;  // texture pixels, y down
        Size size;  // the glyph's quad in design units (rect's size over the page's scale)
        // Offsets, advance, kerning and line metrics are in design units too.
        float xOffset = 0;
        float yOffset = 0;  // from the line top, y down
        float xAdvance = 0;
        int page = 0;
    };

    // Loaded once per resolved path. None, with `error` naming the file and the problem, when
    // the file does not parse or a page image is missing or lies outside the font's folder.
    // A file not found is told to AssetMiss (unless the caller asks for the error itself).
    static BitmapFont* getOrLoad(const std::string& fntFile, std::string* error = nullptr,
                                 SourcePlace where = {});
    // Parses font text without loading pages (for tests and the fuzzer).
    static BitmapFont* parse(std::string_view text, std::string* error = nullptr);
    static void purgeCache();

    const Glyph* getGlyph(uint32_t codePoint) const;  // none when the font lacks it
    float getKerning(uint32_t first, uint32_t second) const;
    float getLineHeight() const { return _lineHeight; }
    float getBase() const { return _base; }
    const std::vector<std::string>& getPageFiles() const { return _pageFiles; }
    Texture* getPageTexture(int page) const;
    size_t getGlyphCount() const { return _glyphs.size(); }
    size_t getKerningCount() const { return _kernings.size(); }
    const std::string& getFace() const { return _face; }

private:
    BitmapFont() = default;

    std::string _face;
    float _lineHeight = 0;
    float _base = 0;
    std::map<uint32_t, Glyph> _glyphs;
    std::map<uint64_t, float> _kernings;
    std::vector<std::string> _pageFiles;
    std::vector<RefPtr<Texture>> _pages;
};

}  // namespace engine
