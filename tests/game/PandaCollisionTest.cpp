#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "GameTest.h"
#include "engine/core/Store.h"
#include "game/missions/MyAchievement.h"
#include "game/overlay/PoolTextAlert.h"
#include "game/panda/PandaSprite.h"
#include "game/play/GameData.h"
#include "game/play/GameScene.h"
#include "game/spawn/EnemySprite.h"
#include "game/spawn/ItemSprite.h"
#include "game/spawn/PoolBulletEnemy.h"
#include "game/spawn/PoolEnemy.h"
#include "game/spawn/PoolItem.h"
#include "game/spawn/SpawnHandler.h"
#include "game/spawn/WatermelonSprite.h"

using namespace engine;

namespace {

constexpr int kBird = 0, kFox = 1, kMonkey = 2, kEgg = EnemySprite::KIND_EGG;

// The panda's frame step against staged contacts: nothing spawns by itself, and each test puts
// enemies, melons and packs right on the panda's hit box before the frame that tests them.
class PandaCollisionTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        if (!assetsAvailable()) GTEST_SKIP() << "built assets missing in " TWINSTALKS_ASSET_DIR;
        scene = startRun();
        scene->getSpawnHandler()->setState(SpawnHandler::State::Stopped);
        panda = scene->getPanda();
        // Count the game-over reports on their way to the play scene.
        panda->setOnGameOver([this](int reason) {
            reports.push_back(reason);
            scene->onGameOver(reason);
        });
    }
    Vec2 boxCentre() const {
        const Rect box = panda->getCollisionBox(panda->getState());
        return {box.getMidX(), box.getMidY()};
    }
    // An enemy of `kind` held still with its hit box centred on the panda's.
    EnemySprite* enemyOnPanda(int kind) {
        EnemySprite* enemy = PoolEnemy::getInstance()->obtain(kind, 0);
        enemy->setSide(0);
        enemy->setVelocity(0, 0);
        enemy->setAcceleration(0, 0);
        const Rect r = enemy->getCollisionRect();
        enemy->setPosition(enemy->getPosition() + (boxCentre() - Vec2(r.getMidX(), r.getMidY())));
        return enemy;
    }
    template <typename T>
    T* onPanda(T* sprite) {
        const Rect r = sprite->getBoundingBox();
        sprite->setPosition(sprite->getPosition() + (boxCentre() - Vec2(r.getMidX(), r.getMidY())));
        return sprite;
    }
    size_t liveEnemies() const { return PoolEnemy::getInstance()->getListOnLive().size(); }
    void leapAndRun(int frames) {
        tap();
        runFrames(frames);
    }

    GameScene* scene = nullptr;
    PandaSprite* panda = nullptr;
    std::vector<int> reports;
};

TEST_F(PandaCollisionTest, ShieldThenExtraLifeThenAFall) {
    panda->setEnableShield(true);
    enemyOnPanda(kMonkey);
    GameData::getInstance()->increaseEnemyKill(kBird);  // a streak the absorbed hit breaks
    runFrames(1);
    EXPECT_EQ(liveEnemies(), 0u);  // killed by the hit it dealt
    EXPECT_FALSE(panda->isShieldOn());
    EXPECT_EQ(panda->getExtraLives(), 1);
    EXPECT_EQ(GameData::getInstance()->getCountEnemyKill(), 0);
    EXPECT_TRUE(playedEffect("shield_off.mp3"));

    enemyOnPanda(kMonkey);
    runFrames(1);
    EXPECT_EQ(panda->getExtraLives(), 0);
    EXPECT_TRUE(panda->isRecovering());
    // Half a second without collisions: a monkey on the panda now does nothing.
    enemyOnPanda(kMonkey);
    runFrames(10);
    EXPECT_EQ(panda->getState(), PandaSprite::STATE_CLIMB);
    runFrames(25);
    EXPECT_EQ(panda->getState(), PandaSprite::STATE_FALL_LEFT);
    EXPECT_EQ(reports, std::vector<int>({0}));
    EXPECT_FALSE(scene->isRunning());
}

TEST_F(PandaCollisionTest, OneHitTakesTheShieldWhateverItsCharges) {
    panda->setEnableShield(true);
    panda->setEnableShield(true);
    ASSERT_EQ(panda->getShieldCharges(), 2);
    enemyOnPanda(kMonkey);
    runFrames(1);
    EXPECT_FALSE(panda->isShieldOn());
    EXPECT_EQ(panda->getShieldCharges(), 0);
    EXPECT_EQ(panda->getExtraLives(), 1);
}

