// The bot: its model of the leap against the panda's real one, what it does about each kind of
// thing that comes down, and whole seeded runs past the first season change.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GameTest.h"
#include "engine/core/Stage.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/RunRecorder.h"
#include "game/autoplay/RunStats.h"
#include "game/panda/PandaSprite.h"
#include "game/play/GameData.h"
#include "game/play/GameScene.h"
#include "game/spawn/EnemySprite.h"
#include "game/spawn/PoolEnemy.h"
#include "game/spawn/SpawnHandler.h"

using namespace engine;

namespace {

// The bot sees the game through its own calls, while the fixture turns its wishes into touches and
// advances the frames. The recorder is shared by the whole process and is reset on both sides of a
// test, so that no kills or packs carry over.
class AutoPlayTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        RunRecorder::getInstance()->reset();
    }
    void TearDown() override {
        GameTest::TearDown();
        RunRecorder::getInstance()->reset();
    }

    // A frame with the bot's tap, if it wants one, posted as a finger's.
    void botFrame() {
        // The bot is asked once per frame, before the frame runs. Both ends of the touch are
        // posted ahead of that frame, so each wish is a complete tap and no finger stays down into
        // the next question.
        if (bot.wantsTap()) {
            Stage::getInstance()->postTouch(TouchPhase::Began, 0, Vec2(240, 400));
            Stage::getInstance()->postTouch(TouchPhase::Ended, 0, Vec2(240, 400));
            ++taps;
        }
        runFrames(1);
    }
    static bool falling(const PandaSprite* panda) {
        return panda->getState() == PandaSprite::STATE_FALL_LEFT || panda->getState() == PandaSprite::STATE_FALL_RIGHT;
    }

    AutoPlayer bot;
    int taps = 0;
};

// Follows the real panda frame by frame and asks the bot's model for the box at the same moment.
// If the panda's leap is changed, the model has to change with it, or the bot plans with wrong
// landing times.
TEST_F(AutoPlayTest, ItsLeapIsThePandasLeap) {
    if (!assetsAvailable()) GTEST_SKIP() << "no built assets in " << TWINSTALKS_ASSET_DIR;
    GameScene* scene = startRun();
    scene->getSpawnHandler()->setState(SpawnHandler::State::Stopped);
    PandaSprite* panda = scene->getPanda();
    Scheduler* scheduler = Stage::getInstance()->getScheduler();
    const double interval = Stage::getInstance()->getAnimationInterval();
    // The second leap starts where the first one landed, so the order of the two values matters:
    // from the left first, then back from the right.
    for (bool fromLeft : {true, false}) {
        ASSERT_EQ(panda->isOnLeftStalk(), fromLeft);
        // The model's clock starts one frame into the leap. It counts scaled time, because the
        // scheduler's time scale stretches or shortens what a frame is worth to the panda.
        float elapsed = static_cast<float>(interval) * scheduler->getTimeScale();
        tap();
        int airborne = 0;
        while (panda->getState() != PandaSprite::STATE_CLIMB) {
            const Rect box = panda->getCollisionBox(panda->getState());
            const Rect model = AutoPlayer::leapBox(fromLeft, elapsed);
            ASSERT_NEAR(box.getMidX(), model.getMidX(), 0.01f) << "at " << elapsed << " s";
            ASSERT_NEAR(box.getMidY(), model.getMidY(), 0.01f) << "at " << elapsed << " s";
            ASSERT_FLOAT_EQ(box.size.width, model.size.width);
            ASSERT_LT(elapsed, AutoPlayer::LEAP_DURATION);
            // The scale is read before the frame runs, so the step added is the one that frame is
            // about to use. The other order would apply a changed scale one frame late.
            elapsed += static_cast<float>(interval) * scheduler->getTimeScale();
            runFrames(1);
            ASSERT_LT(++airborne, 100);
        }
        // Together with the check inside the loop this pins the landing to a single frame: in the
        // air while the time is below LEAP_DURATION, climbing as soon as it is reached. The small
        // allowance covers the rounding of the summed steps.
        EXPECT_GE(elapsed, AutoPlayer::LEAP_DURATION - 1e-4f);
        const Rect climb = panda->getCollisionBox(PandaSprite::STATE_CLIMB);
        EXPECT_EQ(climb, AutoPlayer::climbBox(!fromLeft));
        runFrames(1);
    }
}

