/*
 * Checks how birds, foxes, monkeys and thrown melons move, by comparing their positions and
 * velocities with values worked out from the geometry. Enemies enter through the spawner, which is
 * stopped so that nothing else appears, and melons come from their own pool or from a monkey's
 * throw. Some tests run real frames and allow for the frame length; others place an enemy and call
 * update(0), so that a decision is tested without any movement. Enemies and melons are freed
 * between table cases because the pools are shared within a run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "GameTest.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Stage.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/overlay/PoolExplosion.h"
#include "game/overlay/PoolTextAlert.h"
#include "game/play/GameData.h"
#include "game/play/GameScene.h"
#include "game/spawn/BirdSprite.h"
#include "game/spawn/FoxSprite.h"
#include "game/spawn/MonkeySprite.h"
#include "game/spawn/PoolBulletEnemy.h"
#include "game/spawn/PoolEnemy.h"
#include "game/spawn/SpawnHandler.h"
#include "game/spawn/WatermelonSprite.h"

using namespace engine;

namespace {

// Factor from radians, as atan2 returns them, to degrees.
constexpr float kDegrees = 180 / std::numbers::pi_v<float>;

class EnemyMotionTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        if (!assetsAvailable()) GTEST_SKIP() << "built assets missing in " TWINSTALKS_ASSET_DIR;
        scene = startRun();
        director = scene->getSpawnHandler();
        director->setState(SpawnHandler::State::Stopped);
    }
    // Relies on the spawner appending the new enemy to the live list. The result is null if that
    // enemy is of another class than T.
    template <typename T>
    T* spawn(int code, int side) {
        director->spawn(code, side);
        return dynamic_cast<T*>(PoolEnemy::getInstance()->getListOnLive().back().get());
    }
    // Game seconds per frame: the stage's interval multiplied by the scheduler's time scale, so
    // tolerances built from it follow slow motion too.
    float frameTime() const {
        return static_cast<float>(Stage::getInstance()->getAnimationInterval()) *
               Stage::getInstance()->getScheduler()->getTimeScale();
    }
    // Returns a copy of the list, whose references keep the melons alive even if the pool drops
    // them while a caller loops.
    std::vector<RefPtr<WatermelonSprite>> melons() const { return PoolBulletEnemy::getInstance()->getListOnLive(); }

    GameScene* scene = nullptr;
    SpawnHandler* director = nullptr;
};

TEST_F(EnemyMotionTest, BirdFliesInHoversThenDivesMirroredOnTheRight) {
    // What was seen on the first frame of the dive; a negative start time means the bird has not
    // dived yet.
    struct Dive {
        float startTime = -1;
        Vec2 velocity;
        float rotation = 0;
    };
    // References are held because a diving bird may leave the screen and be freed during the 240
    // frames, while its delay and hover height are still read afterwards.
    RefPtr<BirdSprite> birds[2] = {spawn<BirdSprite>(SpawnHandler::CODE_BIRD, 0), spawn<BirdSprite>(SpawnHandler::CODE_BIRD, 1)};
    Dive dives[2];
    float arrivedAt[2] = {-1, -1};
    // In from just above the screen at 400 units a second.
    const float flyIn = (birds[0]->getContentSize().height + 100) / 400.0f;
    float t = 0;
    for (int frame = 0; frame < 240; ++frame) {
        runFrames(1);
        // Time is added after the frame has run, so recorded moments are frame ends and can lag
        // the true event by up to a frame.
        t += frameTime();
        for (int i = 0; i < 2; ++i) {
            BirdSprite* bird = birds[i].get();
            if (arrivedAt[i] < 0 && bird->isArrived()) {
                arrivedAt[i] = t;
                EXPECT_EQ(bird->getPositionY(), bird->getHoverY());
                EXPECT_EQ(bird->getPositionY(), 800 - 100);
            }
            if (!bird->isArrived()) {
                EXPECT_FALSE(bird->isAttacked());
            }
            // Taken once, on the first frame that reports the attack, because the bird accelerates
            // from then on and a later velocity would no longer show the aim.
            if (dives[i].startTime < 0 && bird->isAttacked()) {
                dives[i] = {t, bird->getVelocity(), bird->getRotation()};
            }
        }
    }
    for (int i = 0; i < 2; ++i) {
        ASSERT_GE(dives[i].startTime, 0) << "bird " << i << " never dived";
        // The top edge starts one bird height above the screen top at 800 and stops at 700, a
        // distance of height + 100 covered at 400 a second.
        EXPECT_NEAR(arrivedAt[i], flyIn, 2 * frameTime());
        // It hovers for its own delay counted from its arrival, not from its creation.
        EXPECT_NEAR(dives[i].startTime - arrivedAt[i], birds[i]->getAttackDelay(), 2 * frameTime()) << i;
        EXPECT_GE(birds[i]->getAttackDelay(), 1);
        EXPECT_LT(birds[i]->getAttackDelay(), 2);
        EXPECT_EQ(birds[i]->getAcceleration(), Vec2(2, 2));
    }
    // The dive aims from the left hover spot at (408, 110); the right bird mirrors it.
    const Size size = birds[0]->getContentSize();
    // The position is the top left corner, so the centre lies half a width to the right of the
    // left bird's x of 0 and half a height below its hover line.
    const Vec2 centre(size.width / 2, birds[0]->getHoverY() - size.height / 2);
    // Angle below the horizontal, from the drop and the distance to the target. The measured
    // velocity has its y negated for the comparison because downward is negative.
    const float aim = std::atan2(centre.y - 110, 408 - centre.x);
    EXPECT_NEAR(std::atan2(-dives[0].velocity.y, dives[0].velocity.x), aim, 2e-3);
    EXPECT_NEAR(dives[0].velocity.length(), 500, 1);
    EXPECT_NEAR(dives[1].velocity.x, -dives[0].velocity.x, 1);
    EXPECT_NEAR(dives[1].velocity.y, dives[0].velocity.y, 1);
    EXPECT_EQ(dives[0].rotation, 30);
    EXPECT_EQ(dives[1].rotation, -30);
}

TEST_F(EnemyMotionTest, FoxTurnsAtTheEndsOfItsLine) {
    struct Case {
        float dx;          // start x relative to the turning point
        bool atRight;
        int sideBefore;
        bool turns;
    };
    // The turn needs the fox to be strictly past its point, and it then snaps back onto it.
    // Landing exactly there leaves side and position alone, so a fox that has just turned does not
    // turn again at once.
    const Case cases[] = {
        {1, true, 0, true},    // one past rightX - w: back to it, side 1, flipped
        {0, true, 0, false},   // exactly on it: no turn
        {-1, false, 1, true},  // one short of leftX: back to it, side 0
        {0, false, 1, false},
    };
    for (const Case& c : cases) {
        auto* fox = spawn<FoxSprite>(SpawnHandler::CODE_FOX, c.sideBefore);
        ASSERT_NE(fox, nullptr);
        const float w = fox->getContentSize().width;
        // Position is the left edge, so on the right the limit is rightX minus the fox's width:
        // the fox turns when its right edge reaches the line.
        const float turnX = c.atRight ? fox->getRightX() - w : static_cast<float>(fox->getLeftX());
        fox->setPositionX(turnX + c.dx);
        const Vec2 before = fox->getPosition();
        fox->update(0);  // no time passes: only the turn acts
        if (c.turns) {
            EXPECT_EQ(fox->getPositionX(), turnX);
            const int side = c.atRight ? 1 : 0;
            EXPECT_EQ(fox->getSide(), side);
            EXPECT_EQ(fox->isFlippedX(), side == 1);
            // Side 0 walks right at 200 and side 1 walks left; the scroll speed in y, checked
            // below, is untouched by the turn.
            EXPECT_EQ(fox->getVelocity().x, side == 0 ? 200 : -200);
        } else {
            EXPECT_EQ(fox->getPosition(), before);
            EXPECT_EQ(fox->getSide(), c.sideBefore);
        }
        EXPECT_EQ(fox->getVelocity().y, -400);
        PoolEnemy::getInstance()->free(fox);
    }
}

TEST_F(EnemyMotionTest, FoxDashesOnceTheBambooHasScrolledHalfAScreen) {
    auto* fox = spawn<FoxSprite>(SpawnHandler::CODE_FOX, 1);
    // H = 800 at the game speed of 400: half a screen takes one second.
    EXPECT_FLOAT_EQ(fox->getDashDelay(), 1.0f);
    // Starting from the middle gives the fox about 200 units of walking before the dash. A turn on
    // the way would flip the velocity and fail the -200 check in the loop.
    fox->setPositionX(240);
    fox->setPositionY(700);
    // Stops while the next frame would reach the one-second mark; the small margin absorbs
    // rounding in the summed frame times. The two frames that follow then carry it past the mark.
    while (fox->getRunTime() + frameTime() < 1.0f - 1e-4f) {
        runFrames(1);
        ASSERT_FALSE(fox->isDashed());
        ASSERT_FLOAT_EQ(fox->getVelocity().x, -200);
    }
    runFrames(2);
    ASSERT_TRUE(fox->isDashed());
    EXPECT_FALSE(fox->isWalking());
    // Read after the dash has begun, so half a unit of tolerance covers a small change in this
    // speed since then.
    const float dash = GameData::getInstance()->getVelocityXMaxAtTime();
    EXPECT_NEAR(fox->getVelocity().x, -dash, 0.5f);
    EXPECT_EQ(fox->getAcceleration().x, 0);  // set only by the first turn after the dash
    // One unit beyond the left end forces a turn without waiting: the speed changes sign, keeps
    // its dash size and gains the acceleration.
    fox->setPositionX(static_cast<float>(fox->getLeftX()) - 1);
    fox->update(0);
    EXPECT_NEAR(fox->getVelocity().x, dash, 0.5f);
    EXPECT_EQ(fox->getAcceleration().x, 2.0f);
}

TEST_F(EnemyMotionTest, MonkeyThrowsOnceItsTopEdgeComesDownFarEnough) {
    struct Case {
        bool doubleThrower;
        float y;
        bool throws;
    };
    // The limits are inclusive: a single thrower starts at 430 but not at 431, a double thrower at
    // 550 but not at 551. At 550 the flag alone decides.
    const Case cases[] = {{false, 431, false}, {false, 430, true}, {false, 550, false},
                          {true, 551, false},  {true, 550, true},  {true, 300, true}};
    for (const Case& c : cases) {
        auto* monkey = spawn<MonkeySprite>(SpawnHandler::CODE_MONKEY, 0);
        monkey->setDoubleAttack(c.doubleThrower);
        // With no velocity and a zero time step the monkey stays exactly at the tabled height when
        // the decision is made.
        monkey->setVelocity(0, 0);
        monkey->setPositionY(c.y);
        monkey->update(0);
        EXPECT_EQ(monkey->isAttacking(), c.throws) << c.doubleThrower << " at " << c.y;
        PoolEnemy::getInstance()->free(monkey);
    }
}

TEST_F(EnemyMotionTest, MonkeyThrowAnglesSpeedsAndReleasePoint) {
    struct Case {
        int side;
        bool doubleThrower;
        float launchAngle;  // degrees above the horizontal, towards the other stalk
        size_t melons;
    };
    // From the left both throwers launch at 45 degrees. From the right the double one mirrors that
    // as 180 - 45 = 135, while the single one throws flatter, at 145.
    const Case cases[] = {{0, false, 45, 1}, {1, false, 145, 1}, {0, true, 45, 2}, {1, true, 135, 2}};
    for (const Case& c : cases) {
        // Melons of the previous case would otherwise be counted as thrown by this monkey.
        PoolBulletEnemy::getInstance()->freeAll();
        auto* monkey = spawn<MonkeySprite>(SpawnHandler::CODE_MONKEY, c.side);
        // It comes down at rest on its last picture, the eighth, and ends its throw there.
        const SpriteFrame* rest = SpriteFrameCache::getInstance()->getSpriteFrameByName("monkey_8.png");
        EXPECT_EQ(monkey->getSpriteFrame(), rest);
        monkey->setDoubleAttack(c.doubleThrower);
        monkey->setVelocity(0, 0);
        monkey->setPositionY(400);
        audio()->clearLog();
        std::vector<float> speeds;
        std::vector<RefPtr<WatermelonSprite>> seen;
        for (int frame = 0; frame < 60; ++frame) {
            // Read before the frame runs, because a single throw takes the speed in force during
            // that frame and the value can change later. Double throws use a fixed 500.
            const float expectedSpeed = c.doubleThrower ? 500 : GameData::getInstance()->getWatermelonAttackSpeed();
            runFrames(1);
            for (auto& melon : melons()) {
                // A melon stays in the live list for many frames, so known ones are skipped. This
                // keeps one entry in speeds for each entry in seen, at the same index.
                if (std::find(seen.begin(), seen.end(), melon) != seen.end()) continue;
                seen.push_back(melon);
                speeds.push_back(expectedSpeed);
            }
        }
        ASSERT_EQ(seen.size(), c.melons) << "side " << c.side << " double " << c.doubleThrower;
        EXPECT_TRUE(playedEffect("throw.mp3"));
        for (size_t i = 0; i < seen.size(); ++i) {
            WatermelonSprite* melon = seen[i].get();
            const float up = melon->getVelocityY() + 400;  // the game speed was taken off
            EXPECT_NEAR(std::atan2(up, melon->getVelocityX()) * kDegrees, c.launchAngle, 1e-3);
            EXPECT_NEAR(std::hypot(up, melon->getVelocityX()), speeds[i], 0.1f);
            const Vec2 m = monkey->getPosition();
            // The release point is 54 in from the monkey's left edge on side 0. On side 1 the
            // melon's right edge is 56 in from the monkey's right edge, so the melon's own width
            // comes off as well.
            const float x = c.side == 0 ? m.x + 54 : m.x + monkey->getContentSize().width - 56 - melon->getContentSize().width;
            EXPECT_EQ(melon->getStartX(), x);
            EXPECT_EQ(melon->getStartY(), m.y - 16);
        }
        // Frame indices start at 0, so 7 is the eighth picture.
        EXPECT_EQ(monkey->getCurrentFrame(), 7);
        EXPECT_EQ(monkey->getSpriteFrame(), rest);
        PoolEnemy::getInstance()->free(monkey);
    }
}

TEST_F(EnemyMotionTest, MelonLaunchVelocityAndParabola) {
    struct Case {
        float gameSpeed;
        float vx, vy;
    };
    // An angle of -45 points up: 500 gives 353.55 on both axes, and the game speed is taken off
    // the vertical part. At 400 that leaves -46.45, at 200 it leaves 153.55.
    for (const Case& c : {Case{400, 353.55f, -46.45f}, Case{200, 353.55f, 153.55f}}) {
        WatermelonSprite* melon = PoolBulletEnemy::getInstance()->obtain();
        // A leftover tilt, as a reused melon might carry, which the launch has to set back to 0.
        melon->setRotation(40);
        melon->releaseSefl(100, 400, 500, -45, c.gameSpeed);
        EXPECT_NEAR(melon->getVelocityX(), c.vx, 0.01f);
        EXPECT_NEAR(melon->getVelocityY(), c.vy, 0.01f);
        EXPECT_EQ(melon->getPosition(), Vec2(100, 400));
        EXPECT_EQ(melon->getRotation(), 0);
        float highest = 400, peakTime = 0;
        for (int frame = 0; frame < 40; ++frame) {
            runFrames(1);
            const float t = melon->getFlightTime();
            // Recomputed from the launch values, not integrated.
            EXPECT_NEAR(melon->getPositionX(), 100 + melon->getVelocityX() * t, 1e-3);
            // The 200 is half of a downward pull of 400. The rise therefore ends after vy / 400
            // seconds: 153.55 / 400 is about 0.38, the peak time expected below.
            EXPECT_NEAR(melon->getPositionY(), 400 + melon->getVelocityY() * t - 200 * t * t, 1e-3);
            if (melon->getPositionY() > highest) {
                highest = melon->getPositionY();
                peakTime = t;
            }
        }
        if (c.vy > 0) {
            EXPECT_NEAR(peakTime, 0.38f, frameTime());
        } else {
            EXPECT_EQ(highest, 400);  // seen on the screen it never rises
        }
        PoolBulletEnemy::getInstance()->free(melon);
    }
}

TEST_F(EnemyMotionTest, MelonWithoutSpeedStaysAndLeavesOnlyAtTheSides) {
    struct Case {
        float x;  // centre
        bool gone;
    };
    // Borrowed just to learn the width that the table's limits depend on, then returned before the
    // cases start.
    WatermelonSprite* probe = PoolBulletEnemy::getInstance()->obtain();
    const float half = probe->getContentSize().width / 2;
    PoolBulletEnemy::getInstance()->free(probe);
    // A melon goes once it is wholly outside the 480 wide screen. At -half its right edge is
    // exactly at 0 and it stays; half a unit further it is gone. The right side works the same
    // way.
    const Case cases[] = {{240, false}, {-half, false}, {-half - 0.5f, true}, {480 + half, false}, {480 + half + 0.5f, true}};
    for (const Case& c : cases) {
        RefPtr<WatermelonSprite> melon = PoolBulletEnemy::getInstance()->obtain();
        // Zero launch speed means no motion at all: the game speed of 400 is not applied either,
        // so the melon must still be at its start after ten frames.
        melon->releaseSefl(c.x, -300, 0, -45, 400);  // below the screen: that alone does not remove it
        runFrames(10);
        EXPECT_EQ(melon->getParent() == nullptr, c.gone) << c.x;
        if (!c.gone) {
            EXPECT_EQ(melon->getPosition(), Vec2(c.x, -300)) << c.x;
            // A melon that left the screen has already been taken out of play, so just the
            // remaining ones are freed here.
            PoolBulletEnemy::getInstance()->free(melon.get());
        }
    }
}

TEST_F(EnemyMotionTest, SmashedMelonShowsBurstAndPointsOnlyForModesZeroAndOne) {
    struct Case {
        int mode;
        bool effects;
    };
    GameData* data = GameData::getInstance();
    // The mode decides the visible effects alone; the sound, the kill count and the return to the
    // pool happen in all three cases.
    for (const Case& c : {Case{0, true}, Case{1, true}, Case{2, false}}) {
        // Holds the melon past getKilled(), which detaches it, so that its parent can still be
        // checked.
        RefPtr<WatermelonSprite> melon = PoolBulletEnemy::getInstance()->obtain();
        melon->releaseSefl(240, 400, 0, -45, 400);
        const size_t bursts = PoolExplosion::getInstance()->getLiveCount();
        const size_t popups = PoolTextAlert::getInstance()->getLiveCount();
        const int kills = data->getTotalEnemyKill();
        audio()->clearLog();
        melon->getKilled(c.mode);
        EXPECT_TRUE(playedEffect("hit_watermelon.mp3")) << c.mode;
        EXPECT_EQ(data->getTotalEnemyKill(), kills + 1) << c.mode;
        // Compares for growth rather than for an exact number, so the test does not depend on how
        // many bursts one smash creates.
        EXPECT_EQ(PoolExplosion::getInstance()->getLiveCount() > bursts, c.effects) << c.mode;
        EXPECT_EQ(PoolTextAlert::getInstance()->getLiveCount() > popups, c.effects) << c.mode;
        EXPECT_EQ(melon->getParent(), nullptr) << c.mode;
        EXPECT_TRUE(melons().empty()) << c.mode;
    }
    EXPECT_EQ(melons().size(), 0u);
}

}  // namespace
