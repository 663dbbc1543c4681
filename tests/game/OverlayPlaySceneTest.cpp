/*
 * Starts a real run and checks the feedback objects that come with it: their layers, their first
 * state, their reaction to a tap or a bonus, and their end. The pools and the overlay are reached
 * through their global instances, which exist as long as the play scene does. A bonus travels from
 * the pop-up pool into the run data and from there to the score label.
 */
#include <gtest/gtest.h>

#include <string>

#include "GameTest.h"
#include "engine/core/Stage.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "game/overlay/HUD.h"
#include "game/overlay/HighscoreFlag.h"
#include "game/overlay/PoolExplosion.h"
#include "game/overlay/PoolShadow.h"
#include "game/overlay/PoolTextAlert.h"
#include "game/overlay/UnlockAchievementFlag.h"
#include "game/play/GameData.h"
#include "game/play/GameScene.h"
#include "game/spawn/SpawnHandler.h"

using namespace engine;

namespace {

// The feedback singletons as a real play scene builds, layers and destroys them.
class OverlayPlaySceneTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        if (!assetsAvailable()) GTEST_SKIP() << "assets not built (cmake --build build --target assets)";
        scene = startRun();
        ASSERT_NE(scene, nullptr);
        // With spawning stopped, no newly spawned enemy gets in the way of the score or the tap.
        scene->getSpawnHandler()->setState(SpawnHandler::State::Stopped);
    }

    GameScene* scene = nullptr;
};

TEST_F(OverlayPlaySceneTest, FeedbackSitsOnItsLayersAndLeavesWithTheScene) {
    HUD* hud = HUD::getInstance();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(PoolExplosion::getInstance(), nullptr);
    ASSERT_NE(PoolShadow::getInstance(), nullptr);
    ASSERT_NE(PoolTextAlert::getInstance(), nullptr);
    struct Layer {
        const char* name;
        const Node* node;
        int z;
    };
    // The pools and the overlay are found through the layer their nodes hang on, the two banners
    // are children of the scene themselves. A higher z is drawn in front, so afterimages lie at
    // the back, pop-ups cover both banners and the overlay covers everything listed here.
    const Layer layers[] = {
        {"afterimages", PoolShadow::getInstance()->getParent(), 12},
        {"explosions", PoolExplosion::getInstance()->getParent(), 17},
        {"high-score banner", scene->getHighscoreFlag(), 18},
        {"mission banner", scene->getUnlockAchievementFlag(), 18},
        {"pop-ups", PoolTextAlert::getInstance()->getParent(), 20},
        {"overlay", hud->getScorePanelLeft()->getParent(), 22},
    };
    for (const Layer& l : layers) {
        ASSERT_NE(l.node, nullptr) << l.name;
        EXPECT_EQ(l.node->getParent(), scene) << l.name;
        EXPECT_EQ(l.node->getLocalZOrder(), l.z) << l.name;
    }
    // The banners are built with the scene but stay hidden until there is something to announce.
    EXPECT_FALSE(scene->getHighscoreFlag()->isVisible());
    EXPECT_FALSE(scene->getHighscoreFlag()->isShown());
    EXPECT_FALSE(scene->getUnlockAchievementFlag()->isVisible());
    EXPECT_EQ(hud->getScoreText(), std::to_string(GameData::getInstance()->getScore()));

    // The overlay is in front: its pause button takes the tap before the panda's listener.
    MenuItem* pause = hud->getPauseButton();
    // The button's middle is worked out in its own coordinates and then converted, since a tap is
    // given in world coordinates.
    const Size& size = pause->getContentSize();
    tap(pause->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
    EXPECT_TRUE(playedEffect("click.mp3"));
    EXPECT_EQ(Stage::getInstance()->getSceneStack().size(), 2u) << "the pause dialog is pushed";

    // Destroys the scenes, after which the local hud pointer and the scene member must not be
    // used. The global instances have to become null with them, or later code would reach nodes
    // that are gone.
    Stage::getInstance()->reset();
    EXPECT_EQ(HUD::getInstance(), nullptr);
    EXPECT_EQ(PoolExplosion::getInstance(), nullptr);
    EXPECT_EQ(PoolShadow::getInstance(), nullptr);
    EXPECT_EQ(PoolTextAlert::getInstance(), nullptr);
}

TEST_F(OverlayPlaySceneTest, ADoubleKillBonusReachesTheScoreLabel) {
    GameData* data = GameData::getInstance();
    const int before = data->getScore();
    PoolTextAlert::getInstance()->obtain(10, 240, 400, PoolTextAlert::KIND_DOUBLE_KILL);
    // The credited bonus need not equal the 10 passed in, so the test asks for a rise and then
    // compares the label with the total.
    EXPECT_GT(data->getScore(), before);
    EXPECT_EQ(HUD::getInstance()->getScoreText(), std::to_string(data->getScore()));
}

}  // namespace
