// Every frame, image and font the game loads by name is in the built asset folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AssetSet.h"
#include "FrameRun.h"
#include "RgbaImage.h"
#include "engine/core/FileUtils.h"
#include "engine/scene/BitmapFont.h"

namespace {

// Every frame the game asks the sprite-frame cache for.
const FrameRun kGameFrames[] = {
    // panda and its shield
    {"panclimb_%d.png", 1, 8}, {"panjump_%d.png", 1, 8}, {"panfall_%d.png", 1, 3},
    {"panghost_%d.png", 1, 3}, {"panstorm_%d.png", 1, 6}, {"pansavage_%d.png", 1, 9},
    {"shield.png", 0, 0},
    // enemies and the thrown melon
    {"bird_%d.png", 1, 6}, {"squirrel_%d.png", 1, 7}, {"monkey_%d.png", 1, 8},
    {"turtle_%d.png", 1, 12}, {"kong_%d.png", 1, 8}, {"bacony.png", 0, 0}, {"bacony%d.png", 1, 3},
    {"snake_%d.png", 1, 3}, {"luoi_%d.png", 0, 4}, {"luoi_%d.png", 10, 14}, {"tacke_%d.png", 0, 3},
    {"watermelon.png", 0, 0},
    // stalks, knots, laundry, the pack, weather
    {"bamboo_left.png", 0, 0}, {"bamboo_right.png", 0, 0}, {"peach_left.png", 0, 0},
    {"peach_right.png", 0, 0}, {"chestnut_left.png", 0, 0}, {"chestnut_right.png", 0, 0},
    {"phong_left.png", 0, 0}, {"phong_right.png", 0, 0}, {"knot_0%d.png", 1, 2},
    {"knot_1%d.png", 1, 2}, {"knot_2%d.png", 1, 2}, {"knot_3%d.png", 1, 2}, {"laundry%d.png", 0, 3},
    {"shieldpack.png", 0, 0}, {"flower.png", 0, 0}, {"snow.png", 0, 0}, {"leaf%d.png", 0, 1},
    // burst and trail fragments
    {"pts_bird%d.png", 1, 1}, {"pts_bird%d.png", 3, 4}, {"pts_fox%d.png", 1, 2},
    {"pts_monkey%d.png", 1, 2}, {"pts_tortoise%d.png", 1, 2}, {"pts_egg%d.png", 1, 2},
    {"pts_bullet%d.png", 1, 2}, {"pts_wall%d.png", 1, 2}, {"pts_shield.png", 0, 0},
    // buttons
    {"b_play.png", 0, 0}, {"b_record.png", 0, 0}, {"b_options.png", 0, 0}, {"b_pause.png", 0, 0},
    {"b_resume.png", 0, 0}, {"b_home.png", 0, 0}, {"b_retry.png", 0, 0}, {"b_close.png", 0, 0},
    {"b_credit.png", 0, 0}, {"b_rate.png", 0, 0}, {"b_likeus.png", 0, 0}, {"b_on.png", 0, 0},
    {"b_off.png", 0, 0}, {"b_achievement.png", 0, 0}, {"b_leaderboard.png", 0, 0},
    // headings and texts
    {"h_option.png", 0, 0}, {"h_help.png", 0, 0}, {"h_record.png", 0, 0}, {"h_gameover.png", 0, 0},
    {"h_complete.png", 0, 0}, {"t_m%d.png", 0, 29}, {"t_help%d.png", 1, 4}, {"t_score.png", 0, 0},
    {"t_best.png", 0, 0}, {"t_kill.png", 0, 0}, {"t_mission.png", 0, 0}, {"t_multiplier.png", 0, 0},
    {"t_sound.png", 0, 0}, {"t_music.png", 0, 0}, {"t_game.png", 0, 0}, {"t_art.png", 0, 0},
    {"t_programer.png", 0, 0}, {"t_concept.png", 0, 0}, {"t_power.png", 0, 0},
    // boards, panels and banners
    {"hud_score.png", 0, 0}, {"dialog.png", 0, 0}, {"dialog_big.png", 0, 0},
    {"bg_mission.png", 0, 0}, {"double_kills.png", 0, 0}, {"triple_kills.png", 0, 0},
    {"new_high_score%d.png", 0, 3}, {"menu_left_hud.png", 0, 0}, {"menu_right_hud.png", 0, 0},
};

// Skipping in SetUp keeps a test body from running, so a tree where the assets have not been built
// reports skips, not a failure for every name.
class BuiltAssets : public ::testing::Test {
protected:
    void SetUp() override {
        if (!AssetSet::assetFolderExists())
            GTEST_SKIP() << "no built assets in " << TWINSTALKS_ASSET_DIR
                         << " (build the target `assets` first)";
    }
};

// Takes each name a run yields and asks two questions of the loaded sheets: which ones list it,
// and whether a lookup by name finds a frame. A name in two sheets fails as surely as a missing
// one, since the game asks by name alone and could not tell which picture it would get.
TEST_F(BuiltAssets, EveryFrameTheGameNamesIsInExactlyOneSheet) {
    const AssetSet& assets = AssetSet::get();
    for (const FrameRun& run : kGameFrames)
        for (const std::string& name : run.names()) {
            std::vector<std::string> holders = assets.sheetsHolding(name);
            // An expectation, not an assertion, so one run reports every bad name. The message
            // names at most two holders: a frame in three sheets prints the count 3 but only the
            // first two sheets.
            EXPECT_EQ(holders.size(), 1u)
                << name << " is in " << holders.size() << " sheets"
                << (holders.empty() ? ""
                                    : " (" + holders.front() +
                                          (holders.size() > 1 ? ", " + holders[1] : "") + ")");
            // Being listed by a sheet is not enough: the name must also resolve to a frame.
            EXPECT_NE(assets.frame(name), nullptr) << name << " does not resolve";
        }
}

// A minimum of 0 needs no special case below, because a size of 0 or more always meets it.
struct SeparateImage {
    const char* file;
    int minWidth;   // 0: any
    int minHeight;  // 0: any
};

// Backdrops drift until their top meets the screen top, so they must be taller than the
// visible height of the tallest screen the game fits (800 on 3:5, 854 on 16:9, 1067 on 20:9);
// the poster fills it.
constexpr int kTallScreen = 1067;
// The backdrops ask for one row more than the tallest screen because they must exceed it, while
// the poster need only fill it: a height of 1067 passes for poster.png and fails for
// background.png, which needs 1068.
const SeparateImage kImages[] = {
    {"poster.png", 480, kTallScreen},
    {"background.png", 480, kTallScreen + 1},
    {"background1.png", 480, kTallScreen + 1},
    {"background2.png", 480, kTallScreen + 1},
    {"background3.png", 480, kTallScreen + 1},
    {"foreground.png", 480, 0},
    {"l_pause.png", 0, 0},
    {"help1.png", 0, 0},
    {"help2.png", 0, 0},
    {"help3.png", 0, 0},
    {"help4.png", 0, 0},
};

// Reads each file to the end, so a truncated picture fails even if its header is intact.
TEST_F(BuiltAssets, SeparateImagesAreWholePngsOfUsableSize) {
    for (const SeparateImage& image : kImages) {
        SCOPED_TRACE(image.file);
        std::string error;
        std::optional<RgbaImage> png = RgbaImage::read(AssetSet::assetPath(image.file), &error);
        // Must stop here, as the size checks dereference the image; the first unreadable file
        // therefore ends the test and later entries go unchecked.
        ASSERT_TRUE(png) << error;
        // Gives the entries without a minimum width a check of their own.
        EXPECT_GT(png->width, 0);
        EXPECT_GE(png->width, image.minWidth);
        EXPECT_GE(png->height, image.minHeight);
    }
}

// Loads the font through the engine by its bare file name, so the search path has to be set first.
// Each character then needs a glyph that moves the pen forward and, except for the space, a
// visible rectangle that lies within its page texture.
TEST_F(BuiltAssets, FontParsesWithItsPageAndHasEveryCharacterTheGamePrints) {
    engine::FileUtils::getInstance()->setSearchPaths({TWINSTALKS_ASSET_DIR});
    std::string error;
    engine::BitmapFont* font = engine::BitmapFont::getOrLoad("pandafont.fnt", &error);
    ASSERT_NE(font, nullptr) << error;
    ASSERT_FALSE(font->getPageFiles().empty());
    const std::string printed = "0123456789+/ ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    for (char c : printed) {
        SCOPED_TRACE(std::string("character '") + c + "'");
        // Plain char may be signed, and a negative value would widen to a huge code point; the
        // cast keeps any byte added to the string in 0 to 255.
        const engine::BitmapFont::Glyph* glyph = font->getGlyph(static_cast<unsigned char>(c));
        ASSERT_NE(glyph, nullptr);
        EXPECT_GT(glyph->xAdvance, 0);
        // A space draws nothing, so its rectangle may be empty; its advance has already been
        // checked.
        if (c == ' ') continue;
        EXPECT_GT(glyph->rect.size.width, 0) << "an invisible glyph";
        engine::Texture* page = font->getPageTexture(glyph->page);
        ASSERT_NE(page, nullptr) << "page " << glyph->page;
        // The far edges are exclusive, so equality is allowed: on a page 512 pixels wide, a glyph
        // from 500 with width 12 ends at 512 and still fits.
        EXPECT_LE(glyph->rect.getMaxX(), page->getPixelsWide());
        EXPECT_LE(glyph->rect.getMaxY(), page->getPixelsHigh());
    }
}

}  // namespace
