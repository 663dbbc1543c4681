// Damaged atlases: cut files, bad frames in every format, textures that cannot serve, and frame
// names repeated within and across sheets. Loading may fail, with the file and the problem
// named, but never crashes, and whatever loads lies inside its texture.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AssetFixtures.h"
#include "QuadRecorder.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

using engine::SpriteFrame;
using engine::SpriteFrameCache;
using namespace assetfixtures;

namespace {

// Binary mode keeps the length equal to the file's, so that cuts made by byte count fall where
// they would in the file. An unreadable file gives an empty string.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Wraps frame entries into a whole sheet, with the metadata after the frames. The entries must be
// written in the layout that `format` calls for. Nothing is escaped, so the tests can put broken
// values and control characters straight into the XML.
std::string atlas(const std::string& frames, int format, const std::string& texture = "sheet.png") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n"
           "<key>frames</key><dict>\n" + frames +
           "</dict>\n<key>metadata</key><dict><key>format</key><integer>" + std::to_string(format) +
           "</integer><key>textureFileName</key><string>" + texture + "</string></dict>\n"
           "</dict></plist>\n";
}

// An entry for formats 1 and 2, with the rectangle as text in the form {{x,y},{width,height}}. The
// text goes in unchecked, so it may be malformed. For a rotated frame the size is that of the
// upright picture: {{6,0},{2,4}} covers 4 pixels across and 2 down in the sheet.
std::string frame2(const std::string& name, const std::string& rect, bool rotated = false) {
    return "<key>" + name + "</key><dict><key>frame</key><string>" + rect +
           "</string><key>offset</key><string>{0,0}</string><key>rotated</key>" +
           (rotated ? "<true/>" : "<false/>") + "<key>sourceSize</key><string>{4,4}</string></dict>\n";
}

// An entry for format 0, which gives each number an element of its own. y and height are fixed at
// valid values, so a refusal can only come from x or width, and `tag` changes the element type of
// those two.
std::string frame0(const std::string& name, const std::string& x, const std::string& width,
                   const std::string& tag = "real") {
    return "<key>" + name + "</key><dict><key>x</key><" + tag + ">" + x + "</" + tag +
           "><key>y</key><real>0</real><key>width</key><" + tag + ">" + width + "</" + tag +
           "><key>height</key><real>2</real></dict>\n";
}

// An entry for format 3. `extra` is raw XML set inside the entry, used for optional keys such as
// spriteSize and aliases.
std::string frame3(const std::string& name, const std::string& rect, const std::string& extra = "") {
    return "<key>" + name + "</key><dict><key>textureRect</key><string>" + rect + "</string>" +
           extra + "</dict>\n";
}

// Every frame inside its texture, rotated ones covering height × width.
::testing::AssertionResult allInside(const SpriteFrameCache& cache) {
    for (const auto& [name, frame] : cache.getSpriteFrames()) {
        const engine::Rect& r = frame->getRect();
        const float w = frame->isRotated() ? r.size.height : r.size.width;
        const float h = frame->isRotated() ? r.size.width : r.size.height;
        const engine::Texture* t = frame->getTexture();
        // Written as "not inside" rather than as a test for being outside, because comparisons
        // with NaN are false: a NaN coordinate is reported this way and would slip through the
        // other.
        if (!(r.origin.x >= 0 && r.origin.y >= 0 && r.origin.x + w <= t->getPixelsWide() &&
              r.origin.y + h <= t->getPixelsHigh()))
            return ::testing::AssertionFailure() << "frame '" << name << "' lies outside its texture";
    }
    // An empty cache also gets here, so a test that expects frames has to check for them
    // separately.
    return ::testing::AssertionSuccess();
}

class DamagedAssetAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before the search path is set, since clear() resets the paths too.
        clear();
        engine::FileUtils::getInstance()->setSearchPaths({dir.path()});
        // The texture that atlas() names by default. Frames in the tests are inside or outside in
        // relation to its 8x8 pixels.
        dir.write("sheet.png", png(8, 8));
    }
    void TearDown() override { clear(); }
    // Frames, textures and search paths are held by shared instances and would pass from one test
    // to the next.
    void clear() {
        cache.removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::FileUtils::getInstance()->setSearchPaths({});
        engine::AutoreleasePool::getInstance()->drain();
    }
    SpriteFrameCache& cache = *SpriteFrameCache::getInstance();
    TempDir dir;
};

