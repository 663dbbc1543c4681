/*
 * Checks the two banners that slide over a run: the high-score flag with its fireworks, and the
 * card for a completed mission. The fixture builds a small scene with both banners hidden and a
 * layer for the explosions, and the tests then step frames and read position, opacity, sound log
 * and pictures. Fireworks are not looked at directly but counted by the random numbers they draw,
 * so a change in what a firework draws has to be matched in kFireworkDraws. The timings follow
 * from the banners' own actions: the flag is shown once in its life, the card again after it has
 * flown out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameTest.h"
#include "engine/core/Random.h"
#include "engine/core/Stage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture.h"
#include "game/missions/Achievement.h"
#include "game/overlay/HighscoreFlag.h"
#include "game/overlay/PoolExplosion.h"
#include "game/overlay/UnlockAchievementFlag.h"

using namespace engine;

namespace {

// Random numbers one firework draws: its place (2), then the high-score burst's kind (1), picture
// (1) and 40 fragments (4 each).
constexpr uint64_t kFireworkDraws = 2 + 1 + 1 + 4 * 40;

// Both banners at z 18 over an explosion layer at 17, as in the play scene.
class BannerTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // After this skip the scene pointers stay null; the test body does not run, but TearDown
        // does.
        if (!assetsAvailable()) GTEST_SKIP() << "assets not built (cmake --build build --target assets)";
        scene = Scene::create();
        bursts = Node::create();
        scene->addChild(bursts, 17);
        // The pool is given the layer its explosions go into, so the layer has to exist first.
        PoolExplosion::newInstance(bursts);
        flag = HighscoreFlag::create();
        scene->addChild(flag, 18);
        flag->setPositionX(0);
        flag->hide();
        card = UnlockAchievementFlag::create();
        scene->addChild(card, 18);
        card->resetSelf();
        Stage::getInstance()->runWithScene(scene);
        runFrames(1);
        H = Stage::getInstance()->getVisibleSize().height;
    }
    void TearDown() override {
        // The pool was given a node of this test's scene, so it goes before the base class takes
        // the game down.
        PoolExplosion::deleteInstance();
        GameTest::TearDown();
    }
    // Counts log entries that match the whole text, so another sound whose name merely begins the
    // same way is not counted.
    int plays(const std::string& sound) const {
        const auto& log = audio()->getLog();
        return static_cast<int>(std::count(log.begin(), log.end(), "playEffect " + sound));
    }
    static RefPtr<Achievement> mission(int id) { return Achievement::create(id, "title", "description", 1, 0); }
    // The height at which the card holds: 70 units plus half its own height below the top edge. On
    // a screen 800 high a card of 100 rests at 800 - 70 - 50 = 680.
    float cardRestY() const { return H - 70 - card->getContentSize().height / 2; }
    // The height it starts from and flies back to, one full card height above the top edge: 900
    // with the same numbers.
    float cardOutY() const { return H + card->getContentSize().height; }

    Scene* scene = nullptr;
    Node* bursts = nullptr;
    HighscoreFlag* flag = nullptr;
    UnlockAchievementFlag* card = nullptr;
    float H = 800;
};

TEST_F(BannerTest, HighscoreFlagWaitsAboveTheTopEdgeAndShowsOnlyOnce) {
    EXPECT_FALSE(flag->isVisible());
    EXPECT_EQ(flag->getAnchorPoint(), Vec2::ANCHOR_TOP_LEFT);
    EXPECT_EQ(flag->getSpriteFrame(), SpriteFrameCache::getInstance()->getSpriteFrameByName("new_high_score0.png"));
    ASSERT_TRUE(flag->show());
    EXPECT_TRUE(flag->isVisible());
    EXPECT_TRUE(flag->isShown());
    EXPECT_EQ(flag->getOpacity(), 255);
    EXPECT_FLOAT_EQ(flag->getPositionX(), 0);
    EXPECT_FLOAT_EQ(flag->getPositionY(), H + flag->getContentSize().height);
    EXPECT_FALSE(flag->show());
}

// Each firework falls at some moment within its own window of 0.2 seconds, six windows in all. The
// test finds the frame of each one and checks the window, then the sound.
TEST_F(BannerTest, HighscoreFlagFiresOneFireworkPerWindowWithTheJingleOnEveryOther) {
    ASSERT_TRUE(flag->show());
    const double frame = Stage::getInstance()->getAnimationInterval();
    std::vector<double> times;
    std::vector<int> jinglesAfter;
    for (int f = 1; f <= 90; ++f) {
        // One firework draws 2 + 1 + 1 + 160 = 164 numbers. A frame that draws 328 fired two, and
        // a remainder means that something else drew or that a burst changed its size.
        const uint64_t before = Random::getDrawCount();
        runFrames(1);
        const uint64_t drawn = Random::getDrawCount() - before;
        ASSERT_EQ(drawn % kFireworkDraws, 0u) << "frame " << f;
        for (uint64_t n = 0; n < drawn / kFireworkDraws; ++n) {
            times.push_back(f * frame);
            jinglesAfter.push_back(plays("highscore.mp3"));
        }
    }
    ASSERT_EQ(times.size(), 6u);
    for (size_t i = 0; i < times.size(); ++i) {
        // Firework 2, for example, has to come between 0.4 and 0.6 seconds. One frame is added at
        // the upper end because a moment inside a frame is seen only when that frame has run.
        EXPECT_GE(times[i], 0.2 * i - 1e-9) << "firework " << i;
        EXPECT_LE(times[i], 0.2 * (i + 1) + frame + 1e-9) << "firework " << i;
    }
    // Fireworks in one frame share one reading; only distinct frames tell the jingle's rhythm.
    for (size_t i = 0; i + 1 < times.size(); ++i) {
        if (times[i] != times[i + 1] && (i == 0 || times[i - 1] != times[i])) {
            // The jingle sounds with fireworks 0, 2 and 4. After fireworks 0 and 1 the count is 1,
            // after 2 and 3 it is 2, after 4 and 5 it is 3.
            EXPECT_EQ(jinglesAfter[i], static_cast<int>(i / 2 + 1)) << "after firework " << i;
        }
    }
    EXPECT_EQ(plays("highscore.mp3"), 3);
}

TEST_F(BannerTest, HighscoreFlagRefusedShowAddsNoFireworks) {
    const uint64_t before = Random::getDrawCount();
    ASSERT_TRUE(flag->show());
    EXPECT_FALSE(flag->show());
    runSeconds(1.5);
    EXPECT_FALSE(flag->show());
    runSeconds(1.5);
    // The count starts before show here, so the six numbers drawn by show itself are included: 6 +
    // 6 * 164 = 990. A refused show that still planned fireworks would raise it.
    EXPECT_EQ(Random::getDrawCount() - before, 6 + 6 * kFireworkDraws);
    EXPECT_EQ(plays("highscore.mp3"), 3);
}

TEST_F(BannerTest, HighscoreFlagScrollsThenFadesAndStops) {
    ASSERT_TRUE(flag->show());
    flag->setVelocityY(-400);  // what the play scene gives it
    const float startY = flag->getPositionY();
    runSeconds(0.5);
    // At 400 units a second, half a second moves the flag down by 200.
    EXPECT_NEAR(flag->getPositionY(), startY - 200, 1);
    flag->fadeToHide();
    runSeconds(0.75);
    EXPECT_TRUE(flag->isVisible());
    // Half the opacity after 0.75 seconds means a fade of 1.5 seconds. The next 0.77 carry it just
    // past the end, where the flag hides and its velocity is cleared.
    EXPECT_NEAR(flag->getOpacity(), 128, 8);
    runSeconds(0.77);
    EXPECT_FALSE(flag->isVisible());
    EXPECT_EQ(flag->getVelocity(), Vec2(0, 0));
    const float stoppedY = flag->getPositionY();
    runSeconds(0.2);
    EXPECT_FLOAT_EQ(flag->getPositionY(), stoppedY);
    EXPECT_FALSE(flag->show()) << "a flag is shown once in its life";
}

TEST_F(BannerTest, RestingMissionBannerIgnoresFadeToHide) {
    EXPECT_FALSE(card->isVisible());
    EXPECT_FALSE(card->isShown());
    EXPECT_EQ(card->getOpacity(), 255);
    const Vec2 at = card->getPosition();
    // A card that is not up has nothing to fade. It must start no action, or its next show could
    // begin half faded or out of place.
    card->fadeToHide();
    EXPECT_EQ(card->getNumberOfRunningActions(), 0u);
    runSeconds(1);
    EXPECT_FALSE(card->isVisible());
    EXPECT_EQ(card->getOpacity(), 255);
    EXPECT_EQ(card->getPosition(), at);
}

TEST_F(BannerTest, MissionBannerDropsInHoldsAndFliesOut) {
    RefPtr<Achievement> record = mission(7);
    ASSERT_TRUE(card->show(record.get()));
    auto* cache = SpriteFrameCache::getInstance();
    EXPECT_EQ(card->getMissionPicture()->getSpriteFrame(), cache->getSpriteFrameByName("t_m7.png"));
    EXPECT_EQ(card->getHeadingPicture()->getSpriteFrame(), cache->getSpriteFrameByName("h_complete.png"));
    EXPECT_EQ(plays("mission_complete.mp3"), 1);
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(card->getPosition(), Vec2(5, cardOutY()));

    // Drop-in with an overshoot below the resting height.
    float lowest = card->getPositionY();
    // The lowest point is recorded along the way, because the overshoot is over by the time the
    // card has settled at its resting height.
    for (int f = 0; f < 62; ++f) {
        runFrames(1);
        lowest = std::min(lowest, card->getPositionY());
    }
    EXPECT_LT(lowest, cardRestY() - 1);
    EXPECT_NEAR(card->getPositionY(), cardRestY(), 1e-3f);
    EXPECT_FLOAT_EQ(card->getPositionX(), 5);

    runSeconds(2.9);  // 3.93 s in: still holding
    EXPECT_NEAR(card->getPositionY(), cardRestY(), 1e-3f);
    EXPECT_EQ(card->getOpacity(), 255);
    EXPECT_TRUE(card->isShown());

    // Fly-out: pulls back first, then leaves upward while fading.
    bool pulledBack = false;
    for (int f = 0; f < 24; ++f) {
        runFrames(1);
        // Remembers a dip seen in any frame: the pull-back lasts only a moment, and the card is
        // already on its way up when the loop ends.
        pulledBack = pulledBack || card->getPositionY() < cardRestY() - 1;
    }
    EXPECT_TRUE(pulledBack);
    EXPECT_TRUE(card->isVisible());
    EXPECT_GT(card->getOpacity(), 0);
    EXPECT_LT(card->getOpacity(), 255);
    runSeconds(0.5);  // 4.85 s in
    EXPECT_FALSE(card->isVisible());
    EXPECT_FALSE(card->isShown());
    EXPECT_NEAR(card->getPositionY(), cardOutY(), 1e-3f);

    RefPtr<Achievement> next = mission(8);
    ASSERT_TRUE(card->show(next.get())) << "shown again once the first has flown out";
    // The fly-out faded the card, so show has to bring the full opacity back.
    EXPECT_EQ(card->getOpacity(), 255);
    EXPECT_EQ(card->getMissionPicture()->getSpriteFrame(), cache->getSpriteFrameByName("t_m8.png"));
}

// Two seconds in, the card is holding at its resting height. The refused call must leave
// everything as it is: the first mission's picture stays and the sound is not played again.
TEST_F(BannerTest, MissionBannerRefusesASecondShowWhileUp) {
    RefPtr<Achievement> first = mission(3);
    RefPtr<Achievement> second = mission(4);
    ASSERT_TRUE(card->show(first.get()));
    runSeconds(2);
    EXPECT_FALSE(card->show(second.get()));
    EXPECT_EQ(card->getMissionPicture()->getSpriteFrame(),
              SpriteFrameCache::getInstance()->getSpriteFrameByName("t_m3.png"));
    EXPECT_EQ(plays("mission_complete.mp3"), 1);
    EXPECT_FALSE(card->show(nullptr));
}

TEST_F(BannerTest, MissionPicturesAreAtMostThreeHundredUnitsWide) {
    // Pictures of unusual widths under ids no mission uses.
    RefPtr<Texture> texture = Texture::createRenderTarget(600, 42);
    struct Case {
        int id;
        float width;
        float scale;
    };
    // A picture wider than 300 is scaled by 300 / width and a narrower one is left alone. So 600
    // gives 0.5 and 250 stays at 1; 300 and 301 stand on either side of the limit.
    const Case cases[] = {{40, 600, 0.5f}, {41, 250, 1.0f}, {42, 300, 1.0f}, {43, 301, 300.0f / 301}};
    auto* cache = SpriteFrameCache::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE("width " + std::to_string(c.width));
        const std::string name = "t_m" + std::to_string(c.id) + ".png";
        // The frame is registered under the name the card builds from the mission id, such as
        // t_m40.png, so show finds it like a real picture.
        cache->addSpriteFrame(SpriteFrame::create(texture.get(), Rect(0, 0, c.width, 42), false, Vec2(), Size(c.width, 42)), name);
        // The card is still up from the pass before and would refuse the next mission without this
        // reset.
        card->resetSelf();
        RefPtr<Achievement> record = mission(c.id);
        ASSERT_TRUE(card->show(record.get()));
        EXPECT_FLOAT_EQ(card->getMissionPicture()->getScale(), c.scale);
    }
    // Every real mission picture fits too.
    for (int id = 0; id < 30; ++id) {
        card->resetSelf();
        RefPtr<Achievement> record = mission(id);
        ASSERT_TRUE(card->show(record.get()));
        Sprite* picture = card->getMissionPicture();
        EXPECT_EQ(picture->getSpriteFrame(), cache->getSpriteFrameByName("t_m" + std::to_string(id) + ".png"));
        // The little above 300 leaves room for rounding when the width is multiplied by the scale.
        EXPECT_LE(picture->getContentSize().width * picture->getScale(), 300.001f) << "mission " << id;
    }
}

}  // namespace
