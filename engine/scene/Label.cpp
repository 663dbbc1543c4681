/*
 * Lays out a string in a bitmap font and draws it as one textured quad per visible glyph. A change
 * of text or alignment runs layout, which decodes the UTF-8, walks a pen along each line and
 * stores the quads in _placed; draw only transforms and submits them. The stored quads point at
 * glyphs inside the font, so _font must stay held as long as _placed is in use.
 */
#include "engine/scene/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Create.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Room kept for texts up to this long (a score, a count), so that they grow without allocating.
constexpr size_t kShortText = 16;

// Decodes UTF-8 into `out` (emptied first); a byte that does not start a well-formed sequence
// (overlong forms, surrogates and values above U+10FFFF included) is skipped on its own.
void decodeUtf8(const std::string& text, std::vector<uint32_t>& out) {
    out.clear();
    out.reserve(std::max(text.size(), kShortText));
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        unsigned char c = s[i];
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        int length = 0;
        uint32_t cp = 0, min = 0;
        // The lead byte gives the length, its payload bits and the smallest value that needs that
        // length. C3 A9 starts with cp = 3 and becomes (3 << 6) | 0x29 = 0xE9. C0 80 decodes to 0,
        // below the minimum of 0x80, and is refused.
        if ((c & 0xE0) == 0xC0) length = 2, cp = c & 0x1F, min = 0x80;
        else if ((c & 0xF0) == 0xE0) length = 3, cp = c & 0x0F, min = 0x800;
        else if ((c & 0xF8) == 0xF0) length = 4, cp = c & 0x07, min = 0x10000;
        bool ok = length > 0 && i + static_cast<size_t>(length) <= n;
        for (int k = 1; ok && k < length; ++k) {
            unsigned char next = s[i + static_cast<size_t>(k)];
            if ((next & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (next & 0x3F);
        }
        if (ok && cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(cp);
            i += static_cast<size_t>(length);
        } else {
            // Moving on by one byte, not by the claimed length, keeps a good character that
            // follows a broken lead byte.
            ++i;
        }
    }
}

uint8_t alphaByte(float opacity) {
    // Written as a negated test so that NaN gives 0 as well.
    if (!(opacity > 0)) return 0;
    if (opacity >= 1) return 255;
    return static_cast<uint8_t>(std::lround(opacity * 255.0f));
}

}  // namespace

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment alignment,
                               SourcePlace where) {
    return created(new Label(), [&](Label* label) { return label->initWithBMFont(fntFile, text, alignment, where); });
}

bool Label::initWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment alignment,
                           SourcePlace where) {
    if (!Node::init()) return false;
    // The null error pointer makes getOrLoad report a missing file to AssetMiss, together with
    // `where`.
    BitmapFont* font = BitmapFont::getOrLoad(fntFile, nullptr, where);
    if (!font) return false;
    _font = font;
    _alignment = alignment;
    _text = text;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    layout();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    layout();
}

void Label::setAlignment(TextHAlignment alignment) {
    if (alignment == _alignment) return;
    _alignment = alignment;
    layout();
}

