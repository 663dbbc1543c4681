/*
 * Checks where the spawn handler puts each enemy, shield pack and laundry line, which way it
 * faces, how fast it starts, and when an enemy is taken out of the play area. SetUp starts a run
 * and stops the spawn handler, so the tests ask for each sprite themselves. Spawned sprites are
 * picked up from the back of their pool's live list, which ties the checks to new sprites being
 * appended there. Expected places are worked out from each sprite's own content size, which is why
 * the built assets are needed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "GameTest.h"
#include "engine/core/RefPtr.h"
#include "game/play/GameScene.h"
#include "game/spawn/FoxSprite.h"
#include "game/spawn/ItemSprite.h"
#include "game/spawn/LaundrySprite.h"
#include "game/spawn/MonkeySprite.h"
#include "game/spawn/OrangutanSprite.h"
#include "game/spawn/PoolEnemy.h"
#include "game/spawn/PoolItem.h"
#include "game/spawn/PoolLaundry.h"
#include "game/spawn/SpawnHandler.h"

using namespace engine;

namespace {

constexpr float W = 480;
constexpr float H = 800;

class EnemyPlacementTest : public GameTest {
protected:
    // GTEST_SKIP returns from SetUp at once, so scene and director stay null. The test body is
    // then not run, but the base TearDown still is, which is why the base SetUp has to come first.
    void SetUp() override {
        GameTest::SetUp();
        if (!assetsAvailable()) GTEST_SKIP() << "built assets missing in " TWINSTALKS_ASSET_DIR;
        scene = startRun();
        director = scene->getSpawnHandler();
        // The last test expects the live list to be empty once its egg is gone, so an enemy
        // spawned by the run itself during a frame would break it.
        director->setState(SpawnHandler::State::Stopped);
    }
    // Gives null when no enemy is live. The laundry test relies on that to show that a plain line
    // brings no enemy. The pointer is borrowed and holds no reference.
    EnemySprite* newest() const {
        auto live = PoolEnemy::getInstance()->getListOnLive();
        return live.empty() ? nullptr : live.back().get();
    }

    GameScene* scene = nullptr;
    SpawnHandler* director = nullptr;
};

TEST_F(EnemyPlacementTest, EachKindEntersJustAboveTheTopOfItsStalk) {
    // x of the picture's left edge as a function of its width w.
    struct Case {
        int code;
        int side;
        float fromLeft;   // left edge = fromLeft ...
        float fromRight;  // ... or W - fromRight - w
        bool flipped;
        bool scrolls;     // moves down with the bamboo from the start
    };
    // In each row -1 marks the edge that is not used, and fromLeft wins whenever it is 0 or more.
    const Case cases[] = {
        {SpawnHandler::CODE_BIRD, 0, 0, -1, false, false},
        {SpawnHandler::CODE_BIRD, 1, -1, 0, true, false},
        {SpawnHandler::CODE_MONKEY, 0, 25, -1, false, true},
        {SpawnHandler::CODE_MONKEY, 1, -1, 25, true, true},
        {SpawnHandler::CODE_EGG, 0, 0, -1, false, true},
        {SpawnHandler::CODE_EGG, 1, -1, 0, true, true},
        {SpawnHandler::CODE_SNAKE, 0, 0, -1, false, true},
        {SpawnHandler::CODE_SNAKE, 1, -1, 0, true, true},
        // The orangutan is mirrored: side 0 is the right stalk.
        {SpawnHandler::CODE_ORANGUTAN, 0, -1, 30, true, true},
        {SpawnHandler::CODE_ORANGUTAN, 1, 30, -1, false, true},
    };
    for (const Case& c : cases) {
        director->spawn(c.code, c.side);
        EnemySprite* enemy = newest();
        ASSERT_NE(enemy, nullptr);
        const Size size = enemy->getContentSize();
        // For the monkey on side 1 this gives 480 - 25 - w, so its right edge is 25 units short of
        // the right side of the screen.
        const float x = c.fromLeft >= 0 ? c.fromLeft : W - c.fromRight - size.width;
        // Positions are top-left corners, so a y of 800 plus the height puts the bottom edge
        // exactly on the top of the screen.
        EXPECT_EQ(enemy->getPosition(), Vec2(x, H + size.height)) << "code " << c.code << " side " << c.side;
        EXPECT_EQ(enemy->isFlippedX(), c.flipped) << "code " << c.code << " side " << c.side;
        EXPECT_EQ(enemy->getSide(), c.side) << "code " << c.code;
        EXPECT_EQ(enemy->getVelocity().x, 0) << "code " << c.code;
        if (c.scrolls) {
            // An upper bound rather than an exact value, because the orangutan adds its own climb
            // to the 400 of the bamboo.
            EXPECT_LE(enemy->getVelocity().y, -400) << "code " << c.code;
        } else {
            EXPECT_EQ(enemy->getVelocity().y, 0) << "code " << c.code;
        }
        // With the list emptied after each case, a spawn that adds nothing makes newest() null
        // instead of returning the previous enemy.
        PoolEnemy::getInstance()->free(enemy);
    }
    // Side -1 picks a stalk: the enemy is on one of the two placements.
    director->spawn(SpawnHandler::CODE_EGG, -1);
    EXPECT_TRUE(newest()->getSide() == 0 || newest()->getSide() == 1);
}

TEST_F(EnemyPlacementTest, OrangutansClimbDownFasterThanTheBamboo) {
    struct Case {
        int level;
        float least, most;  // climb relative to the bamboo
    };
    for (const Case& c : {Case{1, 25, 75}, Case{400, 125, 175}}) {  // level 400: every one a kong
        director->reset();
        // Counting from 1 means that level 1 makes no call and level 400 makes 399.
        for (int i = 1; i < c.level; ++i) director->levelUp();
        for (int i = 0; i < 10; ++i) {
            director->spawn(SpawnHandler::CODE_ORANGUTAN, i % 2);
            auto* orangutan = dynamic_cast<OrangutanSprite*>(newest());
            ASSERT_NE(orangutan, nullptr);
            // The 30 only separates the two cases, false for level 1 and true for level 400. It
            // does not test where the change happens.
            EXPECT_EQ(orangutan->getKong(), c.level > 30);
            // Downward speed is negative y, so a velocity of -450 becomes 450 - 400 = 50, inside
            // the range from 25 up to but not including 75.
            const float climb = -orangutan->getVelocity().y - 400;
            EXPECT_GE(climb, c.least);
            EXPECT_LT(climb, c.most);
        }
    }
}

TEST_F(EnemyPlacementTest, ShieldPackScrollsOnItsStalk) {
    for (int side : {0, 1}) {
        director->spawn(SpawnHandler::CODE_SHIELD, side);
        // The pack of the first pass is not freed here, so the second pass depends on the new one
        // being last.
        ItemSprite* pack = PoolItem::getInstance()->getListOnLive().back().get();
        const Size size = pack->getContentSize();
        EXPECT_EQ(pack->getPosition(), Vec2(side == 0 ? 32 : W - 32 - size.width, H + size.height));
        EXPECT_EQ(pack->isFlippedX(), side == 1);
        EXPECT_EQ(pack->getVelocity(), Vec2(0, -400));
    }
}

TEST_F(EnemyPlacementTest, LaundryLineAndFoxStandingOnIt) {
    struct Case {
        int side;
        bool flipped;
        float runX;  // +1 right, -1 left
    };
    // Side -1 must give the same result as side 0 here, unlike the egg above, which may land on
    // either stalk.
    for (const Case& c : {Case{0, false, 1}, Case{1, true, -1}, Case{-1, false, 1}}) {
        director->spawn(SpawnHandler::CODE_FOX, c.side);
        LaundrySprite* line = PoolLaundry::getInstance()->getListOnLive().back().get();
        auto* fox = dynamic_cast<FoxSprite*>(newest());
        ASSERT_NE(fox, nullptr);
        const Size size = fox->getContentSize();
        EXPECT_EQ(line->getPosition(), Vec2(0, H + line->getContentSize().height));
        EXPECT_EQ(line->getVelocity(), Vec2(0, -400));
        // Both values are top edges, so the fox's lowest fifth overlaps the line. A fox 100 high
        // has its bottom edge 20 below the line's top.
        EXPECT_FLOAT_EQ(fox->getPositionY(), line->getPositionY() + 0.8f * size.height) << c.side;
        EXPECT_GE(fox->getPositionX(), 24) << c.side;
        EXPECT_LE(fox->getPositionX(), W - 24 - size.width) << c.side;
        EXPECT_EQ(fox->isFlippedX(), c.flipped) << c.side;
        EXPECT_EQ(fox->getSide(), c.side == 1 ? 1 : 0) << c.side;
        EXPECT_EQ(fox->getVelocity(), Vec2(c.runX * 200, -400)) << c.side;  // walking: half the game speed
        // The lines stay live but every fox must go, or the final check that no enemy is live
        // would fail.
        PoolEnemy::getInstance()->free(fox);
    }
    director->spawn(SpawnHandler::CODE_LAUNDRY, 1);  // a line only ever goes against the left edge
    EXPECT_EQ(PoolLaundry::getInstance()->getListOnLive().back()->getPositionX(), 0);
    EXPECT_EQ(newest(), nullptr);
}

TEST_F(EnemyPlacementTest, LeavesThePlayAreaOnlyPastItsMargins) {
    // The box of an egg: left edge x, top edge y (anchored top-left).
    RefPtr<EnemySprite> probe = PoolEnemy::getInstance()->obtain(EnemySprite::KIND_EGG, 0);
    const Size size = probe->getContentSize();
    // The probe is only there for its size, which the table below needs. It goes back so that the
    // live list starts out empty.
    PoolEnemy::getInstance()->free(probe.get());
    struct Case {
        const char* where;
        float x, y;
        bool gone;
    };
    // Apart from the two rows that are well inside, each row sits exactly on a margin, where the
    // egg stays, or half a unit past it, where it goes. With a width of 60, x = -160 stays and x =
    // -160.5 goes.
    const Case cases[] = {
        {"right edge at -100", -100 - size.width, 400, false},
        {"right edge past -100", -100.5f - size.width, 400, true},
        {"left edge at W+100", W + 100, 400, false},
        {"left edge past W+100", W + 100.5f, 400, true},
        {"top edge at -H/2", 200, -H / 2, false},
        {"top edge at -H", 200, -H, false},
        {"top edge below -H", 200, -H - 0.5f, true},
        {"bottom edge on the top of the screen", 200, H + size.height, false},
        {"bottom edge at H+100", 200, H + 100 + size.height, false},
        {"bottom edge past H+100", 200, H + 100.5f + size.height, true},
    };
    for (const Case& c : cases) {
        RefPtr<EnemySprite> egg = PoolEnemy::getInstance()->obtain(EnemySprite::KIND_EGG, 0);
        egg->setPosition(c.x, c.y);
        // One frame is enough for the check to act. The rows on the exact margin hold only if the
        // egg does not drift in that frame.
        runFrames(1);
        // The RefPtr keeps the egg readable after the scene and the pool have let go of it.
        EXPECT_EQ(egg->getParent() == nullptr, c.gone) << c.where;
        EXPECT_EQ(PoolEnemy::getInstance()->getListOnLive().empty(), c.gone) << c.where;
        // An egg that is gone has already left the live list, so only the ones still in play are
        // handed back.
        if (!c.gone) PoolEnemy::getInstance()->free(egg.get());
    }
}

}  // namespace
