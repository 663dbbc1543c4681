/*
 * Runs actions on a stage one frame at a time and checks how real frame time, the scheduler's time
 * scale and the action's duration combine into the fraction an action receives. The probe action
 * keeps the fractions it was given in `updates`, so a test can check both how many frames passed
 * and which values arrived. The last test leaves the stage alone and checks that factories given
 * bad arguments return null and leave no object behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "ActionProbe.h"
#include "StageFixture.h"
#include "engine/actions/Actions.h"

using namespace engine;

namespace {

class ActionTimingTest : public StageFixture {
protected:
    // A node on the running scene.
    Node* nodeOnStage() {
        Scene* scene = runScene();
        Node* node = Node::create();
        scene->addChild(node);
        return node;
    }
};

struct FramesCase {
    float duration;
    double frameSeconds;
    float timeScale;
    // The duration divided by the scaled frame time, rounded up, and at least 1. So 0.61 s at 60
    // frames a second is 36.6 and takes 37 frames, 0.6 s at half speed takes 72, and a zero
    // duration still takes one.
    int framesToDone;
};

TEST_F(ActionTimingTest, IntervalEndsOnTheFrameThatReachesItsDurationWithTEqualOne) {
    const FramesCase cases[] = {
        {0.6f, 1.0 / 60, 1, 36},
        {0.5f, 1.0 / 60, 1, 30},
        {0.1f, 1.0 / 60, 1, 6},
        {2.0f, 1.0 / 60, 1, 120},
        {0.61f, 1.0 / 60, 1, 37},
        {1.0f, 1.0 / 30, 1, 30},
        {0.6f, 1.0 / 60, 2, 18},
        {0.6f, 1.0 / 60, 0.5f, 72},
        {0.6f, 1.0 / 60, 1.5f, 24},
        {0.0f, 1.0 / 60, 1, 1},
        // Three float 0.1 s frames add up to a hair less than 0.3f.
        {0.3f, 0.1, 1, 3},
    };
    for (const FramesCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "duration " << c.duration << " frame " << c.frameSeconds
                                        << " scale " << c.timeScale);
        stage()->reset();
        Node* node = nodeOnStage();
        stage()->getScheduler()->setTimeScale(c.timeScale);
        // Held by a RefPtr because `updates` is read after the action has ended and the node no
        // longer runs it.
        RefPtr<ProbeAction> probe = ProbeAction::create(c.duration);
        node->runAction(probe);

        int frame = 0;
        // The limit of 1000 frames turns an action that never ends into a failed count below, not
        // a hanging test.
        while (node->getNumberOfRunningActions() > 0 && frame < 1000) {
            this->frame(c.frameSeconds);
            ++frame;
        }
        EXPECT_EQ(frame, c.framesToDone);
        // An ASSERT, since back() on the next line needs at least one update.
        ASSERT_EQ(probe->updates.size(), static_cast<size_t>(c.framesToDone));
        EXPECT_EQ(probe->updates.back(), 1.0f);
        // Leaves out the last update, the only one allowed to be 1. Written as i + 1 < size() so
        // that a single update gives no passes.
        for (size_t i = 0; i + 1 < probe->updates.size(); ++i) {
            EXPECT_LT(probe->updates[i], 1.0f) << "update " << i;
            EXPECT_LE(probe->updates[i], probe->updates[i + 1]) << "update " << i;
        }
    }
}

TEST_F(ActionTimingTest, FractionFollowsScaledTime) {
    Node* node = nodeOnStage();
    stage()->getScheduler()->setTimeScale(0.5f);
    RefPtr<ProbeAction> probe = ProbeAction::create(1.0f);
    node->runAction(probe);
    frames(30, 1.0 / 60);  // 0.25 s of scaled time
    ASSERT_EQ(probe->updates.size(), 30u);
    EXPECT_NEAR(probe->updates.back(), 0.25f, 1e-6f);
}

TEST_F(ActionTimingTest, InstantFiresOnceInTheFirstFrameAfterItIsRun) {
    Node* node = nodeOnStage();
    int calls = 0;
    node->runAction(CallFunc::create([&] { ++calls; }));
    // runAction itself must not call the function; that waits for the next frame.
    EXPECT_EQ(calls, 0);
    frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    frames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionTimingTest, FactoriesRefuseBadArguments) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The factories are wrapped in functions so that they run after the object count is taken, not
    // while this table is built.
    const std::pair<const char*, std::function<Action*()>> cases[] = {
        {"MoveTo negative", [] { return MoveTo::create(-1, Vec2(1, 1)); }},
        {"MoveBy NaN", [=] { return MoveBy::create(nan, Vec2(1, 1)); }},
        {"ScaleTo infinite", [=] { return ScaleTo::create(inf, 2); }},
        {"RotateBy negative", [] { return RotateBy::create(-0.5f, 90); }},
        {"FadeIn negative", [] { return FadeIn::create(-1); }},
        {"DelayTime negative", [] { return DelayTime::create(-0.001f); }},
        {"Sequence empty", [] { return Sequence::create({}); }},
        {"Sequence of nulls",
         [] {
             return Sequence::create({nullptr, nullptr});
         }},
        {"Spawn empty", [] { return Spawn::create(std::vector<FiniteTimeAction*>{}); }},
        {"Repeat of null", [] { return Repeat::create(nullptr, 3); }},
        {"RepeatForever of null", [] { return RepeatForever::create(nullptr); }},
        {"CallFunc empty", [] { return CallFunc::create(nullptr); }},
        {"EaseIn rate 0", [] { return EaseIn::create(DelayTime::create(1), 0); }},
        {"EaseOut negative rate", [] { return EaseOut::create(DelayTime::create(1), -2); }},
        {"EaseBackIn of null", [] { return EaseBackIn::create(nullptr); }},
        {"EaseQuadraticActionIn of null", [] { return EaseQuadraticActionIn::create(nullptr); }},
    };
    const long before = Ref::liveObjectCount();
    for (const auto& [name, make] : cases) EXPECT_EQ(make(), nullptr) << name;
    // The ease rows create a valid DelayTime that the refused ease does not keep, so the pool has
    // to let go of it before the counts can match.
    AutoreleasePool::getInstance()->drain();
    EXPECT_EQ(Ref::liveObjectCount(), before) << "a refused action leaked";
}

}  // namespace