TEST_F(AutoPlayTest, MeetsEachKindAsAGoodPlayerWould) {
    if (!assetsAvailable()) GTEST_SKIP() << "no built assets in " << TWINSTALKS_ASSET_DIR;
    // Dodge asks only that the panda comes through unhurt. Kill and Shield ask for that as well,
    // and for a counted kill or a collected pack on top.
    enum class Want { Dodge, Kill, Shield };
    struct Case {
        const char* name;
        int code;
        int side;
        Want want;
        int kind;  // RunStats kind of the kill wanted
    };
    // The panda starts on the left stalk.
    const Case cases[] = {
        {"a monkey down the panda's stalk", SpawnHandler::CODE_MONKEY, 0, Want::Dodge, -1},
        {"an egg down the panda's stalk", SpawnHandler::CODE_EGG, 0, Want::Dodge, -1},
        {"a snake down the panda's stalk", SpawnHandler::CODE_SNAKE, 0, Want::Dodge, -1},
        {"an orangutan down the panda's stalk", SpawnHandler::CODE_ORANGUTAN, 1, Want::Dodge, -1},
        {"a bird diving at the panda", SpawnHandler::CODE_BIRD, 1, Want::Kill, EnemySprite::KIND_BIRD},
        {"a fox on a laundry line", SpawnHandler::CODE_FOX, 0, Want::Kill, EnemySprite::KIND_FOX},
        {"a monkey's watermelon thrown at the panda", SpawnHandler::CODE_MONKEY, 1, Want::Kill, RunStats::WATERMELON},
        {"a shield pack on the far stalk", SpawnHandler::CODE_SHIELD, 1, Want::Shield, -1},
    };
    // Each case gets a fresh run with a stopped director, so the one thing spawned is what the bot
    // has to answer. A fall ends the wait early; otherwise 360 frames pass.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameScene* scene = startRun();
        ASSERT_NE(scene, nullptr);
        scene->getSpawnHandler()->setState(SpawnHandler::State::Stopped);
        scene->getSpawnHandler()->spawn(c.code, c.side);
        PandaSprite* panda = scene->getPanda();
        for (int f = 0; f < 360 && !falling(panda); ++f) botFrame();
        EXPECT_FALSE(falling(panda));
        // An extra life can take a hit without a fall, so not falling is not proof enough that the
        // bot got out of the way.
        EXPECT_EQ(panda->getExtraLives(), 1) << "a hit took the extra life";
        const RunStats& stats = RunRecorder::getInstance()->getStats();
        // The kind is used as an index only here. The other cases carry -1, which must never reach
        // the array.
        if (c.want == Want::Kill) {
            EXPECT_EQ(stats.getKills()[c.kind], 1) << RunStats::kindName(c.kind);
        }
        if (c.want == Want::Shield) {
            EXPECT_TRUE(panda->isShieldOn());
            EXPECT_EQ(stats.getPacks(), 1);
        }
        Stage::getInstance()->reset();
        // The handler is set again after the reset, so that the next case starts with the back key
        // connected.
        Stage::getInstance()->setBackKeyHandler([] { GameScene::dispatchBackKey(); });
    }
}

