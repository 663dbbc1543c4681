/*
 * Checks when and in which order a scheduler calls per-frame steps and keyed timers. Some tests
 * drive a local Scheduler with chosen time steps; the others run frames through the stage, where
 * nodes register their own steps and timers and pausing, scene changes and time scale come into
 * play. An entry is identified by its target and key, and entries run in the order of
 * registration. Much of the effort goes into changes made from inside a running callback, and the
 * last test compares the tables with a simple list under random changes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "StageFixture.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Scheduler.h"

using engine::Scheduler;

namespace {

class SchedulerTest : public StageFixture {};

TEST_F(SchedulerTest, TimersFireOnTheFramesTheirIntervalCovers) {
    struct Case {
        const char* name;
        float interval;
        // -1 repeats without end; n of 0 or more means n + 1 firings.
        int repeat;
        float delay;
        float dt;
        int frames;
        std::vector<int> expectedFrames;  // 1-based frame of each firing
    };
    // Elapsed time beyond an interval is kept. With interval 0.1 and steps of 0.04, frame 3
    // reaches 0.12 and fires with 0.02 left, frame 5 reaches 0.10 again, and frame 8 reaches 0.12.
    // With a delay of 0.25 and steps of 0.1, frame 3 fires at 0.30 and the leftover 0.05 lets
    // frame 4 fire at 0.15. A step of 0.35 fires three times and leaves 0.05, so the next one
    // fires four times.
    const Case cases[] = {
        {"interval 0 fires every frame", 0, -1, 0, 0.1f, 3, {1, 2, 3}},
        {"half-second timer at quarter-second frames", 0.5f, -1, 0, 0.25f, 8, {2, 4, 6, 8}},
        {"remainders carry over", 0.1f, -1, 0, 0.04f, 8, {3, 5, 8}},
        {"repeat 2 fires three times", 0.1f, 2, 0, 0.1f, 6, {1, 2, 3}},
        {"delay first, then the interval", 0.1f, 1, 0.25f, 0.1f, 8, {3, 4}},
        {"once after a delay", 0, 0, 0.5f, 0.2f, 6, {3}},
        {"a long frame catches up", 0.1f, -1, 0, 0.35f, 2, {1, 1, 1, 2, 2, 2, 2}},
        {"sixty frames make one second", 1, -1, 0, float(1.0 / 60.0), 60, {60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scheduler scheduler;
        std::vector<int> fired;
        int frame = 0;
        // frame is captured by reference, so a firing records the frame being updated; a call made
        // while scheduling would show up as 0.
        scheduler.schedule([&](float) { fired.push_back(frame); }, nullptr, c.interval, c.repeat,
                           c.delay, "timer");
        for (frame = 1; frame <= c.frames; ++frame) scheduler.update(c.dt);
        EXPECT_EQ(fired, c.expectedFrames);
        // A timer that has used up its firings must be gone from the table, while an endless one
        // stays.
        const bool finite = c.repeat >= 0 && fired.size() == size_t(c.repeat + 1);
        EXPECT_EQ(scheduler.isScheduled("timer", nullptr), !finite);
    }
}

TEST_F(SchedulerTest, StepsRunInRegistrationOrderAndChangesDuringAStepAreSafe) {
    engine::Scene* scene = runScene();
    std::vector<std::string> log;
    StepNode* a = StepNode::create();
    StepNode* b = StepNode::create();
    StepNode* c = StepNode::create();
    StepNode* late = StepNode::create();
    for (StepNode* node : {a, b, c, late}) scene->addChild(node);
    // Registering c, a, b against the child order a, b, c shows that registration decides the
    // order.
    c->scheduleUpdate();
    a->scheduleUpdate();
    b->scheduleUpdate();
    c->onStep = [&](float) { log.push_back("c"); };
    a->onStep = [&](float) {
        log.push_back("a");
        // Registered mid-frame: runs from the next frame on.
        late->scheduleUpdate();
    };
    b->onStep = [&](float) {
        log.push_back("b");
        b->unscheduleUpdate();
        // c has already run in this frame, so its removal shows from the next one on.
        c->unscheduleUpdate();
    };
    late->onStep = [&](float) { log.push_back("late"); };

    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"c", "a", "b"}));
    log.clear();
    frame();
    // a registers late a second time in this frame, and late still runs once.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "late"}));
}

TEST_F(SchedulerTest, TimerMayRescheduleOrCancelItselfFromItsCallback) {
    Scheduler scheduler;
    int first = 0, second = 0;
    scheduler.schedule(
        [&](float) {
            ++first;
            // This replaces the timer whose callback is running. The new one first fires in the
            // next update, so three updates give first 1 and second 2.
            scheduler.schedule([&](float) { ++second; }, nullptr, 0, -1, 0, "self");
        },
        nullptr, 0, -1, 0, "self");
    scheduler.update(0.1f);
    scheduler.update(0.1f);
    scheduler.update(0.1f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(scheduler.getEntryCount(), 1u);

    scheduler.schedule([&](float) { scheduler.unschedule("self", nullptr); }, nullptr, 0, -1, 0,
                       "self");
    scheduler.update(0.1f);
    EXPECT_EQ(scheduler.getEntryCount(), 0u);
}

TEST_F(SchedulerTest, PausedTargetsStopTheirClock) {
    engine::Scene* scene = runScene();
    StepNode* node = StepNode::create();
    scene->addChild(node);
    int fired = 0;
    node->schedule([&](float) { ++fired; }, 0.5f, "half");
    frames(20);  // 1/3 s
    node->pause();
    // Sixty frames are a full second, twice the interval, so a running clock would have fired.
    frames(60);
    EXPECT_EQ(fired, 0);
    node->resume();
    frames(10);  // 1/2 s in all
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, StepsAndTimersGetScaledTime) {
    engine::Scene* scene = runScene();
    StepNode* node = StepNode::create();
    scene->addChild(node);
    node->scheduleUpdate();
    int fired = 0;
    node->schedule([&](float) { ++fired; }, 1, "second");
    stage()->getScheduler()->setTimeScale(2);
    // 30 frames of 1/60 s at scale 2 add up to 1 s.
    frames(30);
    EXPECT_NEAR(node->total, 1.0, 1e-5);
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, LeavingTheStagePausesStepsInPlaceAndOnlyARegisteredAgainStepMovesToTheEnd) {
    engine::Scene* scene = runScene();
    std::vector<std::string> log;
    StepNode* a = StepNode::create();
    StepNode* b = StepNode::create();
    StepNode* c = StepNode::create();
    for (auto [node, name] : {std::pair{a, "a"}, std::pair{b, "b"}, std::pair{c, "c"}}) {
        scene->addChild(node);
        node->scheduleUpdate();
        node->onStep = [&log, name = std::string(name)](float) { log.push_back(name); };
    }
    auto oneFrame = [&] {
        log.clear();
        frame();
        return log;
    };
    using Order = std::vector<std::string>;
    ASSERT_EQ(oneFrame(), (Order{"a", "b", "c"}));

    // Removal drops the scene's reference; this one keeps the node alive until it is added again.
    a->retain();
    // Without cleanup the node keeps its registration, and with it its place in the order.
    a->removeFromParentAndCleanup(false);
    EXPECT_EQ(oneFrame(), (Order{"b", "c"}));
    scene->addChild(a);
    a->release();
    EXPECT_EQ(oneFrame(), (Order{"a", "b", "c"})) << "back on the stage, in its old place";

    stage()->pushScene(engine::Scene::create());
    EXPECT_EQ(oneFrame(), Order{});
    stage()->popScene();
    EXPECT_EQ(oneFrame(), (Order{"a", "b", "c"})) << "the whole scene came back";

    // Unscheduling gives up the place, so the new registration goes behind c.
    b->unscheduleUpdate();
    b->scheduleUpdate();
    EXPECT_EQ(oneFrame(), (Order{"a", "c", "b"}));
}

TEST_F(SchedulerTest, TablesStayConsistentThroughChangesInAndOutOfTheFrame) {
    // Steps and timers of many nodes come and go, in the frame and between frames, and nodes
    // die; what runs, and in which order, must match a plain list kept beside it.
    engine::Scene* scene = runScene();
    Scheduler* scheduler = stage()->getScheduler();
    // The fixed seed makes a failing round repeatable.
    std::mt19937 dice(15);
    constexpr int kNodes = 24;
    std::vector<engine::RefPtr<StepNode>> nodes;
    struct Expected {
        const engine::Node* target;
        std::string key;
    };
    std::vector<Expected> expected;
    bool inFrame = false;
    auto find = [&](const engine::Node* n, const std::string& key) {
        return std::find_if(expected.begin(), expected.end(),
                            [&](const Expected& e) { return e.target == n && e.key == key; });
    };
    auto change = [&](int roll) {
        StepNode* n = nodes[dice() % nodes.size()].get();
        // Rolls 0 and 3 pick the step, marked by an empty key; 1 and 5 pick timer t1, 2 and 4
        // timer t0.
        const std::string key = roll % 3 == 0 ? std::string() : "t" + std::to_string(roll % 2);
        const bool add = dice() % 2 == 0;
        if (add) {
            if (key.empty()) {
                n->scheduleUpdate();
            } else {
                n->schedule([](float) {}, 0, key);
            }
            // A timer set again during the frame may be the one running: it is replaced by
            // a new one at the end.
            if (auto it = find(n, key); it != expected.end() && inFrame && !key.empty()) expected.erase(it);
            // An entry that is still listed keeps its position: registering a step twice, or
            // setting a timer again between frames, moves nothing.
            if (find(n, key) == expected.end()) expected.push_back({n, key});
        } else {
            if (key.empty()) {
                n->unscheduleUpdate();
            } else {
                n->unschedule(key);
            }
            if (auto it = find(n, key); it != expected.end()) expected.erase(it);
        }
    };
    for (int i = 0; i < kNodes; ++i) {
        nodes.emplace_back(StepNode::create());
        scene->addChild(nodes.back().get());
    }
    for (auto& node : nodes) {
        node->onStep = [&](float) {
            inFrame = true;
            if (dice() % 4 == 0) change(static_cast<int>(dice() % 6));
            inFrame = false;
        };
    }
    for (int round = 0; round < 300; ++round) {
        for (int i = 0; i < 3; ++i) change(static_cast<int>(dice() % 6));
        if (dice() % 10 == 0) {
            // A node dies with its entries; a fresh one takes its place.
            const size_t victim = dice() % nodes.size();
            const engine::Node* dead = nodes[victim].get();
            // The entries go before the node is freed, since a new node could get the same address
            // and match stale ones.
            std::erase_if(expected, [dead](const Expected& e) { return e.target == dead; });
            nodes[victim]->removeFromParent();
            nodes[victim] = StepNode::create();
            nodes[victim]->onStep = nodes[(victim + 1) % nodes.size()]->onStep;
            scene->addChild(nodes[victim].get());
        }
        frame();
        std::vector<const engine::Node*> order;
        for (const Expected& e : expected) order.push_back(e.target);
        ASSERT_EQ(scheduler->getTargetsInOrder(), order) << "round " << round;
        // The order list names targets without keys, so the keys are checked one by one.
        for (const Expected& e : expected) {
            ASSERT_TRUE(e.key.empty() ? scheduler->isUpdateScheduled(e.target)
                                      : scheduler->isScheduled(e.key, e.target));
        }
    }
}

}  // namespace