TEST_F(PandaCollisionTest, TwoContactsInOneFrame) {
    struct Case { bool leaping; bool falls; };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.leaping ? "leaping" : "climbing");
        scene = startRun();
        scene->getSpawnHandler()->setState(SpawnHandler::State::Stopped);
        panda = scene->getPanda();
        reports.clear();
        panda->setOnGameOver([this](int reason) {
            reports.push_back(reason);
            scene->onGameOver(reason);
        });
        if (c.leaping) leapAndRun(10);
        enemyOnPanda(kMonkey);
        enemyOnPanda(kMonkey);
        enemyOnPanda(kMonkey);
        runFrames(1);
        EXPECT_EQ(panda->getExtraLives(), 0);
        const bool fell = panda->getState() == PandaSprite::STATE_FALL_LEFT ||
                          panda->getState() == PandaSprite::STATE_FALL_RIGHT;
        EXPECT_EQ(fell, c.falls);
        // However many fatal contacts a frame has, the fall starts and is reported once.
        EXPECT_EQ(reports, c.falls ? std::vector<int>({0}) : std::vector<int>());
    }
}

TEST_F(PandaCollisionTest, EachFormIsHitRightUpToTheEdgesOfItsBox) {
    // The game's boxes, from the panda's point: left, right, bottom, top. A contact on the edge
    // counts; half a unit beyond it does not.
    const struct {
        int state;
        float left, right, bottom, top;
    } boxes[] = {
        {PandaSprite::STATE_CLIMB, -25.5f, 24.5f, -7.5f, 27.5f},
        {PandaSprite::STATE_LEAP_RIGHTWARD, -31.5f, 31.5f, -31.5f, 31.5f},
        {PandaSprite::STATE_LEAP_LEFTWARD, -31.5f, 31.5f, -31.5f, 31.5f},
        {PandaSprite::STATE_GHOST, -30, 10, -33.5f, 36.5f},
        {PandaSprite::STATE_SAVAGE, -40, 20, -13, 87},
        {PandaSprite::STATE_STORM, -51, 25, -40, 50},
    };
    EnemySprite* probe = PoolEnemy::getInstance()->obtain(kBird, 0);
    probe->setVelocity(0, 0);
    probe->setAcceleration(0, 0);
    const Size size = probe->getCollisionRect().size;
    // Moves the probe so that its hit box's lower-left corner is at `corner`.
    auto placeAt = [&](Vec2 corner) {
        const Rect r = probe->getCollisionRect();
        probe->setPosition(probe->getPosition() + (corner - r.origin));
    };
    ASSERT_EQ(panda->getPosition(), Vec2(72, 150));
    for (const auto& b : boxes) {
        SCOPED_TRACE("state " + std::to_string(b.state));
        const Rect box = panda->getCollisionBox(b.state);
        const float x = 72, y = 150, midX = x + (b.left + b.right) / 2, midY = y + (b.bottom + b.top) / 2;
        for (float gap : {0.0f, 0.5f}) {
            const bool hits = gap == 0;
            placeAt({midX - size.width / 2, y + b.top + gap});
            EXPECT_EQ(probe->checkCollision(box), hits) << "above, gap " << gap;
            placeAt({midX - size.width / 2, y + b.bottom - size.height - gap});
            EXPECT_EQ(probe->checkCollision(box), hits) << "below, gap " << gap;
            placeAt({x + b.left - size.width - gap, midY - size.height / 2});
            EXPECT_EQ(probe->checkCollision(box), hits) << "left, gap " << gap;
            placeAt({x + b.right + gap, midY - size.height / 2});
            EXPECT_EQ(probe->checkCollision(box), hits) << "right, gap " << gap;
        }
    }
    PoolEnemy::getInstance()->free(probe);
}

