#pragma once

#include <string>
#include <vector>

#include "engine/core/SourcePlace.h"
#include "engine/render/Quad.h"
#include "engine/scene/BitmapFont.h"
#include "engine/scene/Node.h"

namespace engine {

enum class TextHAlignment { Left, Center, Right };

// Text in a bitmap font: one quad per glyph, laid out on a baseline with the font's line height
// and kerning. Lines break at '\n'. Characters the font lacks are skipped. The content size is
// the widest line by the number of lines times the line height.
class Label : public Node {
public:
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment alignment = TextHAlignment::Left,
                                   SourcePlace where = {});
    bool initWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment alignment,
                        SourcePlace where = {});

    void setString(const std::string& text);  // UTF-8
    const std::string& getString() const { return _text; }
    void setAlignment(TextHAlignment alignment);
    BitmapFont* getFont() const { return _font.get(); }

    struct PlacedGlyph {
        uint32_t codePoint;
        Rect quad;  // in the label's content space, y up
        const BitmapFont::Glyph* glyph;
    };
    const std::vector<PlacedGlyph>& getPlacedGlyphs() const { return _placed; }

    void draw(Renderer& renderer, const AffineTransform& transform, float opacity) override;

protected:
    Label() = default;
    void layout();

    RefPtr<BitmapFont> _font;
    std::string _text;
    TextHAlignment _alignment = TextHAlignment::Left;
    std::vector<PlacedGlyph> _placed;
    // Working lists of layout(), kept so that a new score text lays out without allocating.
    std::vector<uint32_t> _codePoints;
    std::vector<float> _lineWidths;
    std::vector<size_t> _lineStarts;  // index into _placed where each line begins
};

}  // namespace engine