TEST_F(DamagedAssetAtlasTest, EveryCutOfAnAtlasFailsWithItsNameOrLoadsOnlyWholeFrames) {
    // The third frame is rotated: its size {4,2} covers 2 across and 4 down, so from y = 4 it ends
    // at 8, exactly on the edge of the sheet.
    const std::string whole = atlas(frame2("a.png", "{{0,0},{4,4}}") + frame2("b.png", "{{4,0},{4,4}}") +
                                        frame2("c.png", "{{0,4},{4,2}}", true),
                                    2);
    const std::set<std::string> names = {"a.png", "b.png", "c.png"};
    int loaded = 0;
    // Runs up to and including the full size, so the last pass loads the uncut text and the checks
    // after the loop see its result.
    for (size_t length = 0; length <= whole.size(); ++length) {
        SCOPED_TRACE("cut at " + std::to_string(length));
        // Makes a size of 0 after a failure mean that the failed file left nothing behind, with no
        // frames of an earlier cut mixed in.
        cache.removeSpriteFrames();
        const std::string path = dir.write("cut.plist", whole.substr(0, length));
        std::string error;
        if (cache.addSpriteFramesWithFile("cut.plist", &error)) {
            ++loaded;
            ASSERT_TRUE(allInside(cache));
            // A cut in the middle of an entry must not leave a frame under a shortened or foreign
            // name.
            for (const auto& [name, frame] : cache.getSpriteFrames()) ASSERT_EQ(names.count(name), 1u) << name;
        } else {
            // rfind with position 0 can match only at the start, so the message has to begin with
            // the full path and a colon.
            ASSERT_EQ(error.rfind(path + ": ", 0), 0u) << error;
            ASSERT_EQ(cache.size(), 0u);
        }
    }
    // Only the uncut text is required to load. How many of the shorter cuts do is left open.
    EXPECT_GE(loaded, 1) << "the whole file loads";
    EXPECT_EQ(cache.size(), 3u);
}

TEST_F(DamagedAssetAtlasTest, ShippedAtlasesCutShortNeverCrash) {
    const std::string assets = TWINSTALKS_ASSET_DIR;
    std::vector<std::string> sheets;
    if (std::filesystem::is_directory(assets))
        for (const auto& entry : std::filesystem::directory_iterator(assets))
            if (entry.path().extension() == ".plist") sheets.push_back(entry.path().string());
    if (sheets.empty()) GTEST_SKIP() << "no built atlases in " << assets << " (cmake --build build --target assets)";
    for (const std::string& sheet : sheets) {
        SCOPED_TRACE(sheet);
        const std::string text = readText(sheet);
        const std::string name = std::filesystem::path(sheet).filename().string();
        const std::string texture = std::filesystem::path(sheet).replace_extension(".png").string();
        // The test folder is the only search path, so the cut copy of the sheet written there
        // needs its image beside it.
        if (std::filesystem::exists(texture))
            std::filesystem::copy_file(texture, dir.file(std::filesystem::path(texture).filename().string()),
                                       std::filesystem::copy_options::overwrite_existing);
        // A fixed 65 cuts bound the work whatever the size of the sheet. Step 0 is an empty file
        // and step 64 the whole one, so a sheet of 6400 bytes is cut every 100.
        for (size_t step = 0; step <= 64; ++step) {
            // Multiplying first makes step 64 come out at exactly text.size(). Dividing first
            // would lose the remainder and never reach the whole file.
            const size_t length = text.size() * step / 64;
            cache.removeSpriteFrames();
            dir.write(name, text.substr(0, length));
            std::string error;
            const bool ok = cache.addSpriteFramesWithFile(name, &error);
            // A cut may load or fail, but it must not fail without saying why.
            ASSERT_TRUE(ok || !error.empty()) << "cut at " << length;
            ASSERT_TRUE(allInside(cache)) << "cut at " << length;
        }
        // Step 64 ran last, so the cache now holds the frames of the complete sheet.
        EXPECT_GT(cache.size(), 0u) << "the whole sheet loads";
    }
}

