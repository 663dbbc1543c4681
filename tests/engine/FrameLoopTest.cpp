// The fixed-step frame loop: game time follows a (fake) clock whatever the display's rate, every
// step is one frame interval, stalls do not make the game race, and still frames cost no drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "QuadRecorder.h"
#include "StageFixture.h"
#include "engine/actions/MoveBy.h"
#include "engine/core/FrameClock.h"
#include "engine/scene/ColorLayer.h"

using engine::FrameClock;

namespace {

class FrameLoopTest : public StageFixture {
protected:
    // A clock the test moves by hand, read through the platform's FrameClock.
    double fakeNow = 1000;
    FrameClock clock{[this] { return fakeNow; }};

    StepNode* runStepping() {
        engine::Scene* scene = runScene();
        StepNode* node = StepNode::create();
        scene->addChild(node);
        node->scheduleUpdate();
        node->onStep = [this](float dt) { stepTimes.push_back(dt); };
        return node;
    }
    // One platform frame `seconds` after the last.
    int platformFrame(double seconds) {
        fakeNow += seconds;
        return stage()->runFrame(clock.lap());
    }
    std::vector<float> stepTimes;
};

TEST_F(FrameLoopTest, GameTimeFollowsTheClockAtEveryRefreshRate) {
    struct Case {
        const char* name;
        std::vector<double> frameSeconds;  // repeated for ten seconds of real time
    };
    const Case cases[] = {
        {"30 Hz", {1.0 / 30}},   {"50 Hz", {1.0 / 50}},   {"60 Hz", {1.0 / 60}},
        {"75 Hz", {1.0 / 75}},   {"120 Hz", {1.0 / 120}}, {"144 Hz", {1.0 / 144}},
        {"59.94 Hz", {1.0 / 59.94}},
        // A machine that cannot hold 60 fps, with uneven frames of 22 to 71 ms.
        {"slow machine", {0.022, 0.071, 0.035, 0.048, 0.029}},
    };
    constexpr double REAL_SECONDS = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage()->reset();
        stepTimes.clear();
        StepNode* node = runStepping();
        clock.restart();
        double real = 0;
        for (size_t i = 0; real < REAL_SECONDS; ++i) {
            const double seconds = c.frameSeconds[i % c.frameSeconds.size()];
            real += seconds;
            platformFrame(seconds);
        }
        const double gameSeconds = node->total;
        EXPECT_NEAR(gameSeconds / real, 1.0, 0.005) << node->steps << " steps in " << real << " s";
        // Every step is exactly one interval, so a replay sees the same steps at any rate.
        ASSERT_FALSE(stepTimes.empty());
        const auto [shortest, longest] = std::minmax_element(stepTimes.begin(), stepTimes.end());
        EXPECT_EQ(*shortest, static_cast<float>(FRAME));
        EXPECT_EQ(*longest, static_cast<float>(FRAME));
    }
}

TEST_F(FrameLoopTest, ScriptedFramesOfOneIntervalRunOneStepEach) {
    StepNode* node = runStepping();
    for (int i = 0; i < 10000; ++i) ASSERT_EQ(stage()->runFrame(FRAME), 1) << "frame " << i;
    EXPECT_EQ(node->steps, 10000);
}

TEST_F(FrameLoopTest, ALongStallDropsItsBacklog) {
    StepNode* node = runStepping();
    for (int i = 0; i < 60; ++i) platformFrame(FRAME);
    const int catchUp = static_cast<int>(std::lround(engine::Stage::MAX_CATCH_UP_SECONDS / FRAME));
    struct Case { double stall; int steps; };
    for (const Case& c : {Case{0.1, 6}, Case{3.0, catchUp}, Case{3600.0, catchUp}}) {
        SCOPED_TRACE(c.stall);
        const int before = node->steps;
        const int steps = platformFrame(c.stall);
        EXPECT_NEAR(steps, c.steps, 1);
        EXPECT_EQ(node->steps - before, steps);
        // The frame after the stall is an ordinary one again: no backlog left to spiral on.
        EXPECT_LE(platformFrame(FRAME), 2);
    }
}

TEST_F(FrameLoopTest, TimeScaleIsReadAtEveryStep) {
    StepNode* node = runStepping();
    node->onStep = [this](float dt) {
        stepTimes.push_back(dt);
        stage()->getScheduler()->setTimeScale(static_cast<float>(stepTimes.size() + 1));
    };
    // One frame of three intervals: the scale a step sets applies to the next step.
    EXPECT_EQ(platformFrame(3 * FRAME), 3);
    ASSERT_EQ(stepTimes.size(), 3u);
    EXPECT_FLOAT_EQ(stepTimes[0], static_cast<float>(FRAME));
    EXPECT_FLOAT_EQ(stepTimes[1], static_cast<float>(2 * FRAME));
    EXPECT_FLOAT_EQ(stepTimes[2], static_cast<float>(3 * FRAME));
}

