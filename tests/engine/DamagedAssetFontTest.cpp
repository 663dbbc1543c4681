// Damaged fonts: cut files, ids and counts out of range, pages that cannot serve, and text the
// font lacks. A font may fail to load, with the file and the problem named, but never crashes,
// and a font that loads lays out any text.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "AssetFixtures.h"
#include "QuadRecorder.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/FileUtils.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/BitmapFont.h"
#include "engine/scene/Label.h"
#include "engine/scene/TextureCache.h"

using engine::BitmapFont;
using engine::Label;
using namespace assetfixtures;

namespace {

// 'A' 10x12 and 'B' 8x12 on a 64x32 page, kerned A→B by -2; a blank space.
const std::string kFont =
    "info face=\"Damaged\" size=16\n"
    "common lineHeight=16 base=12 scaleW=64 scaleH=32 pages=1\n"
    "page id=0 file=\"damaged.png\"\n"
    "chars count=3\n"
    "char id=65 x=0 y=0 width=10 height=12 xoffset=1 yoffset=2 xadvance=11 page=0\n"
    "char id=66 x=10 y=0 width=8 height=12 xoffset=0 yoffset=2 xadvance=9 page=0\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0\n"
    "kernings count=1\n"
    "kerning first=65 second=66 amount=-2\n";

// Each test gets its own temporary folder as the only search path, holding a sound page image.
// Fonts and textures are cached process-wide, so they are purged on both sides of a test.
class DamagedAssetFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first because clear() also empties the search paths set on the next line.
        clear();
        engine::FileUtils::getInstance()->setSearchPaths({dir.path()});
        // Name and size match the page that kFont declares, so a font built on kFont does not fail
        // for want of its picture.
        dir.write("damaged.png", png(64, 32));
    }
    void TearDown() override { clear(); }
    void clear() {
        BitmapFont::purgeCache();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::FileUtils::getInstance()->setSearchPaths({});
        engine::AutoreleasePool::getInstance()->drain();
    }
    TempDir dir;
};

TEST_F(DamagedAssetFontTest, EveryCutOfAFontFailsWithItsNameOrLaysTextOut) {
    int loaded = 0;
    // The bound is inclusive: length 0 is an empty file and the last round is the whole, undamaged
    // font.
    for (size_t length = 0; length <= kFont.size(); ++length) {
        SCOPED_TRACE("cut at " + std::to_string(length));
        // Every round reuses the name cut.fnt, so without the purge a font cached from a shorter
        // cut could answer for the longer one.
        BitmapFont::purgeCache();
        const std::string path = dir.write("cut.fnt", kFont.substr(0, length));
        std::string error;
        BitmapFont* font = BitmapFont::getOrLoad("cut.fnt", &error);
        if (!font) {
            // rfind with position 0 matches only at the start, so this checks that the message
            // begins with the full path of the font, not just the name it was asked for.
            ASSERT_EQ(error.rfind(path + ": ", 0), 0u) << error;
            continue;
        }
        ++loaded;
        Label* label = Label::createWithBMFont("cut.fnt", "AB A\nBA");
        ASSERT_NE(label, nullptr);
        // Compared by pointer: the label has to use the very glyphs of the cached font. A cut may
        // have lost some letters, so the number placed is not fixed here, only that each one
        // placed belongs to the font.
        for (const auto& placed : label->getPlacedGlyphs()) ASSERT_EQ(placed.glyph, font->getGlyph(placed.codePoint));
        QuadRecorder recorder;
        label->draw(recorder, engine::AffineTransform(), 1.0f);
        // Every placed glyph gives exactly one quad, whatever the cut left in the font.
        ASSERT_EQ(recorder.quads.size(), label->getPlacedGlyphs().size());
    }
    // Keeps the test from passing with every cut refused, in which case the layout checks would
    // never run.
    EXPECT_GT(loaded, 0);
}