void Label::layout() {
    _placed.clear();
    if (!_font) return;
    std::vector<uint32_t>& codePoints = _codePoints;
    decodeUtf8(_text, codePoints);
    _placed.reserve(std::max(codePoints.size(), kShortText));
    if (codePoints.empty()) {
        setContentSize(Size());
        return;
    }
    // A '\n' at the end of the text opens one more line, of width 0, which still adds to the
    // height.
    size_t lineCount = 1 + static_cast<size_t>(std::count(codePoints.begin(), codePoints.end(), '\n'));
    float lineHeight = _font->getLineHeight();
    float totalHeight = static_cast<float>(lineCount) * lineHeight;

    std::vector<float>& lineWidths = _lineWidths;
    std::vector<size_t>& lineStarts = _lineStarts;
    lineWidths.clear();
    lineStarts.clear();
    lineWidths.reserve(lineCount);
    lineStarts.reserve(lineCount + 1);
    float penX = 0;
    uint32_t previous = 0;
    bool hasPrevious = false;
    size_t lineIndex = 0;
    // lineStarts ends up with one entry more than there are lines; the last is the end of _placed,
    // so line n covers lineStarts[n] up to lineStarts[n + 1].
    lineStarts.push_back(0);
    for (uint32_t cp : codePoints) {
        if (cp == '\n') {
            lineWidths.push_back(penX);
            lineStarts.push_back(_placed.size());
            ++lineIndex;
            penX = 0;
            hasPrevious = false;
            continue;
        }
        const BitmapFont::Glyph* glyph = _font->getGlyph(cp);
        // A skipped character leaves `previous` alone, so its two neighbours are kerned as if they
        // stood side by side.
        if (!glyph) continue;
        // Kerning moves the pen, so it shifts this glyph and everything after it on the line.
        if (hasPrevious) penX += _font->getKerning(previous, cp);
        previous = cp;
        hasPrevious = true;
        // Y points up here, so the first line has the highest top. With two lines of height 20 the
        // tops are 40 and 20; a glyph on the first line with yOffset 3 and height 12 has its
        // bottom at 40 - 3 - 12 = 25.
        float lineTop = totalHeight - static_cast<float>(lineIndex) * lineHeight;
        float w = glyph->size.width, h = glyph->size.height;
        // A blank glyph (the space) only advances the pen.
        if (w > 0 && h > 0)
            _placed.push_back({cp, Rect(penX + glyph->xOffset, lineTop - glyph->yOffset - h, w, h),
                               glyph});
        penX += glyph->xAdvance;
    }
    lineWidths.push_back(penX);
    lineStarts.push_back(_placed.size());

    float widest = *std::max_element(lineWidths.begin(), lineWidths.end());
    // Lines are laid out from x = 0 and shifted afterwards, since the widest is known only at the
    // end. For widths 100 and 60 the second line moves by 20 when centred and by 40 when
    // right-aligned.
    if (_alignment != TextHAlignment::Left) {
        for (size_t line = 0; line < lineWidths.size(); ++line) {
            float slack = widest - lineWidths[line];
            float shift = _alignment == TextHAlignment::Center ? slack * 0.5f : slack;
            for (size_t i = lineStarts[line]; i < lineStarts[line + 1]; ++i)
                _placed[i].quad.origin.x += shift;
        }
    }
    setContentSize(Size(widest, totalHeight));
}

void Label::draw(Renderer& renderer, const AffineTransform& transform, float opacity) {
    if (!_font) return;
    uint8_t alpha = alphaByte(opacity);
    for (const PlacedGlyph& placed : _placed) {
        Texture* page = _font->getPageTexture(placed.glyph->page);
        if (!page) continue;
        float tw = static_cast<float>(page->getPixelsWide());
        float th = static_cast<float>(page->getPixelsHigh());
        const Rect& r = placed.glyph->rect;
        // Texture coordinates are fractions of the page: a rect from x = 64 to 96 on a page 256
        // pixels wide gives 0.25 to 0.375.
        float u0 = r.getMinX() / tw, u1 = r.getMaxX() / tw;
        float v0 = r.getMinY() / th, v1 = r.getMaxY() / th;
        const Rect& q = placed.quad;
        const Vec2 points[4] = {{q.getMinX(), q.getMinY()}, {q.getMaxX(), q.getMinY()},
                                {q.getMinX(), q.getMaxY()}, {q.getMaxX(), q.getMaxY()}};
        // The rect's y runs down and the quad's y runs up, so the bottom corners take v1, the
        // larger value. Swapping them would turn each glyph upside down.
        const float uv[4][2] = {{u0, v1}, {u1, v1}, {u0, v0}, {u1, v0}};
        Quad quad;
        for (int i = 0; i < 4; ++i) {
            Vec2 p = transform.apply(points[i]);
            quad.corners[i] = {p.x, p.y, uv[i][0], uv[i][1], _color.r, _color.g, _color.b, alpha};
        }
        renderer.drawQuad(page, quad, BlendMode::Alpha);
    }
}

}  // namespace engine