TEST_F(PandaCollisionTest, TheBoxShownIsTheBoxTestedWhereverTheLayerIs) {
    // The objects layer moved off the origin: the enemy's box stays in the layer's space, the
    // space of the panda's own box, and is exactly what the contact test uses.
    EnemySprite* enemy = PoolEnemy::getInstance()->obtain(kMonkey, 0);
    enemy->setVelocity(0, 0);
    enemy->setAcceleration(0, 0);
    enemy->getParent()->setPosition(30, -40);
    enemy->setPosition(100, 300);
    const Rect box = enemy->getCollisionRect();
    // The monkey's box: 20 right of its top-left corner, 10 down, 30 wide and 55 high.
    EXPECT_EQ(box, Rect(120, 300 - 10 - 55, 30, 55));
    EXPECT_TRUE(enemy->checkCollision(Rect(box.getMaxX(), box.getMaxY(), 5, 5))) << "touching its corner";
    EXPECT_FALSE(enemy->checkCollision(Rect(box.getMaxX() + 0.5f, box.getMinY(), 5, 5)));
    enemy->getParent()->setPosition(0, 0);
    PoolEnemy::getInstance()->free(enemy);
}

TEST_F(PandaCollisionTest, KillPointsCarryTheMissionMultiplierOnce) {
    // Points = base + base × completed missions / 10, whole points.
    enum class What { Bird, Monkey, Melon, Pack };
    const struct {
        What what;
        int missionsDone;
        int points;
    } cases[] = {
        {What::Bird, 0, 20}, {What::Bird, 3, 26}, {What::Bird, 5, 30},  {What::Monkey, 3, 52},
        {What::Monkey, 7, 68}, {What::Melon, 3, 26}, {What::Pack, 0, 40}, {What::Pack, 4, 56},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.what)) + " with " + std::to_string(c.missionsDone) +
                     " missions done");
        engine::Store::getInstance()->setIntegerForKey(MyAchievement::KEY, c.missionsDone - 1);
        GameData::getInstance()->resetData();
        ASSERT_EQ(GameData::getInstance()->getBonusHs(), c.missionsDone);
        panda->setBonus(PandaSprite::STATE_SAVAGE);  // kills anything, no streak
        switch (c.what) {
            case What::Bird: enemyOnPanda(kBird); break;
            case What::Monkey: enemyOnPanda(kMonkey); break;
            case What::Melon: onPanda(PoolBulletEnemy::getInstance()->obtain()); break;
            case What::Pack: onPanda(PoolItem::getInstance()->obtain()); break;
        }
        runFrames(1);
        EXPECT_EQ(GameData::getInstance()->getKillScore(), c.points);
    }
}

TEST_F(PandaCollisionTest, EnemiesClearedByACreditInTheSameWalkAreNotHitAgain) {
    // Two eggs reach the climbing panda in one frame behind a shield. The first one's points
    // pass a low best score, and the best-score moment clears every enemy on the spot: the
    // second egg has burst already and must not be killed again nor take the extra life.
    struct Case {
        const char* name;
        int best;
        int extraLivesLeft;
    };
    for (const Case& c : {Case{"best passed by the first egg", 70, 1}, Case{"best out of reach", 1000, 0}}) {
        SCOPED_TRACE(c.name);
        Store::getInstance()->setIntegerForKey(GameData::KEY_HIGH_SCORE, c.best);
        scene = startRun();
        scene->getSpawnHandler()->setState(SpawnHandler::State::Stopped);
        panda = scene->getPanda();
        reports.clear();
        panda->setOnGameOver([this](int reason) { reports.push_back(reason); });
        onPanda(PoolItem::getInstance()->obtain())->setVelocity(0, 0);
        runFrames(1);
        ASSERT_TRUE(panda->isShieldOn());
        ASSERT_EQ(panda->getState(), PandaSprite::STATE_CLIMB);
        enemyOnPanda(kEgg);
        enemyOnPanda(kEgg);
        runFrames(1);
        EXPECT_EQ(GameData::getInstance()->getTotalEnemyKill(), 2);
        EXPECT_EQ(liveEnemies(), 0u);
        EXPECT_FALSE(panda->isShieldOn());
        EXPECT_EQ(panda->getExtraLives(), c.extraLivesLeft);
        EXPECT_TRUE(reports.empty());
        EXPECT_EQ(panda->getState(), PandaSprite::STATE_CLIMB);
    }
}

