/*
 * Checks what distinguishes the enemy kinds: class, score, art, hit box, death sound and seasonal
 * look. Enemies come from the pool of a freshly started run whose spawner is stopped, so the live
 * list holds just what a test obtains. Positions refer to an enemy's top left corner with y
 * pointing up, which is why the expected boxes subtract both an offset and a height from y.
 * Killing an enemy hands it back to the pool, so a test that inspects it afterwards holds its own
 * reference.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "GameTest.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/overlay/PoolTextAlert.h"
#include "game/play/GameData.h"
#include "game/play/GameScene.h"
#include "game/spawn/BirdSprite.h"
#include "game/spawn/EggSprite.h"
#include "game/spawn/FoxSprite.h"
#include "game/spawn/MonkeySprite.h"
#include "game/spawn/OrangutanSprite.h"
#include "game/spawn/PoolEnemy.h"
#include "game/spawn/SnakeSprite.h"
#include "game/spawn/SpawnHandler.h"

using namespace engine;

namespace {

class EnemyKindTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        if (!assetsAvailable()) GTEST_SKIP() << "built assets missing in " TWINSTALKS_ASSET_DIR;
        // The pool is fetched after the run starts because it belongs to that run; a pointer taken
        // earlier could refer to a pool deleted with an older run.
        scene = startRun();
        scene->getSpawnHandler()->setState(SpawnHandler::State::Stopped);
        pool = PoolEnemy::getInstance();
    }
    // Looks the picture up in the shared cache, so it can be compared with the frame an enemy is
    // showing.
    static SpriteFrame* frame(const std::string& name) {
        return SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }

    GameScene* scene = nullptr;
    PoolEnemy* pool = nullptr;
};

TEST_F(EnemyKindTest, PoolBuildsEachKindAndABirdForAnythingElse) {
    struct Case {
        int kind;
        const std::type_info& type;
        int code;
        int score;
    };
    // Codes outside 0 to 5 fall back to a bird on both sides of the range: 6 and -1 both report
    // type 0 and score 20.
    const Case cases[] = {
        {0, typeid(BirdSprite), 0, 20},     {1, typeid(FoxSprite), 1, 20},   {2, typeid(MonkeySprite), 2, 40},
        {3, typeid(OrangutanSprite), 3, 40}, {4, typeid(EggSprite), 4, 40},  {5, typeid(SnakeSprite), 5, 40},
        {6, typeid(BirdSprite), 0, 20},     {-1, typeid(BirdSprite), 0, 20},
    };
    for (const Case& c : cases) {
        EnemySprite* enemy = pool->obtain(c.kind, 0);
        // Must stop the test on null, since the typeid below dereferences the pointer to get the
        // object's actual class.
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(typeid(*enemy), c.type) << c.kind;
        EXPECT_EQ(enemy->getType(), c.code) << c.kind;
        EXPECT_EQ(enemy->getScore(), c.score) << c.kind;  // no missions done: no bonus
        EXPECT_EQ(enemy->getAnchorPoint(), Vec2::ANCHOR_TOP_LEFT) << c.kind;
        EXPECT_GT(enemy->getContentSize().width, 0) << c.kind << ": its art is missing";
    }
}

TEST_F(EnemyKindTest, KongChanceDecidesTheVariant) {
    struct Case {
        int chance;
        int kongs;  // of 20
    };
    // The listed chances have a certain outcome, so the counts are exact: -5 acts like 0, and 99
    // is already enough for 20 out of 20.
    for (const Case& c : {Case{0, 0}, Case{-5, 0}, Case{100, 20}, Case{99, 20}}) {
        int kongs = 0;
        for (int i = 0; i < 20; ++i) {
            auto* orangutan = dynamic_cast<OrangutanSprite*>(pool->obtain(EnemySprite::KIND_ORANGUTAN, c.chance));
            ASSERT_NE(orangutan, nullptr);
            kongs += orangutan->getKong() ? 1 : 0;
        }
        EXPECT_EQ(kongs, c.kongs) << c.chance;
    }
}

TEST_F(EnemyKindTest, KongLooksDifferentButScoresAndSoundsTheSame) {
    auto* kong = dynamic_cast<OrangutanSprite*>(pool->obtain(EnemySprite::KIND_ORANGUTAN, 100));
    auto* plain = dynamic_cast<OrangutanSprite*>(pool->obtain(EnemySprite::KIND_ORANGUTAN, 0));
    ASSERT_TRUE(kong && plain);
    // Both come from the same kind code; the chance passed to obtain() alone selects the picture
    // and, with it, the hit box.
    EXPECT_TRUE(kong->isFrameDisplayed(frame("kong_1.png")));
    EXPECT_TRUE(plain->isFrameDisplayed(frame("turtle_1.png")));
    kong->setPosition(100, 500);
    plain->setPosition(100, 500);
    // The box hangs from the top left corner at (100, 500): 10 in from the left, its top 15 down
    // at 485 and its bottom 65 lower at 420. The plain one spans 460 to 490.
    EXPECT_EQ(kong->getCollisionRect(), Rect(110, 500 - 15 - 65, 60, 65));
    EXPECT_EQ(plain->getCollisionRect(), Rect(110, 500 - 10 - 30, 55, 30));
    EXPECT_EQ(kong->getScore(), plain->getScore());
}

TEST_F(EnemyKindTest, DeathPlaysTheKindsSoundShowsPointsAndFrees) {
    struct Case {
        int kind;
        const char* sound;
    };
    const Case cases[] = {{0, "hit_bird.mp3"},     {1, "hit_fox.mp3"},       {2, "hit_monkey.mp3"},
                          {3, "hit_tortoise.mp3"}, {4, "hit_eggsnake.mp3"}, {5, "hit_eggsnake.mp3"}};
    GameData* data = GameData::getInstance();
    for (const Case& c : cases) {
        // The reference keeps the enemy alive through getKilled(), which takes it off its parent
        // and out of the live list before the last checks read it.
        RefPtr<EnemySprite> enemy = pool->obtain(c.kind, 0);
        enemy->setPosition(200, 400);
        // Cleared for each case because eggs and snakes share one sound, and the egg's entry would
        // otherwise satisfy the snake's check.
        audio()->clearLog();
        const int kills = data->getTotalEnemyKill();
        const size_t popups = PoolTextAlert::getInstance()->getLiveCount();
        enemy->getKilled(true);
        EXPECT_TRUE(playedEffect(c.sound)) << c.kind;
        EXPECT_EQ(data->getTotalEnemyKill(), kills + 1) << c.kind;
        EXPECT_EQ(PoolTextAlert::getInstance()->getLiveCount(), popups + 1) << c.kind;
        EXPECT_TRUE(pool->getListOnLive().empty()) << c.kind;
        EXPECT_EQ(enemy->getParent(), nullptr) << c.kind;
    }
    // Without points: the sound and the count, no pop-up.
    EnemySprite* egg = pool->obtain(EnemySprite::KIND_EGG, 0);
    const size_t popups = PoolTextAlert::getInstance()->getLiveCount();
    egg->getKilled(false);
    EXPECT_EQ(PoolTextAlert::getInstance()->getLiveCount(), popups);
}

TEST_F(EnemyKindTest, EggAndSnakeArtAndBoxFollowTheSeason) {
    struct Case {
        int season;
        const char* egg;
        Rect eggBox;  // left, top, width, height as the art gives them
        const char* snakeFirst;
        size_t snakeFrames;
        Rect snakeBox;
    };
    // Seasons 0 and 4 share the default art. The other rows change the pictures, the number of
    // snake frames and the boxes together, so new art needs its box adjusted with it.
    const Case cases[] = {
        {0, "bacony.png", {0, 15, 85, 20}, "snake_1.png", 3, {0, 20, 150, 20}},
        {4, "bacony.png", {0, 15, 85, 20}, "snake_1.png", 3, {0, 20, 150, 20}},
        {5, "bacony1.png", {0, 30, 95, 20}, "luoi_0.png", 8, {0, 25, 145, 20}},
        {6, "bacony2.png", {0, 35, 95, 20}, "luoi_10.png", 8, {0, 25, 145, 20}},
        {3, "bacony3.png", {0, 25, 95, 20}, "tacke_0.png", 5, {0, 20, 145, 20}},
    };
    for (const Case& c : cases) {
        // Set before obtaining, so that both enemies are built under this season.
        pool->setSeason(c.season);
        EnemySprite* egg = pool->obtain(EnemySprite::KIND_EGG, 0);
        EnemySprite* snake = pool->obtain(EnemySprite::KIND_SNAKE, 0);
        EXPECT_TRUE(egg->isFrameDisplayed(frame(c.egg))) << c.season;
        EXPECT_FALSE(egg->isAnimating()) << c.season;
        EXPECT_TRUE(snake->isFrameDisplayed(frame(c.snakeFirst))) << c.season;
        EXPECT_TRUE(snake->isAnimating()) << c.season;
        EXPECT_EQ(snake->getFrameCount(), c.snakeFrames) << c.season;
        for (EnemySprite* e : {egg, snake}) e->setPosition(10, 300);
        // Turns a box measured down from the art's top left corner into world coordinates for an
        // enemy at (10, 300). The first egg box {0, 15, 85, 20} becomes x 10, y 300 - 15 - 20 =
        // 265, with width and height unchanged.
        const auto box = [](const Rect& r) { return Rect(10 + r.origin.x, 300 - r.origin.y - r.size.height, r.size.width, r.size.height); };
        EXPECT_EQ(egg->getCollisionRect(), box(c.eggBox)) << c.season;
        EXPECT_EQ(snake->getCollisionRect(), box(c.snakeBox)) << c.season;
    }
    // The lizards swing back: the last three frames return along the first ones.
    pool->setSeason(6);
    EnemySprite* lizard = pool->obtain(EnemySprite::KIND_SNAKE, 0);
    // Of the eight frames the first five run from luoi_10 to luoi_14 and three lead back, so index
    // 5 is luoi_13 and index 7 is luoi_11, next to the first picture when the loop restarts.
    EXPECT_EQ(lizard->getFrame(5), frame("luoi_13.png"));
    EXPECT_EQ(lizard->getFrame(7), frame("luoi_11.png"));
}

TEST_F(EnemyKindTest, HitBoxIsNotMirroredAndTouchingCounts) {
    EnemySprite* bird = pool->obtain(EnemySprite::KIND_BIRD, 0);
    bird->setSide(1);
    bird->setPosition(100, 500);
    // Bird box (10, 35, 60, 25) from the top-left corner, the same on the right side.
    const Rect expected(110, 500 - 35 - 25, 60, 25);
    EXPECT_EQ(bird->getCollisionRect(), expected);
    // The bird's box covers x 110 to 170 and y 440 to 465, edges included. A left edge at 170 hits
    // and one at 170.5 misses; a top at 430 + 10 = 440 hits and one at 429 + 10.5 = 439.5 misses.
    struct Case {
        Rect panda;
        bool hit;
    };
    const Case cases[] = {
        {Rect(170, 440, 10, 10), true},    // touches the right edge
        {Rect(170.5f, 440, 10, 10), false},
        {Rect(100, 430, 10, 10), true},    // touches the bottom edge at y 440
        {Rect(100, 429, 10, 10.5f), false},
        {Rect(120, 445, 5, 5), true},
    };
    for (const Case& c : cases) EXPECT_EQ(bird->checkCollision(c.panda), c.hit) << c.panda.origin.x << "," << c.panda.origin.y;
}

TEST_F(EnemyKindTest, UnknownSideChangesNothing) {
    EnemySprite* monkey = pool->obtain(EnemySprite::KIND_MONKEY, 0);
    monkey->setSide(1);
    const Vec2 placed = monkey->getPosition();
    // Sides are 0 and 1. Any placement or flip done for 2 would show against the position saved
    // after the valid call.
    monkey->setSide(2);
    EXPECT_EQ(monkey->getSide(), 1);
    EXPECT_EQ(monkey->getPosition(), placed);
    EXPECT_TRUE(monkey->isFlippedX());
}

}  // namespace
