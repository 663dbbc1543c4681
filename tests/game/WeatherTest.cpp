/*
 * Checks how falling weather particles are created, moved, restarted and switched off. The fixture
 * builds one weather node; a test picks a kind with load(), advances it and compares the item
 * positions with a copy taken before the step. All tests but the last call update() themselves, so
 * one call is exactly one step. The last test adds the node to a running scene and lets the frame
 * loop drive it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "GameTest.h"
#include "engine/core/Random.h"
#include "engine/core/Stage.h"
#include "engine/scene/Scene.h"
#include "game/play/GameData.h"
#include "game/play/Weather.h"
#include "game/play/WeatherItem.h"

using namespace engine;

namespace {

class WeatherTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // A skip or a failed assertion in SetUp() keeps the test body from running, so the tests
        // can use `weather` without a null check.
        if (!assetsAvailable()) GTEST_SKIP() << "built assets missing in " TWINSTALKS_ASSET_DIR;
        visible = Stage::getInstance()->getVisibleSize();
        weather = Weather::create();
        ASSERT_NE(weather.get(), nullptr);
    }
    // Returns copies, so a snapshot stays put while update() moves the items. Index i matches
    // getItems()[i].
    std::vector<Vec2> positions() const {
        std::vector<Vec2> out;
        for (const auto& item : weather->getItems()) out.push_back(item->getPosition());
        return out;
    }
    Size visible;
    RefPtr<Weather> weather;  // stepped by hand unless a test puts it on stage
};

TEST_F(WeatherTest, CountsFramesAndStartBandByKind) {
    struct Case {
        int kind;
        std::set<int> counts;
        std::vector<std::string> frames;  // by position in the list, repeating
        float minScale, maxScale;
    };
    const Case cases[] = {
        {Weather::FLOWERS, {3, 4, 5}, {"flower.png"}, 0.25f, 0.6f},
        {Weather::SNOW, {10, 11, 12, 13, 14}, {"snow.png"}, 0.3f, 0.7f},
        {Weather::LEAVES, {4, 5, 6}, {"leaf0.png", "leaf1.png"}, 0.6f, 1.0f},
    };
    for (const Case& c : cases) {
        std::set<int> seen;
        // Fixed seeds make the draws repeatable. The same node is loaded 60 times per kind, so
        // load() has to replace the old items; appended ones would soon pass the limit of 5
        // flowers.
        for (uint64_t seed = 1; seed <= 60; ++seed) {
            Random::seed(seed);
            weather->load(c.kind);
            const auto& items = weather->getItems();
            seen.insert(static_cast<int>(items.size()));
            ASSERT_EQ(weather->getItemCount(), static_cast<int>(items.size()));
            // Leaves take their frame when they are drawn.
            weather->update(0);
            for (size_t i = 0; i < items.size(); ++i) {
                EXPECT_EQ(weather->getItemFrameName(i), c.frames[i % c.frames.size()]) << c.kind << " #" << i;
                EXPECT_EQ(items[i]->getKind(), c.kind);
                const float scale = items[i]->getScale();
                EXPECT_GE(scale, c.minScale);
                EXPECT_LT(scale, c.maxScale);
                // Started above the screen, spread over 1.9 screen widths.
                const Vec2 p = items[i]->getPosition();
                // The update(0) above has already moved each item once, hence the slack: at scale
                // 0.5 it fell by 1 and the bound allows 1.5. The 3 units around the x range cover
                // the sway of that step.
                EXPECT_GE(p.y, visible.height + 50 - 3 * scale);
                EXPECT_LT(p.y, visible.height + 700);
                EXPECT_GT(p.x, -3.0f);
                EXPECT_LT(p.x, visible.width * 1.9f + 3.0f);
            }
        }
        EXPECT_EQ(seen, c.counts) << "kind " << c.kind;
        EXPECT_LE(static_cast<int>(*seen.rbegin()), Weather::MAX_ITEMS);
    }
}

TEST_F(WeatherTest, SwaySpinAndOwnFallArePerFrameOnlyTheScrollFollowsTime) {
    weather->load(Weather::SNOW);
    const auto& items = weather->getItems();
    struct Case { float dt; float scroll; };
    // The scroll is 400 units per second. At scale 0.5 the three steps drop a particle by 1, 7.67
    // and 14.33, about 23 in all, so none that starts above the screen reaches the restart line
    // here.
    for (const Case& c : {Case{0, 0}, Case{1.0f / 60, 400.0f / 60}, Case{1.0f / 30, 400.0f / 30}}) {
        const std::vector<Vec2> before = positions();
        std::vector<float> rotations;
        for (const auto& item : items) rotations.push_back(item->getRotation());
        weather->update(c.dt);
        for (size_t i = 0; i < items.size(); ++i) {
            const WeatherItem* item = items[i].get();
            // Even a frame that takes no time sways, spins and drops the particle by 2 × scale.
            EXPECT_NEAR(before[i].y - item->getPositionY(), 2 * item->getScale() + c.scroll, 1e-3) << c.dt;
            const float spin = item->getRotation() - rotations[i];
            EXPECT_GE(spin, 0.5f);
            EXPECT_LT(spin, 1.5f);
            EXPECT_NE(item->getPositionX(), before[i].x);
            EXPECT_LE(std::abs(item->getPositionX() - before[i].x), 2.1f);
        }
    }
}

TEST_F(WeatherTest, FallenParticlesRestartInTheBandAboveTheScreen) {
    weather->load(Weather::SNOW);
    const auto& items = weather->getItems();
    std::vector<int> restarts(items.size(), 0);
    // Long enough for the slowest flake: at scale 0.3 it falls 6.67 + 0.6 = 7.27 a frame, about
    // 4360 units in 600 frames.
    for (int frame = 0; frame < 600; ++frame) {
        const std::vector<Vec2> before = positions();
        weather->update(1.0f / 60);
        for (size_t i = 0; i < items.size(); ++i) {
            const Vec2 p = items[i]->getPosition();
            EXPECT_GE(p.y, -50.0f);  // restarted in the frame it passes the line
            // Particles otherwise only sink, so a rise in y marks a restart.
            if (p.y <= before[i].y) continue;
            ++restarts[i];
            // One step drops at most 6.67 + 2 × 0.7 = 8.07, so a particle that crosses -50 in this
            // frame was already below -41.
            EXPECT_LT(before[i].y, -50.0f + 9) << "restarted before falling out";
            EXPECT_GE(p.y, visible.height + 50);
            EXPECT_LT(p.y, visible.height + 70);
            EXPECT_GE(p.x, 0);
            EXPECT_LT(p.x, visible.width * 1.9f);
        }
    }
    for (size_t i = 0; i < restarts.size(); ++i) EXPECT_GE(restarts[i], 1) << "#" << i;
}

TEST_F(WeatherTest, DuringTheFallParticlesRiseAndNeverRestart) {
    weather->load(Weather::LEAVES);
    GameData::getInstance()->setVelocityWhenFall();
    for (int frame = 0; frame < 300; ++frame) {
        const std::vector<Vec2> before = positions();
        weather->update(1.0f / 60);
        for (size_t i = 0; i < before.size(); ++i) {
            const WeatherItem* item = weather->getItems()[i].get();
            // The scroll now points up while the particle's own fall still pulls down: a leaf of
            // scale 1 rises 6.67 - 2 = 4.67 a frame. A restart would show up as a jump.
            EXPECT_NEAR(item->getPositionY() - before[i].y, 400.0f / 60 - 2 * item->getScale(), 1e-2);
        }
    }
}

TEST_F(WeatherTest, OnStageItStepsEveryFrameUntilSwitchedOff) {
    Scene* scene = Scene::create();
    scene->addChild(weather.get());
    Stage::getInstance()->runWithScene(scene);
    runFrames(1);
    weather->load(Weather::FLOWERS);
    std::vector<Vec2> before = positions();
    runFrames(3);
    EXPECT_NE(positions(), before);

    weather->load(Weather::NONE);
    before = positions();
    runFrames(10);
    EXPECT_EQ(weather->getKind(), Weather::NONE);
    EXPECT_EQ(positions(), before);  // kept, but no longer moved or drawn
    // Two empty lists would also compare equal, so this proves that load(NONE) kept the items.
    EXPECT_FALSE(before.empty());
}

}  // namespace
