/*
 * Checks how labels lay out and draw text, using a tiny hand-made font whose numbers let each
 * expected position be worked out by hand. The font text and a page image are written to a
 * directory that becomes the search path, and labels are then created by file name. Layout is read
 * back from the placed glyphs and the content size, drawing from a quad recorder. Fonts, textures
 * and search paths are shared between tests, so they are reset before and after each one.
 */
#include <gtest/gtest.h>

#include "AssetFixtures.h"
#include "QuadRecorder.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/FileUtils.h"
#include "engine/scene/BitmapFont.h"
#include "engine/scene/Label.h"
#include "engine/scene/TextureCache.h"

using engine::Label;
using engine::Rect;
using engine::Size;
using engine::TextHAlignment;
using namespace assetfixtures;

namespace {

// Line height 16 on a 64x32 page. A: 10x12 at (0,0), drawn 1 right and 2 down of the pen,
// advance 11. B: 8x12 at (10,0), advance 9. Space: blank, advance 5. é: 6x14 at (20,0).
// Kerning A→B: -2.
const char* kFont =
    "info face=\"Fixture\"\n"
    "common lineHeight=16 base=12\n"
    "page id=0 file=\"fixture.png\"\n"
    "chars count=4\n"
    "char id=65 x=0 y=0 width=10 height=12 xoffset=1 yoffset=2 xadvance=11 page=0\n"
    "char id=66 x=10 y=0 width=8 height=12 xoffset=0 yoffset=2 xadvance=9 page=0\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0\n"
    "char id=233 x=20 y=0 width=6 height=14 xoffset=0 yoffset=0 xadvance=7 page=0\n"
    "kerning first=65 second=66 amount=-2\n";

class LabelTest : public ::testing::Test {
protected:
    // The search path is set last because clear() empties it. Clearing first keeps a font or
    // texture cached under the same name from being used in place of the files written here.
    void SetUp() override {
        clear();
        dir.write("fixture.fnt", kFont);
        dir.write("fixture.png", png(64, 32));
        engine::FileUtils::getInstance()->setSearchPaths({dir.path()});
    }
    void TearDown() override { clear(); }
    void clear() {
        engine::BitmapFont::purgeCache();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::FileUtils::getInstance()->setSearchPaths({});
        // Drained last, so that labels autoreleased by a test are let go before the next one
        // starts.
        engine::AutoreleasePool::getInstance()->drain();
    }
    TempDir dir;
};

struct Placed { uint32_t codePoint; Rect quad; };

// Glyph x is the pen plus kerning and xoffset; y is counted up from the bottom of the text as line
// bottom + 16 - yoffset - height. In AB the pen stands at 11 after A, kerning pulls it back to 9,
// and B's advance of 9 ends the line at 18. With two lines the upper one starts at y 16, so its A
// lands at 16 + 16 - 2 - 12 = 18.
TEST_F(LabelTest, GlyphsArePlacedOnLinesWithKerningAndAlignment) {
    const struct {
        const char* name;
        std::string text;
        TextHAlignment alignment;
        Size size;
        // A skipped code point does not break kerning, so AZB is laid out like AB. Centring shifts
        // a line by half the spare width: A under AB moves by (18 - 11) / 2 = 3.5 and sits at 4.5
        // with its xoffset. The literal with invalid bytes is split before B because the hex
        // escape would otherwise swallow that letter.
        std::vector<Placed> glyphs;
    } cases[] = {
        {"one glyph", "A", TextHAlignment::Left, {11, 16}, {{'A', {1, 2, 10, 12}}}},
        {"kerned pair", "AB", TextHAlignment::Left, {18, 16}, {{'A', {1, 2, 10, 12}}, {'B', {9, 2, 8, 12}}}},
        {"blank glyph only advances", "A B", TextHAlignment::Left, {25, 16},
         {{'A', {1, 2, 10, 12}}, {'B', {16, 2, 8, 12}}}},
        {"missing glyph skipped", "AZB", TextHAlignment::Left, {18, 16},
         {{'A', {1, 2, 10, 12}}, {'B', {9, 2, 8, 12}}}},
        {"two lines, first on top", "A\nB", TextHAlignment::Left, {11, 32},
         {{'A', {1, 18, 10, 12}}, {'B', {0, 2, 8, 12}}}},
        {"centred", "AB\nA", TextHAlignment::Center, {18, 32},
         {{'A', {1, 18, 10, 12}}, {'B', {9, 18, 8, 12}}, {'A', {4.5f, 2, 10, 12}}}},
        {"right", "AB\nA", TextHAlignment::Right, {18, 32},
         {{'A', {1, 18, 10, 12}}, {'B', {9, 18, 8, 12}}, {'A', {8, 2, 10, 12}}}},
        {"empty line between", "A\n\nA", TextHAlignment::Left, {11, 48},
         {{'A', {1, 34, 10, 12}}, {'A', {1, 2, 10, 12}}}},
        {"two-byte UTF-8", "\xC3\xA9", TextHAlignment::Left, {7, 16}, {{233, {0, 2, 6, 14}}}},
        {"invalid bytes skipped", "A\xFF\xC3\x28\xC0\x81" "B", TextHAlignment::Left, {18, 16},
         {{'A', {1, 2, 10, 12}}, {'B', {9, 2, 8, 12}}}},
        {"cut-off sequence at the end", "A\xC3", TextHAlignment::Left, {11, 16}, {{'A', {1, 2, 10, 12}}}},
        {"empty", "", TextHAlignment::Left, {0, 0}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Label* label = Label::createWithBMFont("fixture.fnt", c.text, c.alignment);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getContentSize(), c.size);
        const auto& placed = label->getPlacedGlyphs();
        // Must hold before the loop, which indexes both lists with the same i.
        ASSERT_EQ(placed.size(), c.glyphs.size());
        for (size_t i = 0; i < placed.size(); ++i) {
            EXPECT_EQ(placed[i].codePoint, c.glyphs[i].codePoint) << "glyph " << i;
            EXPECT_EQ(placed[i].quad, c.glyphs[i].quad) << "glyph " << i;
            EXPECT_EQ(placed[i].glyph, label->getFont()->getGlyph(placed[i].codePoint));
        }
    }
}

TEST_F(LabelTest, ChangingTextOrAlignmentLaysOutAgain) {
    Label* label = Label::createWithBMFont("fixture.fnt", "A");
    ASSERT_NE(label, nullptr);
    label->setString("AB\nA");
    EXPECT_EQ(label->getString(), "AB\nA");
    EXPECT_EQ(label->getContentSize(), Size(18, 32));
    label->setAlignment(TextHAlignment::Right);
    ASSERT_EQ(label->getPlacedGlyphs().size(), 3u);
    // The A on the second line: 18 - 11 + 1 = 8.
    EXPECT_EQ(label->getPlacedGlyphs()[2].quad.origin.x, 8);
    label->setString("B");
    EXPECT_EQ(label->getContentSize(), Size(9, 16));
}

TEST_F(LabelTest, DrawsOneQuadPerGlyphFromThePage) {
    Label* label = Label::createWithBMFont("fixture.fnt", "A B");
    ASSERT_NE(label, nullptr);
    label->setColor({0, 0, 0});
    QuadRecorder recorder;
    label->draw(recorder, {1, 0, 0, 1, 100, 10}, 0.5f);  // moved by (100, 10)
    ASSERT_EQ(recorder.quads.size(), 2u);
    engine::Texture* page = label->getFont()->getPageTexture(0);
    ASSERT_NE(page, nullptr);
    const engine::Quad& b = recorder.quads[1].quad;
    EXPECT_EQ(recorder.quads[1].texture, page);
    // B sits at (16,2) 8x12 and samples (10,0)-(18,12) of the 64x32 page.
    const float want[4][4] = {{116, 12, 10, 12}, {124, 12, 18, 12}, {116, 24, 10, 0}, {124, 24, 18, 0}};
    // Corners run bottom-left, bottom-right, top-left, top-right. The bottom edge has the larger v
    // because v grows down the image. Alpha is 255 * 0.5 = 127.5, rounded to 128.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(b.corners[i].x, want[i][0]);
        EXPECT_FLOAT_EQ(b.corners[i].y, want[i][1]);
        EXPECT_FLOAT_EQ(b.corners[i].u * 64, want[i][2]);
        EXPECT_FLOAT_EQ(b.corners[i].v * 32, want[i][3]);
        EXPECT_EQ(b.corners[i].r, 0);
        EXPECT_EQ(b.corners[i].a, 128);
    }
}

// A file that cannot be found and one that is found but cannot be parsed both give null, not an
// empty label.
TEST_F(LabelTest, FontThatDoesNotLoadGivesNoLabel) {
    EXPECT_EQ(Label::createWithBMFont("missing.fnt", "A"), nullptr);
    dir.write("broken.fnt", "not a font");
    EXPECT_EQ(Label::createWithBMFont("broken.fnt", "A"), nullptr);
}

}  // namespace