// Each case appends its lines to the intact kFont, so the font must still load, and any difference
// in 'A', the kerning or the line height comes from the appended line.
TEST_F(DamagedAssetFontTest, IdsAndCountsOutOfRangeChangeNothingElse) {
    const struct {
        const char* name;
        std::string lines;
        uint32_t added;  // a code point the line adds, or 0
    } cases[] = {
        {"negative count", "chars count=-5\nkernings count=-1\n", 0},
        {"counts beyond 64 bits", "chars count=99999999999999999999999\nkernings count=1e99\n", 0},
        {"negative page count", "common lineHeight=16 base=12 pages=-3\n", 0},
        {"negative id", "char id=-65 x=20 y=0 width=4 height=4 xadvance=5\n", 0},
        {"id that wraps to A in 32 bits", "char id=4294967361 x=20 y=0 width=4 height=4 xadvance=50\n", 0},
        {"id that wraps to A in 64 bits", "char id=18446744073709551681 x=20 y=0 width=4 height=4 xadvance=50\n", 0},
        {"id above 65535 is a real character", "char id=128060 x=20 y=0 width=4 height=4 xadvance=5\n", 128060},
        {"id above Unicode", "char id=1114112 x=20 y=0 width=4 height=4 xadvance=5\n", 0},
        {"kerning that wraps to A-B", "kerning first=4294967361 second=66 amount=100\n", 0},
        {"kerning of characters the font lacks", "kerning first=90 second=91 amount=100\n", 0},
        {"kerning with huge amount", "kerning first=65 second=66 amount=1e300\n", 0},
        {"negative page", "char id=67 x=20 y=0 width=4 height=4 page=-1\n", 0},
        {"page beyond any", "char id=67 x=20 y=0 width=4 height=4 page=4294967296\n", 0},
        {"glyph beyond its page", "char id=67 x=60 y=0 width=8 height=4\n", 0},
        {"huge glyph", "char id=67 x=0 y=0 width=999999 height=4\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same file name is rewritten for every case, so the cached font has to go first.
        BitmapFont::purgeCache();
        dir.write("range.fnt", kFont + c.lines);
        std::string error;
        BitmapFont* font = BitmapFont::getOrLoad("range.fnt", &error);
        ASSERT_NE(font, nullptr) << error;
        EXPECT_EQ(font->getGlyphCount(), c.added ? 4u : 3u);
        // When nothing should be added, the highest Unicode code point stands in as one the font
        // must not have.
        EXPECT_EQ(font->getGlyph(c.added ? c.added : 0x10FFFF) != nullptr, c.added != 0);
        ASSERT_NE(font->getGlyph('A'), nullptr);
        // The wrapping ids are 2^32 + 65 and 2^64 + 65. Cut down to 32 bits both become 65, and
        // their xadvance of 50 would replace the 11 of 'A'.
        EXPECT_EQ(font->getGlyph('A')->xAdvance, 11) << "the line changed 'A'";
        // Likewise 2^32 + 65 as the first kerning id would turn -2 into 100 if it were truncated.
        EXPECT_EQ(font->getKerning('A', 'B'), -2) << "the line changed the A-B kerning";
        EXPECT_EQ(font->getLineHeight(), 16);

        // The last four bytes are the UTF-8 form of code point 128060, which only one case adds to
        // the font.
        Label* label = Label::createWithBMFont("range.fnt", "AB\xF0\x9F\x90\xBC");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getPlacedGlyphs().size(), c.added ? 3u : 2u);
        // A advances 11, kerning takes 2 and B advances 9, giving 18; the added character brings 5
        // more, giving 23. Where the font lacks it, it takes no room.
        EXPECT_EQ(label->getContentSize().width, c.added ? 23 : 18);
    }
}

