/*
 * Checks how sequences, spawns and repeats share out time among their children, above all what
 * happens to time left over when a child ends inside a step. Some tests run on the stage and count
 * whole frames, while others use start to attach an action to a loose node and step it by hand
 * with chosen lengths. Probes record the order of start, end and stop, and the fractions they were
 * given. The expected numbers rest on the rule that leftover time passes on to the next child or
 * pass in the same step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ActionProbe.h"
#include "StageFixture.h"
#include "engine/actions/Actions.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

class ActionSequenceTest : public StageFixture {
protected:
    // Starts `action` on a fresh node off the stage and steps it by hand.
    Node* start(Action* action) {
        // The fixture keeps both objects alive, since a newly created one has no other lasting
        // owner. The returned pointer is good until the next call to start replaces them.
        _held = action;
        Node* node = Node::create();
        _node = node;
        action->startWithTarget(node);
        return node;
    }
    RefPtr<Action> _held;
    RefPtr<Node> _node;
};

// The frame (counted from 1) in which a callback behind some time fires, through the stage.
struct FireCase {
    const char* name;
    // Receives the callback to fire and places it behind the time being measured.
    std::function<FiniteTimeAction*(std::function<void()>)> make;
    double frameSeconds;
    float timeScale;
    int expectedFrame;
};

TEST_F(ActionSequenceTest, InstantFiresInTheFrameItsStartIsReached) {
    auto afterDelay = [](float d) {
        return [d](std::function<void()> f) -> FiniteTimeAction* {
            return Sequence::create({DelayTime::create(d), CallFunc::create(f)});
        };
    };
    // The expected frame is the delay divided by the scaled frame time, rounded up: 0.51 s is 30.6
    // frames and fires in frame 31, and 0.5 s at half speed takes 60. Cases that come out even,
    // such as 0.3 s in steps of 0.1 s, show that float rounding does not cost an extra frame.
    const FireCase cases[] = {
        {"0.5 s delay", afterDelay(0.5f), 1.0 / 60, 1, 30},
        {"0.25 s delay", afterDelay(0.25f), 1.0 / 60, 1, 15},
        {"0.51 s delay", afterDelay(0.51f), 1.0 / 60, 1, 31},
        {"0.5 s delay, double speed", afterDelay(0.5f), 1.0 / 60, 2, 15},
        {"0.5 s delay, half speed", afterDelay(0.5f), 1.0 / 60, 0.5f, 60},
        {"1 s delay at 30 fps", afterDelay(1.0f), 1.0 / 30, 1, 30},
        {"no delay", afterDelay(0.0f), 1.0 / 60, 1, 1},
        {"0.3 s delay in 0.1 s frames", afterDelay(0.3f), 0.1, 1, 3},
        {"nested 0.3 + 0.3 s",
         [](std::function<void()> f) -> FiniteTimeAction* {
             return Sequence::create(
                 {Sequence::create({DelayTime::create(0.3f), DelayTime::create(0.3f)}),
                  CallFunc::create(f)});
         },
         1.0 / 60, 1, 36},
        {"after a 0.6 s move",
         [](std::function<void()> f) -> FiniteTimeAction* {
             return Sequence::create({MoveBy::create(0.6f, Vec2(10, 0)), CallFunc::create(f)});
         },
         1.0 / 60, 1, 36},
        {"second pass of a repeat",
         [](std::function<void()> f) -> FiniteTimeAction* {
             return Sequence::create(
                 {Repeat::create(DelayTime::create(0.25f), 2), CallFunc::create(f)});
         },
         1.0 / 60, 1, 30},
    };
    for (const FireCase& c : cases) {
        SCOPED_TRACE(c.name);
        stage()->reset();
        Scene* scene = runScene();
        Node* node = Node::create();
        scene->addChild(node);
        stage()->getScheduler()->setTimeScale(c.timeScale);
        int frame = 0, firedAt = 0;
        // The callback reads the counter when it fires. The counter goes up before the frame runs,
        // so the first frame counts as 1 and 0 can mean not fired yet.
        node->runAction(c.make([&] { firedAt = frame; }));
        // The limit ends the loop when the callback never fires; firedAt is then still 0 and the
        // check below fails.
        while (firedAt == 0 && frame < 500) {
            ++frame;
            // The local counter hides the fixture's method of the same name, so the call needs
            // this.
            this->frame(c.frameSeconds);
        }
        EXPECT_EQ(firedAt, c.expectedFrame);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "done in the same frame";
    }
}

struct BoundaryCase {
    std::vector<float> steps;
    Log expectedLog;
    // The fractions the second child is updated with, in order; empty when it is never reached.
    std::vector<float> secondUpdates;
};

TEST_F(ActionSequenceTest, CrossingABoundaryFinishesTheChildAndCarriesTheRestIntoTheNext) {
    // Both probes last 0.1 s. A step of 0.15 s ends the first and leaves 0.05 s, so the second
    // gets 0.5. A step of exactly 0.1 s still starts the second, with fraction 0. A step of 0.25 s
    // passes both, and the second gets a single update of 1 rather than one at 0 first.
    const BoundaryCase cases[] = {
        {{0.15f}, {"a start", "a end", "a stop", "b start"}, {0.5f}},
        {{0.05f, 0.1f}, {"a start", "a end", "a stop", "b start"}, {0.5f}},
        {{0.1f}, {"a start", "a end", "a stop", "b start"}, {0.0f}},
        {{0.25f}, {"a start", "a end", "a stop", "b start", "b end", "b stop", "c"}, {1.0f}},
        {{0.05f}, {"a start"}, {}},
    };
    for (const BoundaryCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "first step " << c.steps.front());
        Log log;
        ProbeAction* a = ProbeAction::create(0.1f, &log, "a");
        ProbeAction* b = ProbeAction::create(0.1f, &log, "b");
        Sequence* sequence =
            Sequence::create({a, b, CallFunc::create([&log] { log.push_back("c"); })});
        start(sequence);
        for (float dt : c.steps) sequence->step(dt);
        EXPECT_EQ(log, c.expectedLog);
        // The sizes must agree before the loop uses one index for both lists.
        ASSERT_EQ(b->updates.size(), c.secondUpdates.size());
        for (size_t i = 0; i < c.secondUpdates.size(); ++i) {
            EXPECT_NEAR(b->updates[i], c.secondUpdates[i], 1e-5f);
        }
    }
}

TEST_F(ActionSequenceTest, LeftoverTimeMovesTheNextChildInTheSameFrame) {
    Sequence* sequence =
        Sequence::create({MoveBy::create(0.1f, Vec2(100, 0)), MoveBy::create(0.1f, Vec2(0, 100))});
    Node* node = start(sequence);
    // 0.1 s goes to the first move and the remaining 0.05 s to the second, which is half of its
    // length.
    sequence->step(0.15f);
    EXPECT_EQ(node->getPositionX(), 100.0f);
    EXPECT_NEAR(node->getPositionY(), 50.0f, 1e-3f);
    EXPECT_FALSE(sequence->isDone());
    sequence->step(0.05f);
    EXPECT_TRUE(sequence->isDone());
    EXPECT_EQ(node->getPosition(), Vec2(100, 100));
}

TEST_F(ActionSequenceTest, SequenceOfInstantsFiresThemAllInOrderInItsFirstStep) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    Log log;
    node->runAction(
        Sequence::create({CallFunc::create([&] { log.push_back("1"); }), nullptr, Hide::create(),
                          CallFunc::create([&] { log.push_back("2"); })}));
    frame();
    EXPECT_EQ(log, (Log{"1", "2"}));
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionSequenceTest, SpawnGivesEveryChildTheSameTimeAndEndsWithTheLongest) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    Log log;
    RefPtr<ProbeAction> shortOne = ProbeAction::create(0.2f, &log, "short");
    RefPtr<ProbeAction> longOne = ProbeAction::create(0.5f, &log, "long");
    node->runAction(
        Spawn::create({shortOne, longOne, CallFunc::create([&] { log.push_back("now"); })}));
    frame();
    EXPECT_EQ(log, (Log{"short start", "long start", "now"}));
    // With the frame above this makes 12, which is the 0.2 s of the short probe.
    frames(11);
    EXPECT_EQ(shortOne->updates.size(), 12u);
    EXPECT_EQ(shortOne->updates.back(), 1.0f);
    EXPECT_EQ(log.back(), "short stop");
    // Brings the total to 29 frames, one short of the 30 that the 0.5 s probe needs.
    frames(17);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frame();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(shortOne->updates.size(), 12u) << "a finished child is left alone";
    ASSERT_EQ(longOne->updates.size(), 30u);
    // Fraction times duration is the elapsed time, which must agree in every shared frame: after
    // six frames, 0.5 of 0.2 s and 0.2 of 0.5 s are both 0.1 s.
    for (size_t i = 0; i < 12; ++i)
        EXPECT_NEAR(shortOne->updates[i] * 0.2f, longOne->updates[i] * 0.5f, 1e-6f);
    EXPECT_EQ(longOne->updates.back(), 1.0f);
    EXPECT_EQ(log.back(), "long stop");
}

TEST_F(ActionSequenceTest, RepeatCarriesLeftoverTimeIntoTheNextPass) {
    Repeat* repeat = Repeat::create(MoveBy::create(0.1f, Vec2(10, 0)), 3);
    Node* node = start(repeat);
    // The move makes 4 units per step of 0.04 s. The third step reaches 0.12 s, so it ends the
    // first pass at 10 and adds 2 from the second; without the carry it would stop at 10. The
    // eighth step reaches 0.32 s and is held at the full 30.
    const float expectedX[] = {4, 8, 12, 16, 20, 24, 28, 30};
    for (float x : expectedX) {
        EXPECT_FALSE(repeat->isDone());
        repeat->step(0.04f);
        EXPECT_NEAR(node->getPositionX(), x, 1e-3f);
    }
    EXPECT_TRUE(repeat->isDone());
    EXPECT_EQ(node->getPositionX(), 30.0f);
}

TEST_F(ActionSequenceTest, RepeatForeverKeepsItsRhythmAcrossUnevenFrames) {
    // Passes of 0.1 s in frames of 0.03 s: dropping the leftover would make every pass take four
    // frames (25 passes in 3.03 s instead of 30).
    int passes = 0;
    RepeatForever* loop = RepeatForever::create(
        Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++passes; })}));
    start(loop);
    // 101 steps make 3.03 s, clear of the end of pass 30 at 3.0 s, where rounding could decide the
    // count, and well short of pass 31 at 3.1 s.
    for (int i = 0; i < 101; ++i) loop->step(0.03f);
    EXPECT_EQ(passes, 30);
    EXPECT_FALSE(loop->isDone());
}

TEST_F(ActionSequenceTest, RepeatForeverOfAZeroLengthPassRunsItOncePerFrame) {
    int calls = 0;
    RepeatForever* loop =
        RepeatForever::create(Sequence::create({CallFunc::create([&] { ++calls; })}));
    start(loop);
    // A pass without length uses up no time, so a loop that ran until the leftover was spent would
    // never return. One pass per step is the rule instead.
    for (int i = 0; i < 5; ++i) loop->step(1.0f / 60);
    EXPECT_EQ(calls, 5);
}

TEST_F(ActionSequenceTest, RotateForeverStaysOnWholeTurnsAtPassEnds) {
    RepeatForever* spin = RepeatForever::create(RotateBy::create(0.5f, 360));
    Node* node = start(spin);
    for (int i = 0; i < 300; ++i) spin->step(1.0f / 60);  // 10 passes of 30 frames
    // The rotation keeps adding up instead of wrapping at 360, so ten turns read 3600. Any error
    // made at a pass end would grow with each pass, and the small tolerance would catch it.
    EXPECT_NEAR(node->getRotation(), 3600.0f, 1e-2f);
}

}  // namespace
