/*
 * Checks the reading of text font descriptions, from strings through parse and from files through
 * getOrLoad, which also loads the page images. Damage is handled at two levels: a bad char or
 * kerning line is dropped and the font stays usable, while a missing line height, a bad page line
 * or an image that does not load refuses the whole font with an error text. Fonts, textures and
 * search paths are kept in shared places, so the fixture empties them before and after each test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "AssetFixtures.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/FileUtils.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/BitmapFont.h"
#include "engine/scene/TextureCache.h"

using engine::BitmapFont;
using engine::Rect;
using engine::RefPtr;
using namespace assetfixtures;

namespace {

// Binary mode keeps line endings as they are in the file, which matters to a parser that has to
// cope with CR. A file that cannot be opened gives an empty string, which parse then refuses.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class BitmapFontTest : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    // Without this, a font cached by one test would be handed to the next without its file being
    // read. Draining the pool lets go of autoreleased objects still waiting there.
    void clear() {
        BitmapFont::purgeCache();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::FileUtils::getInstance()->setSearchPaths({});
        engine::AutoreleasePool::getInstance()->drain();
    }
};

// Valid opening lines for the fonts built below. Page 0 has to be declared here, because a char
// line that names an undeclared page is dropped.
const std::string kHeader =
    "info face=\"Tiny Font\" size=12\ncommon lineHeight=16 base=12 scaleW=64 scaleH=64 pages=1\n"
    "page id=0 file=\"tiny.png\"\n";

TEST_F(BitmapFontTest, QuotedSpacePaddedSampleParses) {
    // Has to stand in the test body itself and before the files are read: GTEST_SKIP works by
    // returning from the function it is written in.
    SKIP_WITHOUT_TESTDATA("fonts");
    std::string error;
    RefPtr<BitmapFont> font =
        BitmapFont::parse(readText(testdataDir() + "/fonts/libgdx-arial-15-quoted.fnt"), &error);
    ASSERT_TRUE(font) << error;
    EXPECT_EQ(font->getFace(), "Arial");
    EXPECT_EQ(font->getLineHeight(), 18);
    EXPECT_EQ(font->getBase(), 14);
    EXPECT_EQ(font->getPageFiles(), std::vector<std::string>{"arial-15.png"});
    EXPECT_EQ(font->getGlyphCount(), 167u);
    EXPECT_EQ(font->getKerningCount(), 57u);
    ASSERT_NE(font->getGlyph(32), nullptr);
    ASSERT_NE(font->getGlyph(160), nullptr);
    // Code 106 is the letter j, whose tail reaches left of the pen position, so the minus sign of
    // its offset has to survive parsing.
    const BitmapFont::Glyph* j = font->getGlyph(106);
    ASSERT_NE(j, nullptr);
    EXPECT_LT(j->xOffset, 0);
    EXPECT_EQ(font->getGlyph(33)->rect, Rect(203, 55, 3, 12));
    EXPECT_EQ(font->getGlyph(33)->yOffset, 3);
    EXPECT_EQ(font->getGlyph(33)->xAdvance, 4);
    // A code the font does not hold gives null, not a replacement glyph.
    EXPECT_EQ(font->getGlyph(0x4E00), nullptr);
}

TEST_F(BitmapFontTest, TabSeparatedSampleWithFractionalAdvancesParses) {
    SKIP_WITHOUT_TESTDATA("fonts");
    std::string error;
    RefPtr<BitmapFont> font = BitmapFont::parse(readText(testdataDir() + "/fonts/Glyphite.fnt"), &error);
    ASSERT_TRUE(font) << error;
    EXPECT_EQ(font->getFace(), "Rammetto One");
    EXPECT_EQ(font->getGlyphCount(), 30u);
    EXPECT_EQ(font->getKerningCount(), 0u);
    EXPECT_EQ(font->getPageFiles(), std::vector<std::string>{"Untitled Scene.png"});
    ASSERT_NE(font->getGlyph('.'), nullptr);
    // The advance is 3267/256, which a float holds exactly. A reader that cut it to whole pixels
    // would give 12 and fail here.
    EXPECT_FLOAT_EQ(font->getGlyph('.')->xAdvance, 12.76171875f);
    EXPECT_EQ(font->getGlyph('D')->yOffset, -1);
    // A blank has nothing to draw, so a width of 0 is valid, unlike the negative widths refused
    // further down.
    EXPECT_EQ(font->getGlyph(' ')->rect.size.width, 0);
}

TEST_F(BitmapFontTest, SampleFontsWithoutPagesDoNotLoad) {
    SKIP_WITHOUT_TESTDATA("fonts");
    for (const char* name : {"libgdx-arial-15-quoted.fnt", "Glyphite.fnt"}) {
        SCOPED_TRACE(name);
        std::string path = testdataDir() + "/fonts/" + name;
        std::string error;
        // The text itself parses, as the two tests above show. It is the page image that cannot be
        // loaded, so the error has to name both the font file and the page.
        EXPECT_EQ(BitmapFont::getOrLoad(path, &error), nullptr);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find("page 0"), std::string::npos) << error;
    }
}

TEST_F(BitmapFontTest, DamagedLinesAreSkippedOneByOne) {
    // Goes in front of the line under test in each row, so that finding glyph 65 shows the damage
    // did not spread to its neighbour.
    const std::string good = "char id=65 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5 page=0\n";
    // `id` is the code looked up afterwards. Where the text holds no readable id it is 0, which
    // also shows that the failed number was not stored as code 0. The limit is tested on both
    // sides: 1114111 is 0x10FFFF, the last Unicode code point, and 1114112 is one past it.
    const struct { const char* name; std::string line; bool kept; uint32_t id; } cases[] = {
        {"well formed", "char id=66 x=0 y=0 width=4 height=4 xadvance=5", true, 66},
        {"tabs, CR and trailing blanks", "char\tid=66\t\tx=0  y=0 width=4\theight=4\txadvance=5 \r", true, 66},
        {"extra keys and letter", "char id=66 x=0 y=0 width=4 height=4 xadvance=5 chnl=15 letter=\"b c\"", true, 66},
        {"highest code point", "char id=1114111 x=0 y=0 width=4 height=4", true, 0x10FFFF},
        {"negative id", "char id=-66 x=0 y=0 width=4 height=4", false, 0},
        {"id above Unicode", "char id=1114112 x=0 y=0 width=4 height=4", false, 0x110000},
        {"id beyond 64 bits", "char id=99999999999999999999999 x=0 y=0 width=4 height=4", false, 0},
        {"id not a number", "char id=B x=0 y=0 width=4 height=4", false, 0},
        {"nan width", "char id=66 x=0 y=0 width=nan height=4", false, 66},
        {"huge height", "char id=66 x=0 y=0 width=4 height=1e300", false, 66},
        {"negative width", "char id=66 x=0 y=0 width=-4 height=4", false, 66},
        {"bad advance", "char id=66 x=0 y=0 width=4 height=4 xadvance=5px", false, 66},
        {"no x", "char id=66 y=0 width=4 height=4", false, 66},
        {"undeclared page", "char id=66 x=0 y=0 width=4 height=4 page=3", false, 66},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // The count line promises 999999999 glyphs where at most two follow, so the result has to
        // come from the lines actually read.
        RefPtr<BitmapFont> font =
            BitmapFont::parse(kHeader + "chars count=999999999\n" + good + c.line + "\n", &error);
        ASSERT_TRUE(font) << error;
        EXPECT_NE(font->getGlyph(65), nullptr);
        EXPECT_EQ(font->getGlyph(c.id) != nullptr, c.kept);
        // The total also catches a damaged line that was stored under some code other than the one
        // looked up.
        EXPECT_EQ(font->getGlyphCount(), c.kept ? 2u : 1u);
    }
}

TEST_F(BitmapFontTest, FieldValuesAreReadExactly) {
    std::string error;
    RefPtr<BitmapFont> font = BitmapFont::parse(
        kHeader + "\n\nchars count=1\n"
                  "char id=66 x=3 y=7 width=5 height=9 xoffset=-2 yoffset=-1.5 xadvance=6.25 page=0\n"
                  "kernings count=3\n"
                  "kerning first=66 second=66 amount=-1.5\n"
                  "kerning first=66 second=9999 amount=2\n"  // names a glyph the font lacks
                  "kerning first=-1 second=66 amount=3\n"
                  "kerning first=66 second=67 amount=nan\n",
        &error);
    ASSERT_TRUE(font) << error;
    EXPECT_EQ(font->getFace(), "Tiny Font");
    const BitmapFont::Glyph* b = font->getGlyph(66);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->rect, Rect(3, 7, 5, 9));
    // The fractions in this test are halves and quarters, which a float holds exactly, so plain
    // equality is enough.
    EXPECT_EQ(b->xOffset, -2);
    EXPECT_EQ(b->yOffset, -1.5f);
    EXPECT_EQ(b->xAdvance, 6.25f);
    EXPECT_EQ(font->getKerning(66, 66), -1.5f);
    EXPECT_EQ(font->getKerning(66, 9999), 2);
    // The line with a NaN amount was dropped, and a pair without an entry reads as 0.
    EXPECT_EQ(font->getKerning(66, 67), 0);
    // Four kerning lines follow a count of 3. Those with first=-1 and amount=nan are dropped,
    // which leaves 2. The pair with 9999 counts, since kerning is not checked against the glyphs
    // present.
    EXPECT_EQ(font->getKerningCount(), 2u);
}

// The layouts of the samples in the shared folder (quoted, space-padded, tab-separated, a quoted
// name with a space), written here so that a clone without that folder still reads them.
TEST_F(BitmapFontTest, QuotedBarePaddedAndTabbedValuesReadTheSame) {
    // The rows give glyph 33 the same numbers and differ in quoting and separators, so one set of
    // checks serves them. Only face and page vary: the bare row uses names without a space, as a
    // blank is what ends an unquoted value.
    const struct {
        const char* layout;
        std::string text;
        const char* face;
        const char* page;
    } cases[] = {
        {"quoted, space-padded",
         "info face=\"Tiny Font\" size=-12 charset=\"\" padding=0,1,1,0\n"
         "common lineHeight=16 base=12 scaleW=64 scaleH=64 pages=1\npage id=0 file=\"tiny page.png\"\n"
         "chars count=1\nchar id=33   x=3     y=7     width=5     height=9     xoffset=-2    yoffset=4     "
         "xadvance=6     page=0  chnl=15\n",
         "Tiny Font", "tiny page.png"},
        {"bare",
         "info face=Tiny size=12\ncommon lineHeight=16 base=12 scaleW=64 scaleH=64 pages=1\n"
         "page id=0 file=tiny.png\nchars count=1\n"
         "char id=33 x=3 y=7 width=5 height=9 xoffset=-2 yoffset=4 xadvance=6 page=0 chnl=15\n",
         "Tiny", "tiny.png"},
        {"tab-separated, quoted letter",
         "info face=\"Tiny\" size=12\ncommon lineHeight=16 base=12 scaleW=64 scaleH=64 pages=1\n"
         "page id=0 file=\"tiny.png\"\nchars count=1\n"
         "char\tid=33\t\tx=3\t\ty=7\t\twidth=5\t\theight=9\t\txoffset=-2\t\tyoffset=4\t\txadvance=6"
         "\t\tpage=0\t\tchnl=0\t\tletter=\"!\"\n",
         "Tiny", "tiny.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        std::string error;
        RefPtr<BitmapFont> font = BitmapFont::parse(c.text, &error);
        ASSERT_TRUE(font) << error;
        // Extra keys such as chnl, letter and charset are no problem worth reporting, so the error
        // text stays empty.
        EXPECT_EQ(error, "");
        EXPECT_EQ(font->getFace(), c.face);
        EXPECT_EQ(font->getLineHeight(), 16);
        EXPECT_EQ(font->getBase(), 12);
        EXPECT_EQ(font->getPageFiles(), std::vector<std::string>{c.page});
        ASSERT_EQ(font->getGlyphCount(), 1u);
        const BitmapFont::Glyph* glyph = font->getGlyph(33);
        ASSERT_NE(glyph, nullptr);
        EXPECT_EQ(glyph->rect, Rect(3, 7, 5, 9));
        EXPECT_EQ(glyph->xOffset, -2);
        EXPECT_EQ(glyph->yOffset, 4);
        EXPECT_EQ(glyph->xAdvance, 6);
    }
}

TEST_F(BitmapFontTest, TextWithoutALineHeightIsRefused) {
    // Faults that cost the whole font, unlike a bad char line. The binary row passes its length of
    // 16 because the text holds zero bytes, and a plain C string would end at the first of them.
    const struct { const char* name; std::string text; } cases[] = {
        {"empty", ""},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"no common line", "info face=x\npage id=0 file=a.png\nchar id=65 x=0 y=0 width=1 height=1\n"},
        {"zero line height", "common lineHeight=0 base=0\n"},
        {"bad page id", "common lineHeight=10\npage id=9999 file=a.png\n"},
        {"page without a file", "common lineHeight=10\npage id=0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(BitmapFont::parse(c.text, &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(BitmapFontTest, PagesLoadFromTheFontsFolderOnly) {
    TempDir dir;
    engine::FileUtils::getInstance()->setSearchPaths({dir.path()});
    dir.write("fonts/tiny.png", png(8, 8));
    dir.write("fonts/art/deep.png", png(16, 8));
    dir.write("outside.png", png(8, 8));
    const std::string glyph = "char id=65 x=0 y=0 width=4 height=4 xadvance=5 page=0\n"
                              // reaches outside an 8x8 page: dropped
                              "char id=66 x=6 y=0 width=4 height=4 xadvance=5 page=0\n";
    // A pageWidth of 0 marks a row that must fail, with `problem` as part of the error. The file
    // outside.png does exist, so the last two rows fail because of where the path leads, not
    // because nothing is there.
    const struct { const char* name; std::string page; int pageWidth; const char* problem; } cases[] = {
        {"beside the font", "\"tiny.png\"", 8, ""},
        {"in a subfolder", "art/deep.png", 16, ""},
        {"missing", "\"gone.png\"", 0, "gone.png"},
        {"parent folder", "\"../outside.png\"", 0, "refused"},
        {"absolute", "\"" + dir.file("outside.png") + "\"", 0, "refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row rewrites the same font file, so a cached font would be returned with the page
        // of the row before.
        BitmapFont::purgeCache();
        std::string path = dir.write("fonts/tiny.fnt", "common lineHeight=16 base=12\npage id=0 file=" +
                                                           c.page + "\n" + glyph);
        std::string error;
        BitmapFont* font = BitmapFont::getOrLoad("fonts/tiny.fnt", &error);
        if (c.pageWidth) {
            ASSERT_NE(font, nullptr) << error;
            ASSERT_NE(font->getPageTexture(0), nullptr);
            EXPECT_EQ(font->getPageTexture(0)->getPixelsWide(), c.pageWidth);
            // Only page 0 is declared, and an index past the last page gives null.
            EXPECT_EQ(font->getPageTexture(1), nullptr);
            EXPECT_NE(font->getGlyph(65), nullptr);
            // Glyph 66 covers x from 6 to 10, so it fits the page 16 pixels wide and is dropped on
            // the one 8 wide.
            EXPECT_EQ(font->getGlyph(66) != nullptr, c.pageWidth >= 10);
            // The font was loaded by its short name and is asked for here by its full path. Both
            // have to lead to the same object.
            EXPECT_EQ(BitmapFont::getOrLoad(path), font) << "loaded once per file";
        } else {
            EXPECT_EQ(font, nullptr);
            EXPECT_NE(error.find(path), std::string::npos) << error;
            EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        }
    }
    std::string error;
    EXPECT_EQ(BitmapFont::getOrLoad("fonts/none.fnt", &error), nullptr);
    // Nothing was found to resolve, so the error carries the name as it was asked for.
    EXPECT_NE(error.find("fonts/none.fnt"), std::string::npos) << error;
}

}  // namespace