TEST_F(FrameLoopTest, StoppedLoopRunsNoStepsAndRestartsWithOne) {
    StepNode* node = runStepping();
    platformFrame(FRAME);
    const int before = node->steps;
    stage()->stopAnimation();
    for (int i = 0; i < 30; ++i) EXPECT_EQ(platformFrame(FRAME), 0);
    platformFrame(5.0);  // a long time in the background
    stage()->startAnimation();
    EXPECT_EQ(platformFrame(2.0), 1);
    EXPECT_EQ(node->steps, before + 1);
    EXPECT_EQ(platformFrame(FRAME), 1);
}

TEST_F(FrameLoopTest, FramesWithNoStepDueDrawNothing) {
    runStepping();
    QuadRecorder recorder;
    stage()->setRenderer(&recorder);
    stage()->getRunningScene()->addChild(
        engine::ColorLayer::create(engine::Color4B{1, 2, 3, 255}, 10, 10));
    // 144 Hz: a step falls due in fewer than half of the frames.
    int steps = 0;
    for (int i = 0; i < 144; ++i) steps += platformFrame(1.0 / 144);
    EXPECT_NEAR(steps, 60, 1);
    // Plus the new renderer's first picture, drawn although no step was due yet.
    EXPECT_EQ(stage()->getDrawnFrames() + stage()->getStillFrames(), static_cast<unsigned long>(steps) + 1);
    stage()->setRenderer(nullptr);
}

// ---- still frames ----

TEST_F(FrameLoopTest, AStillPictureIsDrawnOnceUntilSomethingChanges) {
    engine::Scene* scene = runScene();
    auto* layer = engine::ColorLayer::create(engine::Color4B{9, 8, 7, 255}, 50, 50);
    scene->addChild(layer);
    QuadRecorder recorder;
    stage()->setRenderer(&recorder);
    auto presents = [&] {
        return static_cast<int>(std::count(recorder.events.begin(), recorder.events.end(), "endFrame"));
    };

    frames(10);
    EXPECT_EQ(presents(), 1) << "an unchanged picture is not drawn again";
    EXPECT_EQ(stage()->getStillFrames(), 9u);

    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"moved", [&] { layer->setPosition(1, 0); }},
        {"recoloured", [&] { layer->setColor(engine::Color3B{1, 1, 1}); }},
        {"faded", [&] { layer->setOpacity(128); }},
        {"hidden", [&] { layer->setVisible(false); }},
        {"the window was exposed", [&] { stage()->invalidatePicture(); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        const int before = presents();
        change.apply();
        frame();
        EXPECT_EQ(presents(), before + 1);
        EXPECT_TRUE(stage()->didPresentLastFrame());
        frame();
        EXPECT_EQ(presents(), before + 1);
        EXPECT_FALSE(stage()->didPresentLastFrame());
    }

    // Something animating draws at every frame.
    layer->setVisible(true);
    layer->runAction(engine::MoveBy::create(1.0f, engine::Vec2(100, 0)));
    const int before = presents();
    frames(30);
    EXPECT_EQ(presents(), before + 30);

    // Benchmarks that time drawing can ask for every frame.
    stage()->setStillFrameSkip(false);
    const int unskipped = presents();
    frames(5);
    EXPECT_EQ(presents(), unskipped + 5);
    stage()->setRenderer(nullptr);
}

TEST_F(FrameLoopTest, AReplacedTextureIsNotTakenForTheSamePicture) {
    // Same quads, another texture: the list holds its textures, so no address can be reused.
    engine::Scene* scene = runScene();
    engine::RefPtr<engine::Texture> first(engine::Texture::createRenderTarget(4, 4));
    engine::RefPtr<engine::Texture> second(engine::Texture::createRenderTarget(4, 4));
    QuadRecorder recorder;
    stage()->setRenderer(&recorder);
    struct TexturedNode : engine::Node {
        engine::Texture* texture = nullptr;
        void draw(engine::Renderer& renderer, const engine::AffineTransform&, float) override {
            renderer.drawQuad(texture, engine::Quad{}, engine::BlendMode::Alpha);
        }
    };
    engine::RefPtr<TexturedNode> node(new TexturedNode());
    node->release();
    node->init();
    node->texture = first.get();
    scene->addChild(node.get());
    frame();
    node->texture = second.get();
    frame();
    EXPECT_EQ(std::count(recorder.events.begin(), recorder.events.end(), "endFrame"), 2);
    ASSERT_FALSE(recorder.quads.empty());
    EXPECT_EQ(recorder.quads.back().texture, second.get());
    stage()->setRenderer(nullptr);
}

}  // namespace
