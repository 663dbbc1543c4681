// Font text, and after a NUL byte the text a label shows in it: the parser may refuse the font,
// but a font it accepts must be consistent and lay out any text without trouble.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/AssetPath.h"
#include "engine/scene/BitmapFont.h"
#include "engine/scene/Label.h"

namespace {

// Lays text out in a parsed font without loading its pages from disk.
class FontProbeLabel : public engine::Label {
public:
    void layOut(engine::BitmapFont* font, const std::string& text, engine::TextHAlignment alignment) {
        _font = font;
        _text = text;
        _alignment = alignment;
        layout();
    }
};

bool finite(float value) { return std::isfinite(value); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string_view fontText = input.substr(0, split);
    const std::string text = split == std::string_view::npos
                                 ? std::string("Best 0123456789 \xC3\xA9\n x!")
                                 : std::string(input.substr(split + 1));

    std::string error;
    engine::RefPtr<engine::BitmapFont> font = engine::BitmapFont::parse(fontText, &error);
    FUZZ_CHECK(font || !error.empty());
    if (font) {
        FUZZ_CHECK(font->getLineHeight() > 0 && finite(font->getLineHeight()));
        FUZZ_CHECK(finite(font->getBase()));
        const size_t pages = font->getPageFiles().size();
        // A page name the loader would accept stays inside the font's folder.
        for (const std::string& page : font->getPageFiles()) {
            if (!engine::AssetPath::isContainedRelative(page)) continue;
            const std::filesystem::path joined =
                std::filesystem::path(engine::AssetPath::join("/fonts/here", page)).lexically_normal();
            FUZZ_CHECK(joined.string().rfind("/fonts/here/", 0) == 0);
        }
        for (uint32_t cp : {0u, 32u, 48u, 65u, 233u, 0xFFFFu, 0x10FFFFu}) {
            if (const engine::BitmapFont::Glyph* glyph = font->getGlyph(cp)) {
                FUZZ_CHECK(glyph->page >= 0 && static_cast<size_t>(glyph->page) < pages);
                FUZZ_CHECK(!font->getPageFiles()[static_cast<size_t>(glyph->page)].empty());
                FUZZ_CHECK(glyph->rect.size.width >= 0 && glyph->rect.size.height >= 0);
            }
            FUZZ_CHECK(finite(font->getKerning(cp, 65)));
        }
        auto* label = new FontProbeLabel();
        FUZZ_CHECK(label->init());
        const auto alignment = static_cast<engine::TextHAlignment>(size % 3);
        label->layOut(font.get(), text, alignment);
        FUZZ_CHECK(finite(label->getContentSize().width) && finite(label->getContentSize().height));
        for (const auto& placed : label->getPlacedGlyphs()) {
            FUZZ_CHECK(placed.glyph == font->getGlyph(placed.codePoint));
            FUZZ_CHECK(finite(placed.quad.origin.x) && finite(placed.quad.origin.y));
        }
        label->release();
    }
    engine::AutoreleasePool::getInstance()->drain();
    return 0;
}