TEST_F(PandaCollisionTest, BirdFoxAndMelonInOneLeapAreADoubleAndATriple) {
    leapAndRun(10);
    enemyOnPanda(kBird);
    enemyOnPanda(kFox);
    WatermelonSprite* melon = onPanda(PoolBulletEnemy::getInstance()->obtain());
    ASSERT_NE(melon, nullptr);
    const size_t popUpsBefore = PoolTextAlert::getInstance()->getLiveCount();
    runFrames(1);
    EXPECT_EQ(panda->getKillsThisLeap(), 3);
    EXPECT_EQ(liveEnemies(), 0u);
    EXPECT_TRUE(PoolBulletEnemy::getInstance()->getListOnLive().empty());
    // 20 + 20 + 20 for the three, 40 for the double and 60 for the triple (no multiplier).
    EXPECT_EQ(GameData::getInstance()->getKillScore(), 160);
    // Each change of kind restarts the streak: no bonus comes of it.
    EXPECT_EQ(GameData::getInstance()->getIdEnemyKillCurrent(), 6);
    EXPECT_EQ(GameData::getInstance()->getCountEnemyKill(), 1);
    EXPECT_GE(PoolTextAlert::getInstance()->getLiveCount(), popUpsBefore + 4);  // 2 points, double, triple
    runFrames(30);
    EXPECT_EQ(panda->getState(), PandaSprite::STATE_CLIMB);
}

TEST_F(PandaCollisionTest, ThreeBirdsOfAStreakStartTheGhostOnLanding) {
    leapAndRun(3);
    for (int i = 0; i < 3; ++i) {
        enemyOnPanda(kBird);
        runFrames(1);
    }
    EXPECT_EQ(panda->getState(), PandaSprite::STATE_GHOST);
    EXPECT_TRUE(scene->isFastMotion());
    EXPECT_TRUE(panda->isAfterimageEnabled());
    runFrames(40);  // the leap ends and the ghost arcs begin
    EXPECT_NE(panda->getPosition(), Vec2(408, 150));
    EXPECT_EQ(panda->getState(), PandaSprite::STATE_GHOST);
}

TEST_F(PandaCollisionTest, SavageKillsWhatScrollsIntoItsTallBoxWithoutAStreak) {
    panda->setState(PandaSprite::STATE_SAVAGE);
    EnemySprite* enemy = PoolEnemy::getInstance()->obtain(kMonkey, 0);
    enemy->setVelocity(0, 0);
    const Rect r = enemy->getCollisionRect();
    // The bottom of the enemy's box 80 units above the panda: inside the savage box only.
    enemy->setPosition(enemy->getPosition() + Vec2(panda->getPositionX() - r.getMidX(),
                                                   panda->getPositionY() + 80 - r.getMinY()));
    ASSERT_FALSE(enemy->checkCollision(panda->getCollisionBox(PandaSprite::STATE_CLIMB)));
    runFrames(1);
    EXPECT_EQ(liveEnemies(), 0u);
    EXPECT_EQ(GameData::getInstance()->getKillScore(), 40);
    EXPECT_EQ(GameData::getInstance()->getCountEnemyKill(), 0);
    EXPECT_EQ(panda->getState(), PandaSprite::STATE_SAVAGE);
}

TEST_F(PandaCollisionTest, ShieldPacksAreTakenInEveryStateButTheFall) {
    onPanda(PoolItem::getInstance()->obtain())->setVelocity(0, 0);
    runFrames(1);
    EXPECT_TRUE(panda->isShieldOn());
    EXPECT_EQ(GameData::getInstance()->getKillScore(), 40);
    EXPECT_TRUE(PoolItem::getInstance()->getListOnLive().empty());

    panda->fall(PandaSprite::STATE_FALL_LEFT);
    ItemSprite* pack = onPanda(PoolItem::getInstance()->obtain());
    pack->setVelocity(0, 0);
    runFrames(1);
    EXPECT_EQ(PoolItem::getInstance()->getListOnLive().size(), 1u);
}

TEST_F(PandaCollisionTest, ShieldInvariantsHoldAfterEveryOperation) {
    std::mt19937 dice(7);
    for (int i = 0; i < 200; ++i) {
        const int op = static_cast<int>(dice() % 4);
        if (op == 0) panda->setEnableShield(true);
        if (op == 1) panda->setEnableShield(false);
        if (op == 2) panda->setState(static_cast<int>(dice() % 2) ? PandaSprite::STATE_SAVAGE : PandaSprite::STATE_CLIMB);
        if (op == 3) runFrames(1);
        ASSERT_EQ(panda->isShieldOn(), panda->getShieldCharges() >= 1) << "operation " << i;
        ASSERT_EQ(panda->getShieldSprite()->isVisible(), panda->isShieldOn()) << "operation " << i;
        ASSERT_LE(panda->getShieldCharges(), 2);
    }
}

}  // namespace
