/*
 * Drives the stage by hand, one frame() at a time, and checks what takes effect at once and what
 * waits for a frame. Scene changes alter the stack immediately but the running scene only at the
 * next frame; posted touches, back keys, focus changes and work from other threads are queued and
 * run inside a frame. A stopped loop still runs work and focus changes, but holds steps, scene
 * switches and input until it starts again. FlagScene shows the moment a scene is destroyed, and
 * StepNode counts the steps it receives.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "QuadRecorder.h"
#include "StageFixture.h"
#include "engine/core/Stage.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/ColorLayer.h"

using engine::Scene;
using engine::TouchPhase;
using engine::Vec2;

namespace {

class StageTest : public StageFixture {};

TEST_F(StageTest, RunningSceneSwitchesAtTheNextFrame) {
    bool aDead = false, bDead = false;
    Scene* a = FlagScene::create(&aDead);

    stage()->runWithScene(a);
    EXPECT_EQ(stage()->getRunningScene(), nullptr);
    frame();
    EXPECT_EQ(stage()->getRunningScene(), a);
    EXPECT_TRUE(a->isRunning());

    Scene* b = FlagScene::create(&bDead);
    stage()->pushScene(b);
    EXPECT_EQ(stage()->getRunningScene(), a);
    // The stack already counts the pushed scene although the old one is still running, so the two
    // getters disagree until the next frame.
    EXPECT_EQ(stage()->getSceneStack().size(), 2u);
    frame();
    EXPECT_EQ(stage()->getRunningScene(), b);
    EXPECT_FALSE(a->isRunning());  // pushed over: off the stage, still alive
    EXPECT_TRUE(b->isRunning());

    // The frames above drained the pool's reference from create(), which leaves the stage as the
    // only owner of b. Popping therefore destroys it inside the call, before the stage has
    // switched back to a.
    stage()->popScene();
    EXPECT_TRUE(bDead);  // nothing else held it
    EXPECT_FALSE(aDead);
    frame();
    EXPECT_EQ(stage()->getRunningScene(), a);
    EXPECT_TRUE(a->isRunning());
    EXPECT_FALSE(stage()->isEnded());
}

TEST_F(StageTest, ReplacedSceneDiesWithinTheCall) {
    struct Case {
        const char* name;
        bool enteredFirst;  // whether a frame ran before the replace
        bool heldElsewhere;
    };
    for (const Case c : {Case{"running", true, false}, Case{"not yet entered", false, false},
                         Case{"held by someone", true, true}}) {
        SCOPED_TRACE(c.name);
        bool oldDead = false, newDead = false;
        Scene* old = FlagScene::create(&oldDead);
        stage()->runWithScene(old);
        // Stands in for an owner outside the stage; it is balanced by the release() below.
        if (c.heldElsewhere) old->retain();
        if (c.enteredFirst) frame();  // drains the pool too
        // When no frame ran, the pool still holds the reference from create(). Without this drain
        // the old scene would outlive the replace for that reason alone, and the "not yet entered"
        // case would fail.
        engine::AutoreleasePool::getInstance()->drain();

        Scene* replacement = FlagScene::create(&newDead);
        stage()->replaceScene(replacement);
        EXPECT_EQ(oldDead, !c.heldElsewhere);
        if (c.heldElsewhere) {
            // A scene kept alive by someone else must still leave the stage during replaceScene(),
            // not at the next frame.
            EXPECT_FALSE(old->isRunning());
            old->release();
            EXPECT_TRUE(oldDead);
        }
        frame();
        EXPECT_EQ(stage()->getRunningScene(), replacement);
        EXPECT_EQ(stage()->getSceneStack().size(), 1u);
        EXPECT_FALSE(newDead);
        stage()->reset();  // while the flags still exist
        EXPECT_TRUE(newDead);
    }
}

TEST_F(StageTest, PoppingTheLastSceneEndsTheProgram) {
    runScene();
    stage()->popScene();
    // The end is flagged by the pop itself, without a frame; the frame that follows must cope with
    // an empty stack.
    EXPECT_TRUE(stage()->isEnded());
    EXPECT_TRUE(stage()->getSceneStack().empty());
    frame();
    EXPECT_EQ(stage()->getRunningScene(), nullptr);
}

TEST_F(StageTest, PushedOverScenePausesAndResumesItsSteps) {
    Scene* below = runScene();
    StepNode* node = StepNode::create();
    below->addChild(node);
    node->scheduleUpdate();
    frame();
    stage()->pushScene(Scene::create());
    frame();  // the switch happens at the start of this frame
    frames(5);
    // The single step is from the frame before the push. The frame that makes the switch gives the
    // covered scene no step, because the switch comes first.
    EXPECT_EQ(node->steps, 1);
    stage()->popScene();
    frames(2);
    // The switch back also comes before the steps, so both frames after the pop count: 1 + 2 = 3.
    EXPECT_EQ(node->steps, 3);
}

TEST_F(StageTest, StoppedLoopFreezesTimeAndRestartsWithoutABigStep) {
    Scene* scene = runScene();
    StepNode* node = StepNode::create();
    scene->addChild(node);
    node->scheduleUpdate();
    // Sets the interval apart from the 0.02 s frames, so that the totals below show which of the
    // two a step was given.
    stage()->setAnimationInterval(1.0 / 30.0);
    frame(0.02);
    EXPECT_EQ(stage()->getTotalFrames(), 2u);  // the entering frame and this one

    stage()->stopAnimation();
    // Frames of a stopped loop neither step the node nor raise the frame count, however much time
    // they report.
    frames(3, 5.0);
    EXPECT_EQ(node->steps, 1);
    EXPECT_EQ(stage()->getTotalFrames(), 2u);

    stage()->startAnimation();
    frame(40.0);  // the time spent in the background
    // The first frame after a start steps by one animation interval in place of the 40 s that
    // passed: 0.02 + 0.0333 = 0.0533. The frame after it uses its real time again.
    EXPECT_NEAR(node->total, 0.02 + 1.0 / 30.0, 1e-6);
    frame(0.02);
    EXPECT_NEAR(node->total, 0.04 + 1.0 / 30.0, 1e-6);
}

// Dropping discards the input queued before the focus change, here touch 1 and the back key. Touch
// 2 is posted after it and so is delivered in both cases.
TEST_F(StageTest, StoppedLoopRunsWorkAndFocusButHoldsTouchesAndBackUntilItStarts) {
    struct Case {
        const char* name;
        bool dropOnBackground;  // what the host says when it goes to the background
        std::vector<std::string> afterStart;
    };
    const Case cases[] = {
        {"held input is delivered in order", false, {"touch", "back", "touch"}},
        {"the host drops it", true, {"touch"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage()->reset();
        Scene* first = runScene();
        // The queued work pushes this scene; it takes the touches once it runs.
        Scene* second = Scene::create();
        std::vector<std::string> log;
        int work = 0;
        auto* listener = engine::TouchListener::create();
        listener->onTouchBegan = [&](engine::Touch*) {
            log.push_back("touch");
            return true;
        };
        engine::TouchDispatcher::getInstance()->addListenerWithSceneGraphPriority(listener, second);
        stage()->setBackKeyHandler([&] { log.push_back("back"); });
        stage()->setFocusHandler([&](bool focused) {
            log.push_back(focused ? "focus" : "blur");
            // What the application does when it goes to the background.
            if (!focused) stage()->stopAnimation();
        });

        stage()->stopAnimation();
        stage()->postTouch(TouchPhase::Began, 1, Vec2(10, 10));
        stage()->postBackKey();
        stage()->performInFrameThread([&] {
            ++work;
            stage()->pushScene(second);
        });
        frame();
        frame();
        // The work ran once, in a stopped frame, and pushed its scene, yet the running scene is
        // unchanged: scene switches wait for the loop just as input does.
        EXPECT_EQ(work, 1);
        EXPECT_TRUE(log.empty());
        EXPECT_EQ(stage()->getRunningScene(), first);
        // Going to the background while stopped: the focus change runs, the input still waits.
        stage()->postFocus(false, c.dropOnBackground);
        stage()->postTouch(TouchPhase::Began, 2, Vec2(10, 10));
        frame();
        EXPECT_EQ(log, std::vector<std::string>{"blur"});
        log.clear();

        stage()->startAnimation();
        frame();
        // One frame does both: it enters the second scene and hands the waiting touches to that
        // scene's listener. The switch has to come before the input, or the touches would find the
        // old scene.
        EXPECT_EQ(stage()->getRunningScene(), second);
        EXPECT_EQ(log, c.afterStart);
    }
}

TEST_F(StageTest, InputAfterAFocusLossThatStopsTheLoopWaits) {
    Scene* scene = runScene();
    std::vector<std::string> log;
    auto* listener = engine::TouchListener::create();
    listener->onTouchBegan = [&](engine::Touch*) {
        log.push_back("touch");
        return true;
    };
    engine::TouchDispatcher::getInstance()->addListenerWithSceneGraphPriority(listener, scene);
    stage()->setFocusHandler([&](bool focused) {
        log.push_back(focused ? "focus" : "blur");
        if (focused) {
            stage()->startAnimation();
        } else {
            stage()->stopAnimation();
        }
    });
    // One batch: background, a tap on the frozen game, foreground a frame later.
    stage()->postFocus(false);
    stage()->postTouch(TouchPhase::Began, 1, Vec2(10, 10));
    // The blur handler stops the loop in the middle of the batch, so the touch queued behind it
    // must stay in the queue and not go out with the rest.
    frame();
    EXPECT_EQ(log, std::vector<std::string>{"blur"});
    stage()->postFocus(true);
    frame();
    // The loop was still stopped when this frame began, so restarting it from the focus handler
    // does not release the touch yet.
    EXPECT_EQ(log, (std::vector<std::string>{"blur", "focus"}));
    // Delivered by the first frame the loop runs.
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"blur", "focus", "touch"}));
}

TEST_F(StageTest, InputWaitsForTheNextFrame) {
    Scene* scene = runScene();
    std::vector<std::string> log;
    auto* listener = engine::TouchListener::create();
    listener->onTouchBegan = [&](engine::Touch*) {
        log.push_back("touch");
        return true;
    };
    engine::TouchDispatcher::getInstance()->addListenerWithSceneGraphPriority(listener, scene);
    stage()->setBackKeyHandler([&] { log.push_back("back"); });
    stage()->setFocusHandler([&](bool focused) {
        log.push_back(focused ? "focus" : "blur");
        // Posted while dispatching: next frame.
        if (!focused) stage()->postFocus(true);
    });

    stage()->postTouch(TouchPhase::Began, 1, Vec2(10, 10));
    stage()->postBackKey();
    stage()->postFocus(false);
    EXPECT_TRUE(log.empty());
    frame();
    // Different kinds of input share one order, the order of posting; they are not grouped by
    // kind.
    EXPECT_EQ(log, (std::vector<std::string>{"touch", "back", "blur"}));
    frame();
    EXPECT_EQ(log.back(), "focus");
}

TEST_F(StageTest, WorkFromAnotherThreadRunsOnTheFrameThread) {
    runScene();
    const std::thread::id frameThread = std::this_thread::get_id();
    std::atomic<int> ran{0};
    std::atomic<int> postersDone{0};
    // Starts true and can only be cleared, so a single piece of work on a wrong thread is enough
    // to fail the test.
    std::atomic<bool> onFrameThread{true};
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t)
        posters.emplace_back([&] {
            for (int i = 0; i < 50; ++i)
                stage()->performInFrameThread([&] {
                    if (std::this_thread::get_id() != frameThread) onFrameThread = false;
                    ++ran;
                });
            ++postersDone;
        });
    // Frames run while the other threads are still posting.
    while (postersDone < 4) frame();
    // The last posts may come after the loop's final frame. Joining first and then running one
    // more frame guarantees that the full 4 * 50 = 200 have run, and that no queued work still
    // refers to these locals when the test returns.
    for (auto& poster : posters) poster.join();
    frame();
    EXPECT_EQ(ran, 200);
    EXPECT_TRUE(onFrameThread);
}

TEST_F(StageTest, DrawsTheRunningSceneIntoTheRenderer) {
    Scene* scene = runScene();
    scene->addChild(engine::ColorLayer::create(engine::Color4B{9, 8, 7, 255}, 5, 5));
    QuadRecorder recorder;
    stage()->setRenderer(&recorder);
    frame();
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"beginFrame", "endFrame"}));
    ASSERT_EQ(recorder.quads.size(), 1u);
    EXPECT_EQ(recorder.quads[0].quad.corners[0].r, 9);

    // With drawing switched off the frame must add no quad, so the count stays at 1.
    recorder.drawing = false;
    frame();
    EXPECT_EQ(recorder.quads.size(), 1u);
    // The stage was given a pointer to a local recorder, so it has to be taken back before the
    // recorder goes out of scope.
    stage()->setRenderer(nullptr);
}

TEST_F(StageTest, ResetReleasesEverything) {
    bool dead = false;
    Scene* scene = FlagScene::create(&dead);
    stage()->runWithScene(scene);
    stage()->pushScene(Scene::create());
    // Besides entering the scene, this frame drains the pool's reference to it, so the reset below
    // drops the last one and `dead` can become true.
    frame();
    StepNode* node = StepNode::create();
    scene->addChild(node);
    node->scheduleUpdate();
    // Moves the settings away from their defaults, so that the checks after the reset prove they
    // were restored: time scale 1, loop running, no frames counted.
    stage()->getScheduler()->setTimeScale(3);
    stage()->stopAnimation();
    stage()->postBackKey();

    stage()->reset();
    EXPECT_TRUE(dead);
    EXPECT_EQ(stage()->getRunningScene(), nullptr);
    EXPECT_EQ(stage()->getScheduler()->getEntryCount(), 0u);
    EXPECT_EQ(stage()->getScheduler()->getTimeScale(), 1.0f);
    EXPECT_TRUE(stage()->isAnimating());
    EXPECT_EQ(stage()->getTotalFrames(), 0u);
    EXPECT_EQ(engine::TouchDispatcher::getInstance()->getListenerCount(), 0u);
}

}  // namespace