TEST_F(DamagedAssetFontTest, PagesThatCannotServeFailWithTheFontsName) {
    // Only a header claiming 70000 by 16 is written; the expected message quotes that size.
    dir.write("fonts/huge.png", pngHeaderOnly(70000, 16));
    dir.write("fonts/empty.png", "");
    dir.write("fonts/text.png", "this is no image");
    // A valid image one level above the font's folder, so the cases that reach for it by path are
    // refused for the path and not for a bad picture.
    dir.write("outside.png", png(64, 32));
    std::filesystem::create_directories(dir.file("fonts/folder.png"));
    // Puts a glyph on page 0 in every case, which is what makes a font declaring only page 1 fail.
    const std::string glyph = "char id=65 x=0 y=0 width=4 height=4 xadvance=5 page=0\n";
    const struct { const char* name; std::string pages; const char* problem; } cases[] = {
        {"page of enormous size", "page id=0 file=huge.png\n", "70000x16"},
        {"empty page", "page id=0 file=empty.png\n", "empty.png"},
        {"text as page", "page id=0 file=text.png\n", "not a PNG"},
        {"folder as page", "page id=0 file=folder.png\n", "folder.png"},
        {"missing page", "page id=0 file=\"gone away.png\"\n", "gone away.png"},
        {"page in the parent folder", "page id=0 file=../outside.png\n", "refused"},
        {"page climbing out through a subfolder", "page id=0 file=\"sub/../../outside.png\"\n", "refused"},
        {"absolute page", "page id=0 file=\"" + dir.file("outside.png") + "\"\n", "refused"},
        {"page with a backslash", "page id=0 file=..\\outside.png\n", "refused"},
        {"page 0 never declared", "page id=1 file=outside.png\n", "page 0 is not declared"},
        {"no page at all", "", "no page"},
        {"page without a name", "page id=0 file=\"\"\n", "bad page"},
        {"negative page id", "page id=-1 file=huge.png\n", "bad page"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BitmapFont::purgeCache();
        // The font lies in fonts/ while its pages are named without a folder, so they are looked
        // for beside the font file, not in the search folder itself.
        const std::string path = dir.write("fonts/paged.fnt", "common lineHeight=16 base=12\n" + c.pages + glyph);
        std::string error;
        EXPECT_EQ(BitmapFont::getOrLoad("fonts/paged.fnt", &error), nullptr);
        EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
        // The prefix names the font and the rest must name the problem, so both can be found from
        // one message.
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        EXPECT_EQ(Label::createWithBMFont("fonts/paged.fnt", "A"), nullptr);
    }
}

TEST_F(DamagedAssetFontTest, FileTooLargeForAFontIsRefused) {
    // A valid font padded with blank lines past any real font's size.
    const std::string path = dir.write("padded.fnt", kFont + std::string(9u << 20, '\n'));
    std::string error;
    EXPECT_EQ(BitmapFont::getOrLoad("padded.fnt", &error), nullptr);
    EXPECT_EQ(error.rfind(path + ": too large", 0), 0u) << error;
}

TEST_F(DamagedAssetFontTest, TextTheFontLacksTakesNoRoomAndDrawsNothing) {
    dir.write("damaged.fnt", kFont);
    // The 18 for "AxyzB" is 11 - 2 + 9; it would be 20 if the missing letters broke the kerning
    // pair. The control characters need an explicit length of 4, because as a plain C string the
    // leading zero byte would end the text at once.
    const struct { const char* name; std::string text; size_t glyphs; float width; } cases[] = {
        {"only missing letters", "xyz", 0, 0},
        {"missing letters between", "AxyzB", 2, 18},  // still kerned: nothing came between
        {"characters beyond the font's range", "\xF0\x9F\x90\xBC\xE6\x97\xA5", 0, 0},
        {"control characters", std::string("\0\x01\t\r", 4), 0, 0},
        {"broken UTF-8 only", "\xFF\xFE\xC3", 0, 0},
        {"lines of nothing", "x\ny\n", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Label* label = Label::createWithBMFont("damaged.fnt", c.text);
        // Text without a single usable glyph still gives a label, unlike a font that cannot be
        // loaded.
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getPlacedGlyphs().size(), c.glyphs);
        EXPECT_EQ(label->getContentSize().width, c.width);
        // Only finiteness is required, since the cases differ in their line breaks.
        EXPECT_TRUE(std::isfinite(label->getContentSize().height));
        QuadRecorder recorder;
        label->draw(recorder, engine::AffineTransform(), 1.0f);
        EXPECT_EQ(recorder.quads.size(), c.glyphs);
    }
}

}  // namespace