TEST_F(DamagedAssetAtlasTest, BadFramesInEveryFormatAreSkippedAndNamed) {
    // Each row puts one good and one bad frame in the same sheet. The "outside" rows pass the
    // 8-pixel edge: 7 + 2 = 9, a rotated frame reaching 6 + 4 = 10, and a sprite width of 9. The
    // "huge" values, 1e40 and 1e39, are finite as a double but beyond the range of a float, about
    // 3.4e38.
    const struct {
        const char* name;
        int format;
        std::string good;
        std::string bad;
        const char* problem;
    } cases[] = {
        {"format 0: NaN", 0, frame0("good", "0", "2"), frame0("bad", "nan", "2"), "malformed x"},
        {"format 0: huge", 0, frame0("good", "0", "2"), frame0("bad", "0", "1e40"), "malformed width"},
        {"format 0: text", 0, frame0("good", "0", "2"), frame0("bad", "left", "2", "string"), "malformed x"},
        {"format 0: wrong element", 0, frame0("good", "0", "2"), frame0("bad", "0", "2", "date"), "malformed x"},
        {"format 0: negative", 0, frame0("good", "0", "2"), frame0("bad", "0", "-2"), "negative size"},
        {"format 0: outside", 0, frame0("good", "0", "2"), frame0("bad", "7", "2"), "outside"},
        {"format 0: missing x", 0, frame0("good", "0", "2"),
         "<key>bad</key><dict><key>y</key><real>0</real><key>width</key><real>1</real><key>height</key><real>1</real></dict>",
         "missing x"},
        {"format 1: short rectangle", 1, frame2("good", "{{0,0},{2,2}}"), frame2("bad", "{{1,2},{3}"), "malformed frame"},
        {"format 1: nested too deep", 1, frame2("good", "{{0,0},{2,2}}"), frame2("bad", "{{{0,0}},{2,2}}"), "malformed frame"},
        {"format 1: no frame", 1, frame2("good", "{{0,0},{2,2}}"), "<key>bad</key><dict/>", "missing frame"},
        {"format 2: rotated past the edge", 2, frame2("good", "{{0,0},{2,2}}"), frame2("bad", "{{6,0},{2,4}}", true), "outside"},
        {"format 2: rectangle as a number", 2, frame2("good", "{{0,0},{2,2}}"),
         "<key>bad</key><dict><key>frame</key><integer>4</integer></dict>", "malformed frame"},
        {"format 2: rotated as text", 2, frame2("good", "{{0,0},{2,2}}"),
         "<key>bad</key><dict><key>frame</key><string>{{0,0},{1,1}}</string><key>rotated</key><string>yes</string></dict>",
         "malformed rotated"},
        {"format 3: NaN", 3, frame3("good", "{{0,0},{2,2}}"), frame3("bad", "{{0,0},{nan,1}}"), "malformed textureRect"},
        {"format 3: negative sprite size", 3, frame3("good", "{{0,0},{2,2}}"),
         frame3("bad", "{{0,0},{2,2}}", "<key>spriteSize</key><string>{-1,2}</string>"), "malformed spriteSize"},
        {"format 3: sprite size past the edge", 3, frame3("good", "{{0,0},{2,2}}"),
         frame3("bad", "{{0,0},{2,2}}", "<key>spriteSize</key><string>{9,2}</string>"), "outside"},
        {"format 3: aliases not a list", 3, frame3("good", "{{0,0},{2,2}}"),
         frame3("bad", "{{0,0},{2,2}}", "<key>aliases</key><string>good</string>"), "malformed aliases"},
        {"format 3: huge offset", 3, frame3("good", "{{0,0},{2,2}}"),
         frame3("bad", "{{0,0},{2,2}}", "<key>spriteOffset</key><string>{1e39,0}</string>"), "malformed spriteOffset"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cache.removeSpriteFrames();
        const std::string path = dir.write("frames.plist", atlas(c.good + c.bad, c.format));
        std::string error;
        // Loading succeeds although the error text is filled. With frames skipped the text serves
        // as a warning, so callers have to go by the return value.
        EXPECT_TRUE(cache.addSpriteFramesWithFile("frames.plist", &error)) << error;
        EXPECT_NE(cache.getSpriteFrameByName("good"), nullptr) << "the rest of the sheet loads";
        EXPECT_EQ(cache.getSpriteFrameByName("bad"), nullptr);
        // Also rules out that the bad frame was stored under some other name.
        EXPECT_EQ(cache.size(), 1u);
        EXPECT_NE(error.find(path + ": frame 'bad' skipped: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }
}

TEST_F(DamagedAssetAtlasTest, SheetsWhoseMetadataOrTextureCannotServeFailWithTheirName) {
    // The header alone claims 100000 x 100000 pixels, 40 GB at 4 bytes each, so the size has to be
    // refused before any pixels are read.
    dir.write("huge.png", pngHeaderOnly(100000, 100000));
    dir.write("empty.png", "");
    // 18 bytes end inside the header chunk: 8 of signature, 4 of length, 4 of type and 2 of the 4
    // width bytes.
    dir.write("cut.png", png(8, 8).substr(0, 18));
    // The name says PNG but the bytes start like a JPEG, so the content has to decide.
    dir.write("photo.png", "\xFF\xD8\xFF\xE0 a JPEG");
    // A path that exists but cannot be read as a file.
    std::filesystem::create_directories(dir.file("folder.png"));
    const std::string frame = frame2("a.png", "{{0,0},{2,2}}");
    // Stops right after the format key. Each row that uses it adds the value element and the
    // closing tags.
    const std::string withFormat = "<?xml version=\"1.0\"?><plist><dict><key>frames</key><dict>" + frame +
                                   "</dict><key>metadata</key><dict><key>format</key>";
    // These faults concern the sheet as a whole, so loading fails instead of skipping a frame. The
    // UTF-16 row passes its length of 6 because the text holds zero bytes. The last row is a valid
    // sheet's frame followed by 9 MiB of blanks, so its size alone is the reason for refusal.
    const struct { const char* name; std::string text; const char* problem; } cases[] = {
        {"texture of enormous size", atlas(frame, 2, "huge.png"), "100000x100000"},
        {"empty texture", atlas(frame, 2, "empty.png"), "empty.png"},
        {"cut-off texture", atlas(frame, 2, "cut.png"), "not a PNG"},
        {"JPEG as texture", atlas(frame, 2, "photo.png"), "not a PNG"},
        {"folder as texture", atlas(frame, 2, "folder.png"), "folder.png"},
        {"texture name with a control character", atlas(frame, 2, "sheet\x01.png"), "refused"},
        {"fractional format", withFormat + "<real>2.5</real></dict></dict></plist>", "format"},
        {"NaN format", withFormat + "<real>nan</real></dict></dict></plist>", "format"},
        {"negative format", withFormat + "<integer>-1</integer></dict></dict></plist>", "format -1"},
        {"format beyond int", withFormat + "<integer>99999999999</integer></dict></dict></plist>", "format"},
        {"format as text", withFormat + "<string>two</string></dict></dict></plist>", "format"},
        {"frames as a list", "<plist><dict><key>frames</key><array/></dict></plist>", "frames"},
        {"UTF-16", std::string("\xFF\xFE<\0p\0", 6), "XML"},
        {"larger than any atlas", atlas(frame + std::string(9u << 20, ' '), 2), "too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write("sheet.plist", c.text);
        std::string error;
        EXPECT_FALSE(cache.addSpriteFramesWithFile("sheet.plist", &error));
        EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        // The rows do not clear the cache in between, so this also shows that no earlier failure
        // left a frame.
        EXPECT_EQ(cache.size(), 0u);
    }
}

TEST_F(DamagedAssetAtlasTest, RepeatedNamesTakeTheLastFrameAndSpritesKeepTheirOwn) {
    dir.write("first.png", png(8, 8));
    dir.write("second.png", png(16, 16));
    dir.write("first.plist", atlas(frame2("x", "{{0,0},{2,2}}") + frame2("y", "{{2,0},{2,2}}") +
                                       frame2("x", "{{4,0},{2,2}}"),  // again in the same sheet
                                   2, "first.png"));
    dir.write("second.plist", atlas(frame2("x", "{{8,8},{4,4}}"), 2, "second.png"));

    ASSERT_TRUE(cache.addSpriteFramesWithFile("first.plist"));
    EXPECT_EQ(cache.size(), 2u);
    // The name x occurs twice in the first sheet, at 0 and at 4. It counts once, and the later
    // rectangle wins.
    EXPECT_EQ(cache.getSpriteFrameByName("x")->getRect(), engine::Rect(4, 0, 2, 2));
    // The RefPtr keeps the sprite through the draining of the pool below.
    engine::RefPtr<engine::Sprite> old = engine::Sprite::createWithSpriteFrameName("x");
    ASSERT_TRUE(old);

    ASSERT_TRUE(cache.addSpriteFramesWithFile("second.plist"));
    // The second sheet replaces x and leaves y alone, so the count stays 2. The texture widths, 16
    // and 8, tell which sheet a frame came from.
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.getSpriteFrameByName("x")->getTexture()->getPixelsWide(), 16);
    EXPECT_EQ(cache.getSpriteFrameByName("y")->getTexture()->getPixelsWide(), 8);

    // The sprite made before still shows the first sheet's frame, even with both caches emptied.
    cache.removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    // References still waiting in the pool could keep the frame and texture alive and hide a
    // sprite that holds none of its own.
    engine::AutoreleasePool::getInstance()->drain();
    ASSERT_NE(old->getSpriteFrame(), nullptr);
    EXPECT_EQ(old->getTexture()->getPixelsWide(), 8);
    QuadRecorder recorder;
    old->draw(recorder, engine::AffineTransform(), 1.0f);
    ASSERT_EQ(recorder.quads.size(), 1u);
    EXPECT_EQ(recorder.quads[0].texture, old->getTexture());
    // Also tells the two frames named x in the first sheet apart, as the one at 0 would give 0
    // here.
    EXPECT_FLOAT_EQ(recorder.quads[0].quad.corners[0].u, 0.5f);  // x = 4 of 8
}

}  // namespace
