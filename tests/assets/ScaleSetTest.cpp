// The 2x art set is the 1x set at twice the pixels: every frame, image and glyph measures the
// same in design units, so the game lays out every screen alike whichever set it draws.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "AssetSet.h"
#include "engine/core/FileUtils.h"
#include "engine/scene/BitmapFont.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

namespace {

// Loads the same sheets, images and font under the 1x and the 2x set and compares what they
// measure. FileUtils, the frame cache, the texture cache and the font cache are shared by the
// whole process, so the set chosen last decides what the next load finds. Each test therefore
// selects a set before it loads, and keeps the first set's results while it loads the second.
// Sizes are compared in design units, where one unit is one pixel of the 1x set and two of the 2x
// set.
constexpr const char* kSheets[] = {"ui", "ui_words", "ui2", "ui3", "chars"};
constexpr const char* kImages[] = {"poster.png", "background.png", "background1.png", "background2.png",
                                   "background3.png", "foreground.png", "l_pause.png", "help1.png",
                                   "help2.png", "help3.png", "help4.png"};
// Twice the 2048 that SheetTest allows a 1x sheet, since a 2x sheet holds the same frames at
// double the pixels.
constexpr int kMaxSheetSide = 4096;

// Held by value, because framesOfSet empties the frame cache before it loads the next set.
struct FrameMeasure {
    engine::Size canvas;
    engine::Rect content;
    float scale = 0;
};

class ScaleSetTest : public ::testing::Test {
protected:
    // Runs after a skipped or failed test too, so one that stops halfway does not leave the 2x set
    // selected.
    void TearDown() override {
        // Back to what the other asset tests expect: the 1x sheets in the frame cache.
        engine::FileUtils::getInstance()->setSearchPaths({TWINSTALKS_ASSET_DIR});
        // The search path has to be reset before this reload, or the sheets would come from the
        // set the test chose last.
        auto* cache = engine::SpriteFrameCache::getInstance();
        cache->removeSpriteFrames();
        for (const char* sheet : kSheets) cache->addSpriteFramesWithFile(std::string(sheet) + ".plist");
        engine::BitmapFont::purgeCache();
    }

    static void useSet(float pixelsPerUnit) {
        engine::FileUtils::getInstance()->setSearchPaths({TWINSTALKS_ASSET_DIR});
        engine::FileUtils::getInstance()->selectScaleSet(pixelsPerUnit);
    }

    // Checks with EXPECT throughout, as gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    std::map<std::string, FrameMeasure> framesOfSet(float pixelsPerUnit) {
        useSet(pixelsPerUnit);
        auto* cache = engine::SpriteFrameCache::getInstance();
        cache->removeSpriteFrames();
        std::map<std::string, FrameMeasure> out;
        for (const char* sheet : kSheets) {
            std::string error;
            EXPECT_TRUE(cache->addSpriteFramesWithFile(std::string(sheet) + ".plist", &error)) << error;
            // A load can return true and still leave a message, so the text is checked as well.
            EXPECT_EQ(error, "") << sheet;
        }
        for (const auto& [name, frame] : cache->getSpriteFrames()) {
            const engine::Texture* texture = frame->getTexture();
            EXPECT_LE(texture->getPixelsWide(), kMaxSheetSide) << texture->getPath();
            EXPECT_LE(texture->getPixelsHigh(), kMaxSheetSide) << texture->getPath();
            out[name] = {frame->getOriginalSize(), frame->getTrimmedRectInCanvas(), texture->getContentScale()};
        }
        return out;
    }
};

