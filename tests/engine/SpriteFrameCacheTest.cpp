/*
 * Checks that sprite sheets in property-list form load into frames with the right texture region,
 * rotation and place in the untrimmed canvas. The first tests read sample sheets from the test
 * data and compare them with a table, listed values and a JSON export. The later ones build small
 * sheets as text, either written to a temporary folder or passed in with a ready texture. A
 * frame's region keeps its upright size even when stored turned, and its canvas rectangle has y
 * up, so helpers convert before comparing. The cache is shared, so leftovers must be cleared
 * between tests.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "AssetFixtures.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/FileUtils.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

using engine::Rect;
using engine::Size;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using namespace assetfixtures;

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, so callers notice it through missing content and not through an error.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A canvas-space rectangle (y up) as the y-down rectangle image tools report.
Rect yDown(const Rect& r, const Size& canvas) {
    // The distance from the canvas top to the rectangle's upper edge becomes the new y: at y 1 and
    // height 6 in a canvas 12 high, 12 - 1 - 6 = 5. Applying the function twice gives the original
    // rectangle back.
    return Rect(r.origin.x, canvas.height - r.origin.y - r.size.height, r.size.width,
                r.size.height);
}

// Maps a frame name to the size of its source image, read from a tab-separated table. An
// unreadable table gives an empty map, so a caller that loops over the result has to check its
// size first.
std::map<std::string, Size> expectedSourceSizes() {
    std::map<std::string, Size> sizes;
    std::istringstream in(readText(testdataDir() + "/atlas/expected.tsv"));
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name, w, h;
        // Columns after the third are ignored and a row with fewer than three is skipped, but a
        // width or height that does not start with a number makes std::stof throw.
        if (std::getline(fields, name, '\t') && std::getline(fields, w, '\t') &&
            std::getline(fields, h, '\t'))
            sizes[name] = Size(std::stof(w), std::stof(h));
    }
    return sizes;
}

class SpriteFrameCacheTest : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    // Frames, textures and search paths live in singletons, so a sheet loaded by one test would
    // otherwise be visible in the next. The drain comes last to free objects that the removals
    // leave to the pool.
    void clear() {
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::FileUtils::getInstance()->setSearchPaths({});
        engine::AutoreleasePool::getInstance()->drain();
    }
    SpriteFrameCache& cache = *SpriteFrameCache::getInstance();
};

// Every region lies inside its texture, rotated ones covering height × width.
void expectInsideTexture(const SpriteFrame& frame) {
    const Rect& r = frame.getRect();
    // The region holds the upright size, so a turned frame swaps its sides: 28x6 stored turned at
    // (34,2) covers 6x28 and reaches to (40,30).
    float w = frame.isRotated() ? r.size.height : r.size.width;
    float h = frame.isRotated() ? r.size.width : r.size.height;
    EXPECT_GE(r.origin.x, 0);
    EXPECT_GE(r.origin.y, 0);
    EXPECT_LE(r.origin.x + w, frame.getTexture()->getPixelsWide());
    EXPECT_LE(r.origin.y + h, frame.getTexture()->getPixelsHigh());
}

TEST_F(SpriteFrameCacheTest, PlainPackerSheetHasUntrimmedUnrotatedFrames) {
    SKIP_WITHOUT_TESTDATA("atlas");
    std::string error;
    ASSERT_TRUE(cache.addSpriteFramesWithFile(testdataDir() + "/atlas/packer-plain.plist", &error))
        << error;
    EXPECT_EQ(error, "");
    auto expected = expectedSourceSizes();
    // The loop below runs over this table, so a missing or cut table would otherwise let the test
    // pass with little or nothing checked.
    ASSERT_EQ(expected.size(), 11u);
    EXPECT_EQ(cache.size(), expected.size());
    for (const auto& [name, size] : expected) {
        SCOPED_TRACE(name);
        SpriteFrame* frame = cache.getSpriteFrameByName(name);
        ASSERT_NE(frame, nullptr);
        EXPECT_FALSE(frame->isRotated());
        EXPECT_EQ(frame->getOriginalSize(), size);
        // An untrimmed frame fills its whole canvas from the origin, with no margin on any side.
        EXPECT_EQ(frame->getTrimmedRectInCanvas(), Rect(0, 0, size.width, size.height));
        EXPECT_EQ(frame->getTexture()->getPixelsWide(), 206);
        expectInsideTexture(*frame);
    }
}

TEST_F(SpriteFrameCacheTest, RotatedTrimmedPackerSheetRecoversEveryCanvas) {
    SKIP_WITHOUT_TESTDATA("atlas");
    // The opaque content of each source image (x, y, w, h; y down), as drawn.
    const struct { const char* name; Rect content; bool rotated; } cases[] = {
        {"hero/idle_0.png", {6, 4, 28, 42}, true},
        {"hero/idle_1.png", {3, 1, 30, 44}, false},
        {"props/pole_tall.png", {2, 3, 7, 90}, true},
        {"props/pole_short.png", {1, 5, 8, 57}, true},
        {"items/coin.png", {0, 0, 16, 16}, false},
        {"items/coin_copy.png", {0, 0, 16, 16}, false},
        {"ui/button ok.png", {0, 2, 64, 20}, false},
        {"fx/empty.png", {0, 0, 8, 8}, false},  // fully transparent: left untrimmed
        {"fx/leaf.png", {3, 0, 27, 17}, false},
        {"ui/banner.png", {8, 2, 90, 10}, false},
        {"fx/dot.png", {4, 4, 1, 1}, false},
    };
    std::string error;
    ASSERT_TRUE(cache.addSpriteFramesWithFile(
        testdataDir() + "/atlas/packer-rotated-trimmed.plist", &error))
        << error;
    EXPECT_EQ(error, "");
    auto sizes = expectedSourceSizes();
    // Two names that share one picture still count as two frames.
    EXPECT_EQ(cache.size(), std::size(cases));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteFrame* frame = cache.getSpriteFrameByName(c.name);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->isRotated(), c.rotated);
        // operator[] adds a default Size for a name that is not in the table, so a gap shows up as
        // a mismatch here.
        EXPECT_EQ(frame->getOriginalSize(), sizes[c.name]);
        // For hero/idle_0.png this is 28x42, although the turned picture covers 42x28 in the
        // texture.
        EXPECT_EQ(frame->getRect().size, c.content.size);
        // The content is listed with y down, as image tools show it, so the frame's y-up rectangle
        // is flipped within its canvas first.
        EXPECT_EQ(yDown(frame->getTrimmedRectInCanvas(), frame->getOriginalSize()), c.content);
        expectInsideTexture(*frame);
    }
    // The two coins are the same picture, and the sheet stores it once for both names.
    EXPECT_EQ(cache.getSpriteFrameByName("items/coin.png")->getRect(),
              cache.getSpriteFrameByName("items/coin_copy.png")->getRect());
}

TEST_F(SpriteFrameCacheTest, Format3TrimMatchesTheJsonExportOfTheSameSheet) {
    SKIP_WITHOUT_TESTDATA("atlas/texture-unpacker");
    std::string dir = testdataDir() + "/atlas/texture-unpacker";
    // The sheet is then named without its folder, so the lookup has to go through the search path.
    engine::FileUtils::getInstance()->setSearchPaths({dir});
    std::string error;
    ASSERT_TRUE(cache.addSpriteFramesWithFile("Sprite.plist", &error)) << error;
    EXPECT_EQ(error, "");

    std::string json = readText(dir + "/Sprite.json");
    // One match covers one frame entry of the export. Group 1 is the name, 2 to 5 the region, 6
    // the rotated flag, 7 to 10 the trimmed rectangle in the canvas and 11 to 12 the canvas size;
    // the trimmed flag is matched but not captured. The fields must come in this order.
    std::regex entry(
        R"re("filename": "([^"]+)",\s*"frame": \{"x":(\d+),"y":(\d+),"w":(\d+),"h":(\d+)\},\s*)re"
        R"re("rotated": (true|false),\s*"trimmed": (?:true|false),\s*)re"
        R"re("spriteSourceSize": \{"x":(\d+),"y":(\d+),"w":(\d+),"h":(\d+)\},\s*)re"
        R"re("sourceSize": \{"w":(\d+),"h":(\d+)\})re");
    int checked = 0;
    for (std::sregex_iterator it(json.begin(), json.end(), entry), end; it != end; ++it) {
        const std::smatch& m = *it;
        auto n = [&](int i) { return std::stof(m[i].str()); };
        SCOPED_TRACE(m[1].str());
        SpriteFrame* frame = cache.getSpriteFrameByName(m[1].str());
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->isRotated(), m[6].str() == "true");
        // The export, too, gives width and height of a rotated frame upright, so the numbers
        // compare without a swap.
        EXPECT_EQ(frame->getRect(), Rect(n(2), n(3), n(4), n(5)));
        EXPECT_EQ(frame->getOriginalSize(), Size(n(11), n(12)));
        EXPECT_EQ(yDown(frame->getTrimmedRectInCanvas(), frame->getOriginalSize()),
                  Rect(n(7), n(8), n(9), n(10)));
        expectInsideTexture(*frame);
        ++checked;
    }
    // An expression that no longer matches the export would make the loop run zero times; this
    // count turns that into a failure.
    EXPECT_EQ(checked, 4);
    EXPECT_EQ(cache.size(), 4u);
}

// ---- small atlases of our own ----

std::string plist(const std::string& frames, const std::string& metadata) {
    // frames holds key and dict pairs for the inner dictionary. metadata goes beside that
    // dictionary, so it has to bring its own key, or be empty for a sheet without metadata.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict><key>frames</key><dict>" +
           frames + "</dict>" + metadata + "</dict></plist>\n";
}

// Both name elements are written even when they are empty, so a sheet made without names tests the
// fallback for empty strings and not for absent keys.
std::string metadata(int format, const std::string& texture = "",
                     const std::string& realTexture = "") {
    return "<key>metadata</key><dict><key>format</key><integer>" + std::to_string(format) +
           "</integer><key>realTextureFileName</key><string>" + realTexture +
           "</string><key>textureFileName</key><string>" + texture + "</string></dict>";
}

// The defaults describe an upright, untrimmed 2x2 frame. sourceColorRect stays {{0,0},{2,2}}
// whatever the other arguments are, so the expected trim has to follow from offset, region size
// and source size.
std::string format2Frame(const std::string& name, const std::string& rect,
                         const std::string& offset = "{0,0}", bool rotated = false,
                         const std::string& sourceSize = "{2,2}") {
    return "<key>" + name + "</key><dict><key>frame</key><string>" + rect +
           "</string><key>offset</key><string>" + offset + "</string><key>rotated</key>" +
           (rotated ? "<true/>" : "<false/>") + "<key>sourceColorRect</key><string>{{0,0},{2,2}}</string>"
           "<key>sourceSize</key><string>" + sourceSize + "</string></dict>";
}

TEST_F(SpriteFrameCacheTest, DamagedFramesAreSkippedAndNamed) {
    TempDir dir;
    engine::FileUtils::getInstance()->setSearchPaths({dir.path()});
    // The sheet is 6 wide and 2 high; the cases about regions outside the texture depend on these
    // numbers.
    dir.write("sheet.png", png(6, 2));
    // problem is a word that the message must contain: the field that could not be read, or the
    // kind of fault. The two "too tall" cases mirror each other: 2x4 upright needs a height of 4,
    // and so does 4x2 once it is turned, while the texture has 2.
    const struct { const char* name; std::string frame; const char* problem; } cases[] = {
        {"short rect", format2Frame("bad.png", "{{1,2},{3}"), "frame"},
        {"short rect closed", format2Frame("bad.png", "{{1,2},{3}}"), "frame"},
        {"nan", format2Frame("bad.png", "{{nan,0},{1,1}}"), "frame"},
        {"inf", format2Frame("bad.png", "{{0,0},{inf,1}}"), "frame"},
        {"huge", format2Frame("bad.png", "{{1e30,0},{1,1}}"), "frame"},
        {"huge digits", format2Frame("bad.png", "{{0,0},{1,99999999999999999999999999}}"), "frame"},
        {"negative size", format2Frame("bad.png", "{{0,0},{-1,1}}"), "frame"},
        {"trailing text", format2Frame("bad.png", "{{0,0},{1,1}}x"), "frame"},
        {"hex", format2Frame("bad.png", "{{0x1,0},{1,1}}"), "frame"},
        {"empty rect", format2Frame("bad.png", ""), "frame"},
        {"nan offset", format2Frame("bad.png", "{{0,0},{1,1}}", "{1,nan}"), "offset"},
        {"bad source size", format2Frame("bad.png", "{{0,0},{1,1}}", "{0,0}", false, "{2,-2}"), "sourceSize"},
        {"outside", format2Frame("bad.png", "{{0,0},{7,1}}"), "outside"},
        {"negative origin", format2Frame("bad.png", "{{-1,0},{1,1}}"), "outside"},
        // A rotated region covers height × width of the 6x2 texture.
        {"upright too tall", format2Frame("bad.png", "{{0,0},{2,4}}"), "outside"},
        {"rotated too tall", format2Frame("bad.png", "{{0,0},{4,2}}", "{0,0}", true), "outside"},
        {"not a dict", "<key>bad.png</key><string>{{0,0},{1,1}}</string>", "dictionary"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, good.png and turned.png from the case before would satisfy the checks even
        // if this sheet loaded nothing.
        cache.removeSpriteFrames();
        // The damaged frame stands between two good ones in the text. turned.png is 2x4 upright
        // and covers 4x2 from x 2, so it ends exactly at the right edge, 2 + 4 = 6, and a bounds
        // check that forgot the rotation would reject it.
        std::string text = plist(format2Frame("good.png", "{{0,0},{2,2}}") + c.frame +
                                     format2Frame("turned.png", "{{2,0},{2,4}}", "{0,0}", true, "{2,4}"),
                                 metadata(2, "sheet.png"));
        std::string path = dir.write("sheet.plist", text);
        std::string error;
        // A bad frame does not fail the sheet: the call still returns true, and the message is how
        // the caller learns of the loss.
        EXPECT_TRUE(cache.addSpriteFramesWithFile("sheet.plist", &error));
        EXPECT_EQ(cache.getSpriteFrameByName("bad.png"), nullptr);
        EXPECT_NE(cache.getSpriteFrameByName("good.png"), nullptr) << "the rest still loads";
        EXPECT_NE(cache.getSpriteFrameByName("turned.png"), nullptr) << "the rest still loads";
        // The message has to lead to the spot, so it names the file, the frame and the problem.
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find("bad.png"), std::string::npos) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }
}

TEST_F(SpriteFrameCacheTest, FilesThatAreNoAtlasFailWithTheirName) {
    TempDir dir;
    engine::FileUtils::getInstance()->setSearchPaths({dir.path()});
    dir.write("sheet.png", png(4, 4));
    // Where a case needs the format to be the one fault, the rest is in order: "unknown format"
    // names a texture that exists. The "cut off" text ends after 120 characters, inside the
    // DOCTYPE line and before the plist element opens. The binary case is an eight-character
    // header followed by three more bytes.
    const struct { const char* name; std::string text; const char* problem; } cases[] = {
        {"empty", "", "empty"},
        {"blank", " \n\t\n", "empty"},
        {"binary plist", std::string("bplist00\xd1\x01\x02", 11), "binary"},
        {"png under a plist name", png(2, 2), "PNG"},
        {"not xml", "{{0,0},{1,1}}", "XML"},
        {"cut off", plist(format2Frame("a.png", "{{0,0},{1,1}}"), metadata(2)).substr(0, 120), "XML"},
        {"other xml", "<?xml version=\"1.0\"?><svg/>", "property list"},
        {"no frames", "<plist><dict><key>metadata</key><dict/></dict></plist>", "frames"},
        {"unknown format", plist("", metadata(7, "sheet.png")), "format 7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.write("sheet.plist", c.text);
        std::string error;
        EXPECT_FALSE(cache.addSpriteFramesWithFile("sheet.plist", &error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        // A refused file leaves no frames behind, so the cache stays empty from one case to the
        // next without being cleared.
        EXPECT_EQ(cache.size(), 0u);
    }
    std::string error;
    // No file was found, so the message can be held only to the name that was asked for.
    EXPECT_FALSE(cache.addSpriteFramesWithFile("absent.plist", &error));
    EXPECT_NE(error.find("absent.plist"), std::string::npos) << error;
}

TEST_F(SpriteFrameCacheTest, TextureIsFoundBesideThePlistAndMayNotLeaveItsFolder) {
    TempDir dir;
    engine::FileUtils::getInstance()->setSearchPaths({dir.path()});
    dir.write("sheets/own.png", png(4, 4));
    dir.write("sheets/art/named.png", png(8, 4));
    dir.write("sheets/real.png", png(6, 4));
    // This image does exist, so the cases that point to it must fail because of where it lies and
    // not because it is missing.
    dir.write("outside.png", png(4, 4));
    const std::string frame = format2Frame("a.png", "{{0,0},{2,2}}");
    // Format 0 spells the region out as four numbers where the later formats use one string.
    const std::string format0Frame =
        "<key>a.png</key><dict><key>x</key><real>0</real><key>y</key><real>0</real>"
        "<key>width</key><real>2</real><key>height</key><real>2</real></dict>";
    // The width tells which image was picked: 4 is own.png, 8 art/named.png and 6 real.png. A
    // width of 0 marks a case that must fail, with problem as the word expected in the message. A
    // file that is merely missing is reported by its name and not as refused.
    const struct { const char* name; std::string meta; int textureWidth; const char* problem; } cases[] = {
        {"named in a subfolder", metadata(2, "art/named.png"), 8, ""},
        {"real name when the name is empty", metadata(2, "", "real.png"), 6, ""},
        {"no metadata: the plist's own name", "", 4, ""},
        {"no names: the plist's own name", metadata(2), 4, ""},
        {"parent folder", metadata(2, "../outside.png"), 0, "refused"},
        {"parent inside the name", metadata(2, "art/../../outside.png"), 0, "refused"},
        {"absolute", metadata(2, dir.file("outside.png")), 0, "refused"},
        {"backslash", metadata(2, "..\\outside.png"), 0, "refused"},
        {"missing", metadata(2, "gone.png"), 0, "gone.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cache.removeSpriteFrames();
        // Without metadata the atlas is of format 0.
        std::string path = dir.write("sheets/own.plist", plist(c.meta.empty() ? format0Frame : frame, c.meta));
        std::string error;
        bool loaded = cache.addSpriteFramesWithFile("sheets/own.plist", &error);
        // Success is expected exactly where the case lists a width.
        EXPECT_EQ(loaded, c.textureWidth != 0) << error;
        if (loaded) {
            ASSERT_NE(cache.getSpriteFrameByName("a.png"), nullptr);
            EXPECT_EQ(cache.getSpriteFrameByName("a.png")->getTexture()->getPixelsWide(), c.textureWidth);
        } else {
            EXPECT_EQ(cache.size(), 0u);
            EXPECT_NE(error.find(path), std::string::npos) << error;
            EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        }
    }
}

TEST_F(SpriteFrameCacheTest, OlderAndNewerFormatsGiveTheSameFrame) {
    engine::RefPtr<engine::Texture> texture = engine::Texture::createRenderTarget(64, 64);
    // One trimmed frame: a 10x6 region at (4,8), centre offset (1,-2) in a 16x12 canvas.
    const struct { const char* name; std::string text; bool rotated; } cases[] = {
        {"format 0",
         plist("<key>f</key><dict><key>x</key><integer>4</integer><key>y</key><integer>8</integer>"
               "<key>width</key><real>10</real><key>height</key><real>6</real>"
               "<key>offsetX</key><real>1</real><key>offsetY</key><real>-2</real>"
               "<key>originalWidth</key><integer>16</integer><key>originalHeight</key><integer>-12</integer></dict>",
               metadata(0)),
         false},
        {"format 1",
         plist("<key>f</key><dict><key>frame</key><string>{{4,8},{10,6}}</string><key>offset</key>"
               "<string>{1,-2}</string><key>sourceSize</key><string>{16,12}</string></dict>",
               metadata(1)),
         false},
        {"format 2 rotated, spaces in the strings",
         plist(format2Frame("f", "{ {4, 8}, {10, 6} }", "{1, -2}", true, "{16,12}"), metadata(2)), true},
        {"format 3",
         plist("<key>f</key><dict><key>aliases</key><array><string>f-alias</string></array>"
               "<key>spriteOffset</key><string>{1,-2}</string><key>spriteSize</key><string>{10,6}</string>"
               "<key>spriteSourceSize</key><string>{16,12}</string><key>textureRect</key>"
               "<string>{{4,8},{10,6}}</string><key>textureRotated</key><false/></dict>",
               metadata(3)),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cache.removeSpriteFrames();
        std::string error;
        // The texture is handed in, so no file or texture name is looked up and the empty names in
        // the metadata do not matter.
        ASSERT_TRUE(cache.addSpriteFramesWithData(c.text, texture, &error)) << error;
        EXPECT_EQ(error, "");
        SpriteFrame* frame = cache.getSpriteFrameByName("f");
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getRect(), Rect(4, 8, 10, 6));
        EXPECT_EQ(frame->isRotated(), c.rotated);
        // Format 0 gives the height as -12 and still has to yield 12, so the sign is dropped.
        EXPECT_EQ(frame->getOriginalSize(), Size(16, 12));
        // The offset runs from canvas centre to region centre with y up: x = (16 - 10) / 2 + 1 = 4
        // and y = (12 - 6) / 2 - 2 = 1. The rotated case gives the same result because the upright
        // size enters the sum.
        EXPECT_EQ(frame->getTrimmedRectInCanvas(), Rect(4, 1, 10, 6));
    }
    // This relies on format 3 being the last case, since its frames are the ones still in the
    // cache. Both names must give the very same object, not an equal copy.
    EXPECT_EQ(cache.getSpriteFrameByName("f-alias"), cache.getSpriteFrameByName("f"));
}

// A small sheet of our own in the layout of the packer sample (format 2: rotated and trimmed
// frames, one rotated frame that fits the texture only turned), so that a clone without the
// shared folder still reads such sheets. What is checked is where each picture's content lies
// in its untrimmed canvas: that holds however the loader stores a rotated frame.
TEST_F(SpriteFrameCacheTest, OwnRotatedTrimmedSheetRecoversEveryCanvas) {
    engine::RefPtr<engine::Texture> texture = engine::Texture::createRenderTarget(40, 32);
    const struct {
        const char* name;
        const char* rect;    // in the texture, as stored (a rotated one as its upright size)
        const char* offset;  // of the content's centre from the canvas's, y up
        bool rotated;
        const char* source;  // the untrimmed canvas
        Size canvas;
        Rect content;        // x, y, w, h in the canvas, y down
    } cases[] = {
        {"upright whole", "{{0,0},{8,8}}", "{0,0}", false, "{8,8}", {8, 8}, {0, 0, 8, 8}},
        {"upright trimmed", "{{9,0},{6,10}}", "{-1,2}", false, "{10,16}", {10, 16}, {1, 1, 6, 10}},
        // 28 wide, 6 high upright; 6 x 28 in the texture at x 34: fits only turned.
        {"rotated trimmed", "{{34,2},{28,6}}", "{2,-3}", true, "{34,14}", {34, 14}, {5, 7, 28, 6}},
        {"rotated whole", "{{0,12},{12,4}}", "{0,0}", true, "{12,4}", {12, 4}, {0, 0, 12, 4}},
    };
    std::string frames;
    // The case name serves as the frame's key, so it has to be unique within the table.
    for (const auto& c : cases) frames += format2Frame(c.name, c.rect, c.offset, c.rotated, c.source);
    std::string error;
    ASSERT_TRUE(cache.addSpriteFramesWithData(plist(frames, metadata(2)), texture, &error)) << error;
    // Read as upright, the rotated trimmed frame would end at x 34 + 28 = 62 in a texture 40 wide
    // and be reported here.
    EXPECT_EQ(error, "") << "no frame lies outside the texture";
    EXPECT_EQ(cache.size(), std::size(cases));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteFrame* frame = cache.getSpriteFrameByName(c.name);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getOriginalSize(), c.canvas);
        // For the rotated trimmed frame x = (34 - 28) / 2 + 2 = 5 and, with y up, y = (14 - 6) / 2
        // - 3 = 1; flipped within the canvas that is 14 - 1 - 6 = 7, hence {5, 7, 28, 6}.
        EXPECT_EQ(yDown(frame->getTrimmedRectInCanvas(), frame->getOriginalSize()), c.content);
    }
}

TEST_F(SpriteFrameCacheTest, LaterSheetsReplaceFramesOfTheSameName) {
    // Both textures have the same size, so the checks tell them apart by address.
    engine::RefPtr<engine::Texture> first = engine::Texture::createRenderTarget(8, 8);
    engine::RefPtr<engine::Texture> second = engine::Texture::createRenderTarget(8, 8);
    ASSERT_TRUE(cache.addSpriteFramesWithData(
        plist(format2Frame("a", "{{0,0},{2,2}}") + format2Frame("b", "{{2,0},{2,2}}"), metadata(2)),
        first));
    // The second sheet names a alone: a moves to the new texture and region, while b stays with
    // the first one and the total remains 2.
    ASSERT_TRUE(cache.addSpriteFramesWithData(plist(format2Frame("a", "{{4,4},{2,2}}"), metadata(2)), second));
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.getSpriteFrameByName("a")->getTexture(), second.get());
    EXPECT_EQ(cache.getSpriteFrameByName("a")->getRect(), Rect(4, 4, 2, 2));
    EXPECT_EQ(cache.getSpriteFrameByName("b")->getTexture(), first.get());
    // With neither frames nor a texture the call has to report failure, here without an error
    // string to write to.
    EXPECT_FALSE(cache.addSpriteFramesWithData(plist("", metadata(2)), nullptr));
}

}  // namespace
