/*
 * Checks the effect pools: how many fragments each request adds, which pictures they show, how
 * they fly, scale and expire, and how many random numbers a request uses up. SetUp runs a bare
 * scene with two layers and builds one pool on each. A request puts sprites on its pool's layer,
 * where the tests read them by child index, and frames run through the base class then move them
 * and end them. Several tests clear the burst layer between requests and count on the pool's live
 * count dropping with it. The base class seeds the random source, so the statistical checks repeat
 * from run to run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "GameTest.h"
#include "engine/core/Random.h"
#include "engine/core/Stage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/overlay/PoolExplosion.h"
#include "game/overlay/PoolShadow.h"
#include "game/sprites/RSprite.h"

using namespace engine;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kX = 240, kY = 400;

float len(const Vec2& v) { return std::hypot(v.x, v.y); }

// The two effect pools on their own layers of a running scene.
class ExplosionTest : public GameTest {
protected:
    // After a skip the layers and pools stay null and no test body runs, yet TearDown still does.
    void SetUp() override {
        GameTest::SetUp();
        if (!assetsAvailable()) GTEST_SKIP() << "assets not built (cmake --build build --target assets)";
        Scene* scene = Scene::create();
        shadows = Node::create();
        bursts = Node::create();
        scene->addChild(shadows, 12);
        scene->addChild(bursts, 17);
        Stage::getInstance()->runWithScene(scene);
        runFrames(1);
        pool = PoolExplosion::newInstance(bursts);
        shadowPool = PoolShadow::newInstance(shadows);
    }
    // The pools go first, while the scene that holds their layers is still on the stage. After a
    // skipped SetUp there is no pool to delete, so both calls have to accept that.
    void TearDown() override {
        PoolExplosion::deleteInstance();
        PoolShadow::deleteInstance();
        GameTest::TearDown();
    }
    static SpriteFrame* frame(const std::string& name) {
        return SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }
    // An index past the last child throws from at(), and a child of another type gives null.
    RSprite* fragment(size_t i) const { return dynamic_cast<RSprite*>(bursts->getChildren().at(i).get()); }
    // Heading of a fragment's velocity in degrees clockwise from straight up, in [0, 360).
    static double heading(const Vec2& v) {
        // Passing x before y measures the angle from the upward axis. A velocity of (1, 0) gives
        // 90, and (-1, 0) gives -90, which becomes 270.
        const double deg = std::atan2(v.x, v.y) * 180 / kPi;
        return deg < 0 ? deg + 360 : deg;
    }
    static double angleBetween(double a, double b) {
        // Takes the shorter way round the circle, so 359 and 1 are 2 degrees apart and not 358.
        const double d = std::fmod(std::abs(a - b), 360.0);
        return std::min(d, 360 - d);
    }

    // Plain pointers without a reference: the running scene keeps both layers alive.
    Node* shadows = nullptr;
    Node* bursts = nullptr;
    PoolExplosion* pool = nullptr;
    PoolShadow* shadowPool = nullptr;
};

TEST_F(ExplosionTest, BurstsAddTheirFragmentsAndLeaveNothingBehind) {
    struct Case {
        const char* name;
        std::function<void(PoolExplosion*)> request;
        size_t fragments;
    };
    // No case clears the layer, because each one waits until its own fragments have expired.
    const Case cases[] = {
        {"obtain", [](PoolExplosion* p) { p->obtain(kX, kY, 0); }, 15},
        {"obtainKill", [](PoolExplosion* p) { p->obtainKill(kX, kY, 1); }, 40},
        {"obtainShield", [](PoolExplosion* p) { p->obtainShield(kX, kY); }, 20},
        {"createExplosionHighScore", [](PoolExplosion* p) { p->createExplosionHighScore(kX, kY); }, 40},
        {"createExplosion small", [](PoolExplosion* p) { p->createExplosion(kX, kY, false, "pts_egg1.png", 99); }, 15},
        {"createExplosion large", [](PoolExplosion* p) { p->createExplosion(kX, kY, true, "pts_egg1.png", 99); }, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.request(pool);
        EXPECT_EQ(pool->getLiveCount(), c.fragments);
        // The shield is the one request filed under its own effect. The others all count as Burst.
        const bool shield = std::string(c.name) == "obtainShield";
        EXPECT_EQ(pool->getLiveCount(shield ? PoolExplosion::Effect::ShieldBurst : PoolExplosion::Effect::Burst),
                  c.fragments) << "told apart from the other effects";
        EXPECT_EQ(pool->getLiveCount(PoolExplosion::Effect::Trail), 0u);
        // The shortest life is 0.4 s, the longest 0.7 s.
        runSeconds(0.38);
        EXPECT_EQ(pool->getLiveCount(), c.fragments);
        // At 60 frames a second the two waits round to 23 and 20 frames. The first ends at about
        // 0.383 s, before the shortest life, and both together at about 0.717 s, after the
        // longest.
        runSeconds(0.34);
        EXPECT_EQ(pool->getLiveCount(), 0u);
    }
}

TEST_F(ExplosionTest, EachKindBurstsWithItsOwnFragmentsAndSpeed) {
    struct Case {
        int kind;
        const char* first;
        const char* second;
        float speed;
    };
    // Kinds 7 and -1 expect the same pieces and speed as kind 5, so a kind with no pictures of its
    // own still bursts.
    const Case cases[] = {
        {0, "pts_bird3.png", "pts_bird4.png", 200},         {1, "pts_fox1.png", "pts_fox2.png", 180},
        {2, "pts_monkey1.png", "pts_monkey2.png", 250},     {3, "pts_tortoise1.png", "pts_tortoise2.png", 250},
        {4, "pts_egg1.png", "pts_egg2.png", 250},           {5, "pts_wall1.png", "pts_wall2.png", 250},
        {6, "pts_bullet1.png", "pts_bullet2.png", 250},     {7, "pts_wall1.png", "pts_wall2.png", 250},
        {-1, "pts_wall1.png", "pts_wall2.png", 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        std::set<const SpriteFrame*> used;
        // Enough bursts that both pictures of the kind turn up.
        for (int burst = 0; burst < 12; ++burst) {
            // Without this the second burst would find 30 live fragments and fail the count of 15.
            bursts->removeAllChildren();
            pool->obtain(kX, kY, c.kind);
            ASSERT_EQ(pool->getLiveCount(), 15u);
            // The first fragment sets the picture that the rest of the burst is compared with.
            const SpriteFrame* shown = fragment(0)->getSpriteFrame();
            used.insert(shown);
            for (size_t i = 0; i < pool->getLiveCount(); ++i) {
                RSprite* piece = fragment(i);
                ASSERT_NE(piece, nullptr);
                EXPECT_EQ(piece->getSpriteFrame(), shown) << "one picture per burst";
                EXPECT_NEAR(len(piece->getVelocity()), c.speed, 0.01f);
            }
        }
        // Equal sets mean two things: both pictures turned up in the twelve bursts, and no third
        // one did.
        EXPECT_EQ(used, (std::set<const SpriteFrame*>{frame(c.first), frame(c.second)}));
    }
}

TEST_F(ExplosionTest, RingFragmentsFlyOutwardOnePerSector) {
    struct Case {
        const char* name;
        std::function<void(PoolExplosion*)> request;
        // Width of a sector in degrees. Times the number of sectors it makes a full turn: 24 * 15
        // and 36 * 10 are both 360.
        double sector;
        size_t sectors;
    };
    const Case cases[] = {
        {"small", [](PoolExplosion* p) { p->obtain(kX, kY, 0); }, 24, 15},
        {"large", [](PoolExplosion* p) { p->obtainKill(kX, kY, 0); }, 24, 15},
        {"shield", [](PoolExplosion* p) { p->obtainShield(kX, kY); }, 36, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bursts->removeAllChildren();
        c.request(pool);
        std::multiset<int> perSector;
        for (size_t i = 0; i < pool->getLiveCount(); ++i) {
            RSprite* piece = fragment(i);
            const Vec2 offset = piece->getPosition() - Vec2(kX, kY);
            const float d = len(offset);
            // Start distances run from 5 to 45 units, with a little slack for float rounding. No
            // frame has run yet, so this is still the launch position.
            EXPECT_GE(d, 5 - 1e-3f);
            EXPECT_LE(d, 45 + 1e-3f);
            // Launched straight away from the centre.
            EXPECT_LT(angleBetween(heading(offset), heading(piece->getVelocity())), 1e-2);
            // Fragment i lies in the second half of its own sector of the ring.
            const double within = std::fmod(heading(piece->getVelocity()), c.sector);
            // The remainder is the angle inside the sector. A heading of 40 with sectors of 24
            // leaves 16, which is in the upper half from 12 on.
            EXPECT_GE(within, c.sector / 2 - 1e-3);
            // The same heading of 40 falls into sector 1, since 40 / 24 is cut down to 1.
            perSector.insert(static_cast<int>(heading(piece->getVelocity()) / c.sector));
        }
        std::set<int> distinct(perSector.begin(), perSector.end());
        // No sector may stay empty. The limit below is a division rounded up: 40 fragments over 15
        // sectors give (40 + 14) / 15 = 3, and 20 over 10 give 2.
        EXPECT_EQ(distinct.size(), c.sectors);
        // Every sector gets the same number of fragments, give or take the partial last turn.
        for (int s : distinct) EXPECT_LE(perSector.count(s), (pool->getLiveCount() + c.sectors - 1) / c.sectors);
    }
}

TEST_F(ExplosionTest, FragmentsShrinkSpinAndMoveByThemselves) {
    pool->obtain(kX, kY, 2);
    RSprite* piece = fragment(0);
    const Vec2 start = piece->getPosition();
    const float rotation = piece->getRotation();
    // Half of the shortest burst life, so the fragment is still live and its pointer can be read
    // afterwards.
    runSeconds(0.2);
    EXPECT_LT(piece->getScale(), 1.0f);
    EXPECT_GT(piece->getScale(), 0.3f);
    EXPECT_GT(piece->getRotation(), rotation);
    // At speed 250 the fragment covers about 50 units in 0.2 s. Asking for more than 37.5 leaves
    // room for frame rounding.
    EXPECT_GT(len(piece->getPosition() - start), 250 * 0.15f);
}

TEST_F(ExplosionTest, HighScoreBurstsUseOnlyTheFiveEnemyKinds) {
    std::set<const SpriteFrame*> allowed;
    for (int kind = 0; kind <= 4; ++kind) {
        // The names come from the pool itself, so this test covers which kinds are chosen, while
        // the test of each kind above pins the pictures.
        allowed.insert(frame(PoolExplosion::getFragmentFrame(kind, true)));
        allowed.insert(frame(PoolExplosion::getFragmentFrame(kind, false)));
    }
    std::set<const SpriteFrame*> used;
    for (int i = 0; i < 60; ++i) {
        bursts->removeAllChildren();
        pool->createExplosionHighScore(kX, kY);
        ASSERT_EQ(pool->getLiveCount(), 40u);
        used.insert(fragment(0)->getSpriteFrame());
    }
    for (const SpriteFrame* f : used) EXPECT_TRUE(allowed.count(f)) << "a watermelon or wall fragment";
    // The choice is random, so asking for all ten would tie the test to the luck of the seed.
    EXPECT_GE(used.size(), 6u) << "sixty bursts should show most of the ten pictures";
}

TEST_F(ExplosionTest, TrailFragmentsAreCountedApartFromBursts) {
    pool->obtainKill(kX, kY, 0);
    for (int i = 0; i < 5; ++i) pool->createTrail(0, 2, kX, kY);  // level 2 sheds every time
    EXPECT_EQ(pool->getLiveCount(PoolExplosion::Effect::Trail), 5u);
    EXPECT_EQ(pool->getLiveCount(PoolExplosion::Effect::Burst), 40u);
    // The burst is still live while the trail is shed, so the total has to be the sum of both
    // effects.
    EXPECT_EQ(pool->getLiveCount(), 45u);
}

TEST_F(ExplosionTest, TrailShedsByKindAndLevel) {
    struct Case {
        int kind, level;
        const char* frame;  // nullptr: sheds nothing
        // Bounds on how many of the 200 calls leave a fragment. Equal bounds mean that chance
        // plays no part.
        int minOf200, maxOf200;
    };
    // Kinds 3 and 5 shed nothing whatever the level given here. For the others, levels 2 and 3
    // shed on every call, while 0 and 1 skip some.
    const Case cases[] = {
        {3, 2, nullptr, 0, 0},           {3, 1, nullptr, 0, 0},           {5, 3, nullptr, 0, 0},
        {0, 2, "pts_bird1.png", 200, 200}, {1, 3, "pts_fox2.png", 200, 200}, {6, 2, "pts_bullet2.png", 200, 200},
        // About seven frames in ten at level 1.
        {0, 1, "pts_bird1.png", 120, 160}, {6, 0, "pts_bullet2.png", 120, 160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("createTrail(" + std::to_string(c.kind) + ", " + std::to_string(c.level) + ")");
        bursts->removeAllChildren();
        for (int i = 0; i < 200; ++i) pool->createTrail(c.kind, c.level, kX, kY);
        const int shed = static_cast<int>(pool->getLiveCount());
        EXPECT_GE(shed, c.minOf200);
        EXPECT_LE(shed, c.maxOf200);
        // When nothing is shed the loop does not run. That matters because frame() would otherwise
        // build a string from a null name.
        for (int i = 0; i < shed; ++i) EXPECT_EQ(fragment(i)->getSpriteFrame(), frame(c.frame));
    }
}

TEST_F(ExplosionTest, TrailProfilesDifferInFanSpeedAndLife) {
    struct Case {
        int level;
        float speed;
        double maxAngle;
        double minLife, maxLife;
    };
    const Case cases[] = {{1, 200, 15, 0.3, 0.6}, {2, 250, 20, 0.4, 0.7}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        bursts->removeAllChildren();
        // Level 1 skips some calls, so the number shed is read back below instead of being taken
        // as 150.
        for (int i = 0; i < 150; ++i) pool->createTrail(0, c.level, kX, kY);
        const size_t shed = pool->getLiveCount();
        ASSERT_GT(shed, 0u);
        double widest = 0;
        for (size_t i = 0; i < shed; ++i) {
            RSprite* piece = fragment(i);
            const Vec2 v = piece->getVelocity();
            EXPECT_NEAR(len(v), c.speed, 0.01f);
            EXPECT_LT(v.y, 0) << "trail fragments drop";
            // Negating y measures the angle from straight down. A velocity of (50, -200) gives
            // about 14 degrees, inside the 15 of level 1.
            const double fromDown = std::atan2(v.x, -v.y) * 180 / kPi;
            EXPECT_LE(std::abs(fromDown), c.maxAngle + 1e-3);
            widest = std::max(widest, std::abs(fromDown));
            // Trail fragments start 5 to 10 units from the given point, a much tighter ring than
            // the 5 to 45 of a burst.
            const float d = len(piece->getPosition() - Vec2(kX, kY));
            EXPECT_GE(d, 5 - 1e-3f);
            EXPECT_LE(d, 10 + 1e-3f);
            EXPECT_FLOAT_EQ(piece->getScale(), 0.3f);
        }
        // At level 1 at least one fragment must lean more than 12 degrees, so a fan that is too
        // narrow fails as well as one that is too wide.
        EXPECT_GT(widest, c.maxAngle - 3) << "the fan uses its whole width";
        // For level 1 this is 0.28 s or 17 frames, just short of 0.3 s. The second wait adds 20
        // frames and ends at about 0.617 s, just past 0.6 s.
        runSeconds(c.minLife - 0.02);
        EXPECT_EQ(pool->getLiveCount(), shed) << "none ends before the shortest life";
        runSeconds(c.maxLife - c.minLife + 0.04);
        EXPECT_EQ(pool->getLiveCount(), 0u) << "all gone after the longest life";
    }
}

TEST_F(ExplosionTest, TrailFragmentsSwellThenShrinkToNothing) {
    pool->createTrail(1, 2, kX, kY);
    ASSERT_EQ(pool->getLiveCount(), 1u);
    RSprite* piece = fragment(0);
    float peak = 0;
    // The live count is tested before each read, so the scale is never taken from a fragment that
    // has ended.
    while (pool->getLiveCount() == 1) {
        peak = std::max(peak, piece->getScale());
        runFrames(1);
    }
    // Trail fragments start at scale 0.3, as the test above checks, so a peak over 1.3 can only
    // come from growing.
    EXPECT_GT(peak, 1.3f);
}

// A seed and a list of taps replay a run only if every effect draws the same count of numbers.
TEST_F(ExplosionTest, EachRequestDrawsAFixedCountOfRandomNumbers) {
    struct Case {
        const char* name;
        std::function<void(PoolExplosion*)> request;
        uint64_t draws;
    };
    // Each fragment costs 4 draws and some requests add a few of their own: obtain makes 1 + 4 *
    // 15 = 61. createExplosion is handed its picture and has no extra draw. A change in these
    // counts would shift every later random number of a replayed run.
    const Case cases[] = {
        {"obtain", [](PoolExplosion* p) { p->obtain(kX, kY, 3); }, 1 + 4 * 15},
        {"obtainKill", [](PoolExplosion* p) { p->obtainKill(kX, kY, 6); }, 1 + 4 * 40},
        {"obtainShield", [](PoolExplosion* p) { p->obtainShield(kX, kY); }, 4 * 20},
        {"createExplosion", [](PoolExplosion* p) { p->createExplosion(kX, kY, false, "pts_egg1.png", 1); }, 4 * 15},
        {"createExplosionHighScore", [](PoolExplosion* p) { p->createExplosionHighScore(kX, kY); }, 2 + 4 * 40},
        {"createTrail fast", [](PoolExplosion* p) { p->createTrail(0, 2, kX, kY); }, 4},
        {"createTrail no kind", [](PoolExplosion* p) { p->createTrail(3, 2, kX, kY); }, 0},
    };
    for (const Case& c : cases) {
        // The counter keeps running across cases, so only the difference belongs to this request.
        const uint64_t before = Random::getDrawCount();
        c.request(pool);
        EXPECT_EQ(Random::getDrawCount() - before, c.draws) << c.name;
    }
    // At level 1 the skip roll comes first, also for a kind without a trail.
    for (int kind : {0, 3}) {
        for (int i = 0; i < 20; ++i) {
            const uint64_t before = Random::getDrawCount();
            const size_t live = pool->getLiveCount();
            pool->createTrail(kind, 1, kX, kY);
            // A higher live count means that the roll let a fragment through: 1 draw for the roll
            // and 4 for the fragment. Kind 3 never adds one, so it must cost exactly 1 each time.
            const uint64_t expected = pool->getLiveCount() > live ? 5 : 1;
            EXPECT_EQ(Random::getDrawCount() - before, expected) << "kind " << kind;
        }
    }
}

TEST_F(ExplosionTest, AfterimageShowsTheGivenFrameOnItsLayer) {
    SpriteFrame* ghost = frame("pts_fox1.png");
    Sprite* image = shadowPool->obtain(ghost);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getParent(), shadows);
    EXPECT_EQ(image->getSpriteFrame(), ghost);
    EXPECT_EQ(shadowPool->getLiveCount(), 1u);
    // The count has to drop at once, since no frame runs before the next check.
    shadowPool->free(image);
    EXPECT_EQ(shadowPool->getLiveCount(), 0u);
}

TEST_F(ExplosionTest, DeletedPoolsAreNoLongerCurrent) {
    // TearDown deletes both pools again after this test, so a second delete must do no harm.
    PoolExplosion::deleteInstance();
    PoolShadow::deleteInstance();
    EXPECT_EQ(PoolExplosion::getInstance(), nullptr);
    EXPECT_EQ(PoolShadow::getInstance(), nullptr);
}

}  // namespace