TEST_F(ScaleSetTest, EveryFrameMeasuresTheSameInBothSets) {
    if (!AssetSet::assetFolderExists()) GTEST_SKIP() << "no built assets";
    const auto one = framesOfSet(1);
    // A density between two whole scales: 2.25 has to settle on the 2x set, as the next check
    // demands.
    const auto two = framesOfSet(2.25f);
    ASSERT_EQ(engine::FileUtils::getInstance()->getScaleSet(), 2) << "no 2x folder in " << TWINSTALKS_ASSET_DIR;
    // Two empty maps would pass the loop below without comparing anything.
    ASSERT_GT(one.size(), 100u);
    // Equal counts, with every 1x name found in the 2x map, also rule out extra frames in the 2x
    // set.
    ASSERT_EQ(one.size(), two.size());
    for (const auto& [name, plain] : one) {
        SCOPED_TRACE(name);
        auto found = two.find(name);
        ASSERT_NE(found, two.end()) << "missing from the 2x set";
        const FrameMeasure& fine = found->second;
        EXPECT_EQ(plain.scale, 1);
        EXPECT_EQ(fine.scale, 2);
        EXPECT_EQ(fine.canvas, plain.canvas);
        // Trimming follows the anti-aliased edge, which may sit a pixel apart.
        EXPECT_NEAR(fine.content.getMinX(), plain.content.getMinX(), 1.0f);
        // For example, a 1x edge at 10 and a 2x edge at pixel 21, which is 10.5 units, agree
        // within the tolerance.
        EXPECT_NEAR(fine.content.getMinY(), plain.content.getMinY(), 1.0f);
        EXPECT_NEAR(fine.content.getMaxX(), plain.content.getMaxX(), 1.0f);
        EXPECT_NEAR(fine.content.getMaxY(), plain.content.getMaxY(), 1.0f);
    }
}

TEST_F(ScaleSetTest, ImagesHaveTwiceThePixelsAndTheSameSize) {
    if (!AssetSet::assetFolderExists()) GTEST_SKIP() << "no built assets";
    for (const char* image : kImages) {
        SCOPED_TRACE(image);
        useSet(1);
        engine::Texture* plain = engine::TextureCache::getInstance()->addImage(image);
        useSet(2);
        engine::Texture* fine = engine::TextureCache::getInstance()->addImage(image);
        // If the cache gave one texture for both sets, the checks below would fail, as no width is
        // twice itself.
        ASSERT_TRUE(plain && fine);
        EXPECT_EQ(fine->getContentScale(), 2);
        EXPECT_EQ(fine->getPixelsWide(), 2 * plain->getPixelsWide());
        EXPECT_EQ(fine->getPixelsHigh(), 2 * plain->getPixelsHigh());
    }
}

TEST_F(ScaleSetTest, TextSetInTheFineFontLinesUpLikeThePlainOne) {
    if (!AssetSet::assetFolderExists()) GTEST_SKIP() << "no built assets";
    std::string error;
    useSet(1);
    // Drops a font loaded earlier, so that `plain` is read from the 1x set.
    engine::BitmapFont::purgeCache();
    const engine::RefPtr<engine::BitmapFont> plain = engine::BitmapFont::getOrLoad("pandafont.fnt", &error);
    ASSERT_TRUE(plain) << error;
    useSet(2);
    const engine::RefPtr<engine::BitmapFont> fine = engine::BitmapFont::getOrLoad("pandafont.fnt", &error);
    ASSERT_TRUE(fine) << error;
    // With one font behind both pointers, the comparisons of metrics would hold trivially.
    ASSERT_NE(plain.get(), fine.get());
    EXPECT_EQ(fine->getPageTexture(0)->getContentScale(), 2);
    EXPECT_EQ(fine->getLineHeight(), plain->getLineHeight());
    EXPECT_EQ(fine->getBase(), plain->getBase());
    EXPECT_EQ(fine->getKerningCount(), plain->getKerningCount());
    const std::string sample = "How to Play! Achievements 0123456789 Mission x3";
    for (char c : sample) {
        // Where char is signed, a direct conversion would turn a byte such as 0xE9 into
        // 0xFFFFFFE9.
        const uint32_t cp = static_cast<unsigned char>(c);
        SCOPED_TRACE(std::string(1, c));
        const auto* a = plain->getGlyph(cp);
        const auto* b = fine->getGlyph(cp);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(b->xAdvance, a->xAdvance);
        EXPECT_NEAR(b->xOffset, a->xOffset, 1.0f);
        EXPECT_NEAR(b->yOffset, a->yOffset, 1.0f);
        EXPECT_NEAR(b->size.width, a->size.width, 1.0f);
        EXPECT_NEAR(b->size.height, a->size.height, 1.0f);
        // The matching kerning count says nothing of the values, so every ordered pair of sample
        // characters is compared.
        for (char d : sample) EXPECT_EQ(fine->getKerning(cp, static_cast<unsigned char>(d)),
                                        plain->getKerning(cp, static_cast<unsigned char>(d)));
    }
}

}  // namespace
