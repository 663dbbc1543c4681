/*
 * Checks how the pools create, list and release enemies, knots, laundry lines and shield packs. A
 * pool keeps a list of live objects while the stage holds the sprites, so most tests look at both
 * sides: whether the list forgot an object and whether the object still has a parent. Objects are
 * often held in a RefPtr, so that they can still be examined after both have let go. The last
 * tests cover placement, mirroring and the art for each season.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTest.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/play/GameScene.h"
#include "game/spawn/ItemSprite.h"
#include "game/spawn/KNotSprite.h"
#include "game/spawn/LaundrySprite.h"
#include "game/spawn/PoolEnemy.h"
#include "game/spawn/PoolItem.h"
#include "game/spawn/PoolKNot.h"
#include "game/spawn/PoolLaundry.h"
#include "game/spawn/SpawnHandler.h"

using namespace engine;

namespace {

class SpawnPoolTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        if (!assetsAvailable()) GTEST_SKIP() << "built assets missing in " TWINSTALKS_ASSET_DIR;
        scene = startRun();
        scene->getSpawnHandler()->setState(SpawnHandler::State::Stopped);
        // Without this the knot would count in every later check of the live list.
        PoolKNot::getInstance()->killAll();  // the knot of the first frame
    }
    static bool shows(const Sprite* sprite, const std::string& frame) {
        return sprite->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName(frame));
    }

    GameScene* scene = nullptr;
};

TEST_F(SpawnPoolTest, ObtainAlwaysMakesANewObjectOnTheStage) {
    PoolEnemy* pool = PoolEnemy::getInstance();
    EnemySprite* first = pool->obtain(EnemySprite::KIND_EGG, 0);
    EnemySprite* second = pool->obtain(EnemySprite::KIND_EGG, 0);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->isRunning());
    EXPECT_EQ(first->getParent(), second->getParent());
    // A list returned by value holds its own references. That is why the loop below can free
    // enemies while walking it, and why their parents can still be read afterwards.
    auto live = pool->getListOnLive();
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(live[0].get(), first);  // creation order
    // The copy survives freeing during a walk.
    for (auto& enemy : live) pool->free(enemy.get());
    EXPECT_TRUE(pool->getListOnLive().empty());
    EXPECT_EQ(live.size(), 2u);
    EXPECT_EQ(live[0]->getParent(), nullptr);
}

TEST_F(SpawnPoolTest, ListIntoABufferReusesItAndFreeAllLeavesTheStageAlone) {
    PoolItem* pool = PoolItem::getInstance();
    ItemSprite* item = pool->obtain();
    std::vector<RefPtr<ItemSprite>> buffer;
    // One entry fits in the reserved space, so an unchanged data pointer below proves that the
    // pool filled this buffer and did not swap in another.
    buffer.reserve(4);
    const auto* storage = buffer.data();
    pool->getListOnLive(buffer);
    ASSERT_EQ(buffer.size(), 1u);
    EXPECT_EQ(buffer.data(), storage);
    // Unlike killAll() on the knots and lines, freeAll() only empties the list. The stage still
    // keeps the item alive, so the raw pointer stays usable below.
    pool->freeAll();
    pool->getListOnLive(buffer);
    EXPECT_TRUE(buffer.empty());
    EXPECT_NE(item->getParent(), nullptr);  // still on the stage, only forgotten
}

TEST_F(SpawnPoolTest, DeletingAPoolReleasesItsLiveList) {
    RefPtr<ItemSprite> item = PoolItem::getInstance()->obtain();
    // Counted while the pool still lists the item; deleting the pool must give back exactly one
    // reference.
    const unsigned held = item->getReferenceCount();
    PoolItem::deleteInstance();
    // Asking for the instance after deletion gives null and does not make a new pool.
    EXPECT_EQ(PoolItem::getInstance(), nullptr);
    EXPECT_EQ(item->getReferenceCount(), held - 1);
    // Spawning a pack without its pool places nothing and does not crash.
    scene->getSpawnHandler()->spawn(SpawnHandler::CODE_SHIELD, 0);
}

TEST_F(SpawnPoolTest, SceneryIsFreedOnceItsTopEdgeIsPast500BelowTheScreen) {
    struct Case {
        float top;
        bool freed;
    };
    // The limit itself still counts as inside: a top edge at -500 stays, and at -501 it is freed.
    for (const Case& c : {Case{-499, false}, Case{-500, false}, Case{-501, true}}) {
        // The references keep the three sprites valid after the frame has freed them, which the
        // clean-up at the end of the loop relies on.
        RefPtr<Sprite> made[] = {PoolKNot::getInstance()->obtain(true), PoolLaundry::getInstance()->obtain(),
                                 PoolItem::getInstance()->obtain()};
        for (auto& s : made) s->setPositionY(c.top);  // anchored at the top-left corner
        // The position alone frees nothing; the check is made as the frame runs.
        runFrames(1);
        EXPECT_EQ(PoolKNot::getInstance()->getListOnLive().empty(), c.freed) << c.top;
        EXPECT_EQ(PoolLaundry::getInstance()->getListOnLive().empty(), c.freed) << c.top;
        EXPECT_EQ(PoolItem::getInstance()->getListOnLive().empty(), c.freed) << c.top;
        PoolKNot::getInstance()->killAll();
        PoolLaundry::getInstance()->killAll();
        // Clears the pack for the next round, as killAll() does for the others. In the -501 round
        // the pack has already left the list when this is called.
        PoolItem::getInstance()->free(static_cast<ItemSprite*>(made[2].get()));
    }
}

TEST_F(SpawnPoolTest, KillAllTakesEveryKnotAndLineOffTheStage) {
    PoolKNot* knots = PoolKNot::getInstance();
    PoolLaundry* lines = PoolLaundry::getInstance();
    knots->killAll();  // an empty pool: nothing happens
    std::vector<RefPtr<Sprite>> made;
    // Alternates the sides: left, right, left.
    for (int i = 0; i < 3; ++i) made.emplace_back(knots->obtain(i % 2 == 0));
    for (int i = 0; i < 2; ++i) made.emplace_back(lines->obtain());
    knots->killAll();
    lines->killAll();
    EXPECT_TRUE(knots->getListOnLive().empty());
    EXPECT_TRUE(lines->getListOnLive().empty());
    for (auto& sprite : made) EXPECT_EQ(sprite->getParent(), nullptr);
}

TEST_F(SpawnPoolTest, KnotsSitFlushWithTheScreenEdgeAndMirrorOneVariant) {
    PoolKNot* knots = PoolKNot::getInstance();
    int firstSeen = 0, secondSeen = 0;
    // The variant is not chosen by the caller, so several knots are made on each side to let both
    // variants turn up.
    for (int i = 0; i < 16; ++i) {
        const bool left = i % 2 == 0;
        KNotSprite* knot = knots->obtain(left);
        const Size size = knot->getContentSize();
        // Positions are of the top-left corner, so a right knot starts its own width before the
        // edge: one 40 wide would sit at 440 and end at 480.
        EXPECT_EQ(knot->getPositionX(), left ? 0 : 480 - size.width);
        // With the top edge a full height above 800, the bottom edge lies exactly at 800, and the
        // knot enters from above the screen.
        EXPECT_EQ(knot->getPositionY(), 800 + size.height);
        const bool first = shows(knot, "knot_01.png");
        ASSERT_TRUE(first || shows(knot, "knot_02.png"));
        (first ? firstSeen : secondSeen)++;
        // The first variant is drawn for the left stalk, the second for the right one.
        EXPECT_EQ(knot->isFlippedX(), left != first) << i;
    }
    EXPECT_GT(firstSeen, 0);
    EXPECT_GT(secondSeen, 0);
}

TEST_F(SpawnPoolTest, SceneryArtFollowsTheSeason) {
    struct Case {
        int season;
        const char* line;
        const char* knotA;
        const char* knotB;
    };
    // Season 9 has no art of its own here and shows the same frames as season 0.
    const Case cases[] = {
        {0, "laundry0.png", "knot_01.png", "knot_02.png"}, {5, "laundry1.png", "knot_11.png", "knot_12.png"},
        {6, "laundry3.png", "knot_21.png", "knot_22.png"}, {3, "laundry2.png", "knot_31.png", "knot_32.png"},
        {9, "laundry0.png", "knot_01.png", "knot_02.png"},
    };
    for (const Case& c : cases) {
        // The season is set before obtain(), as the art is checked on sprites made afterwards.
        PoolLaundry::getInstance()->setSeason(c.season);
        PoolKNot::getInstance()->setSeason(c.season);
        EXPECT_TRUE(shows(PoolLaundry::getInstance()->obtain(), c.line)) << c.season;
        KNotSprite* knot = PoolKNot::getInstance()->obtain(true);
        // Either variant may come, so both names of the season's pair are accepted.
        EXPECT_TRUE(shows(knot, c.knotA) || shows(knot, c.knotB)) << c.season;
    }
}

TEST_F(SpawnPoolTest, ShieldPackPlacementAndPoints) {
    RefPtr<ItemSprite> pack = PoolItem::getInstance()->obtain();
    const Size size = pack->getContentSize();
    pack->setSide(1);
    // The right edge ends at 448, which is 32 short of 480 and mirrors the left position of 32.
    EXPECT_EQ(pack->getPosition(), Vec2(448 - size.width, 800 + size.height));
    EXPECT_TRUE(pack->isFlippedX());
    pack->setSide(0);
    EXPECT_EQ(pack->getPosition(), Vec2(32, 800 + size.height));
    EXPECT_FALSE(pack->isFlippedX());
    // A side other than 0 or 1 must leave the pack as it was, here on side 0.
    pack->setSide(5);
    EXPECT_EQ(pack->getSide(), 0);
    EXPECT_EQ(pack->getPosition(), Vec2(32, 800 + size.height));
    EXPECT_EQ(pack->getScore(), 40);
    // Drops earlier sounds, so the log read below holds only what getKilled() caused.
    audio()->clearLog();
    pack->getKilled();
    EXPECT_TRUE(PoolItem::getInstance()->getListOnLive().empty());
    EXPECT_EQ(pack->getParent(), nullptr);
    // rfind() from position 0 can match only at the start, so this tests for a prefix: being
    // killed must play no effect.
    for (const std::string& call : audio()->getLog()) EXPECT_EQ(call.rfind("playEffect", 0), std::string::npos) << call;
}

}  // namespace