TEST_F(AutoPlayTest, KillsAreCountedWhereThePandaMakesThemAndNowhereElse) {
    if (!assetsAvailable()) GTEST_SKIP() << "no built assets in " << TWINSTALKS_ASSET_DIR;
    GameScene* scene = startRun();
    SpawnHandler* director = scene->getSpawnHandler();
    director->setState(SpawnHandler::State::Stopped);
    const RunStats& stats = RunRecorder::getInstance()->getStats();
    // Cleared by a season change, inside the screen: the game's kill total moves, the run's
    // kills do not.
    director->spawn(SpawnHandler::CODE_BIRD, 1);
    director->spawn(SpawnHandler::CODE_MONKEY, 1);
    runFrames(20);
    // The total may hold kills from before this point, so the checks below use differences from
    // it.
    const int totalBefore = GameData::getInstance()->getTotalEnemyKill();
    scene->changeSeason(1, false);
    runFrames(2);
    EXPECT_EQ(GameData::getInstance()->getTotalEnemyKill(), totalBefore + 2);
    for (int kind = 0; kind < RunStats::KINDS; ++kind) EXPECT_EQ(stats.getKills()[kind], 0) << RunStats::kindName(kind);
    // A bird met in the savage form is a kill, counted once.
    PandaSprite* panda = scene->getPanda();
    panda->setBonus(PandaSprite::STATE_SAVAGE);
    director->spawn(SpawnHandler::CODE_BIRD, 0);
    // Exactly one enemy may be live; otherwise the front of the list need not be the bird just
    // spawned.
    ASSERT_EQ(PoolEnemy::getInstance()->getListOnLive().size(), 1u);
    EnemySprite* bird = PoolEnemy::getInstance()->getListOnLive().front().get();
    const Rect box = bird->getCollisionRect();
    const Rect savage = panda->getCollisionBox(PandaSprite::STATE_SAVAGE);
    // Moves the bird by the distance between the two box centres, since a collision box need not
    // be centred on the sprite's position. With centres at (100, 700) and (60, 300) the bird moves
    // by (-40, -400), and the boxes then share a centre.
    bird->setPosition(bird->getPosition() + Vec2(savage.getMidX() - box.getMidX(), savage.getMidY() - box.getMidY()));
    runFrames(5);
    EXPECT_EQ(stats.getKills()[EnemySprite::KIND_BIRD], 1);
    // Two from the season change and one from the panda. A bird counted on several of the five
    // frames would give more.
    EXPECT_EQ(GameData::getInstance()->getTotalEnemyKill(), totalBefore + 3);
}

TEST_F(AutoPlayTest, SeededRunsPassTheFirstSeasonChange) {
    if (!assetsAvailable()) GTEST_SKIP() << "no built assets in " << TWINSTALKS_ASSET_DIR;
    for (uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The seed must be set before the run starts, as it is meant for the next run.
        RunRecorder::getInstance()->setNextSeed(seed);
        GameScene* scene = startRun();
        // Ends at the first season change, at a fall or after 60000 frames. After a fall the
        // season is still 0, so the check below fails and reports the score reached.
        for (int f = 0; f < 60000 && scene->getSeason() == 0 && !falling(scene->getPanda()); ++f) botFrame();
        EXPECT_NE(scene->getSeason(), 0) << "score " << GameData::getInstance()->getScore();
        EXPECT_GT(GameData::getInstance()->getScore(), 2000);
        Stage::getInstance()->reset();
    }
}

// Goes through three states in which a tap is useless: no run at all, in mid-leap, and falling
// after a game over. In each the bot has to hold still, even with an enemy close by.
TEST_F(AutoPlayTest, WantsNoTapWhenThePandaCannotLeap) {
    if (!assetsAvailable()) GTEST_SKIP() << "no built assets in " << TWINSTALKS_ASSET_DIR;
    EXPECT_FALSE(bot.wantsTap()) << "no run";
    GameScene* scene = startRun();
    scene->getSpawnHandler()->setState(SpawnHandler::State::Stopped);
    tap();
    ASSERT_EQ(scene->getPanda()->getState(), PandaSprite::STATE_LEAP_RIGHTWARD);
    // A monkey right above the landing point: a planner would want out, but the panda is mid-air.
    scene->getSpawnHandler()->spawn(SpawnHandler::CODE_MONKEY, 1);
    EXPECT_FALSE(bot.wantsTap());
    scene->getPanda()->fall(PandaSprite::STATE_FALL_RIGHT);
    scene->onGameOver(0);
    runFrames(1);
    EXPECT_FALSE(bot.wantsTap()) << "falling";
}

}  // namespace
