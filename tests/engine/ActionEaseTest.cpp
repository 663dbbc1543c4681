/*
 * Checks how eases bend the progress of an inner action, and how interval actions reverse and
 * clone. Some tests drive an action by hand through startWithTarget, then update or step, with no
 * stage involved; one runs its eases on the stage to count frames. Tables of factories feed the
 * loops, so every run gets an action of its own. The reverse and clone tests share runToEnd to
 * finish an action, and compare nodes through the Look snapshot rather than through the action's
 * own state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "StageFixture.h"
#include "engine/actions/Actions.h"

using namespace engine;

namespace {

class ActionEaseTest : public StageFixture {};

struct EaseCase {
    const char* name;
    // Wraps the given inner action in the ease under test, so one table can serve both hand-driven
    // and staged runs.
    std::function<ActionEase*(IntervalAction*)> make;
    float atHalf;  // eased fraction at t = 0.5
};

// The expected values follow from each curve at 0.5. EaseIn raises t to the rate, so rate 3 gives
// 0.125, and EaseOut takes the root, so rate 2 gives about 0.707. The back eases leave the 0 to 1
// range: EaseBackIn gives about -0.088 and EaseBackOut about 1.088, so the inner action must
// accept fractions below 0 and above 1.
const EaseCase EASES[] = {
    {"EaseIn 2", [](IntervalAction* a) { return EaseIn::create(a, 2); }, 0.25f},
    {"EaseIn 3", [](IntervalAction* a) { return EaseIn::create(a, 3); }, 0.125f},
    {"EaseOut 2", [](IntervalAction* a) { return EaseOut::create(a, 2); }, std::sqrt(0.5f)},
    {"EaseQuadraticActionIn", [](IntervalAction* a) { return EaseQuadraticActionIn::create(a); },
     0.25f},
    {"EaseBackIn", [](IntervalAction* a) { return EaseBackIn::create(a); },
     0.25f * (2.70158f * 0.5f - 1.70158f)},
    {"EaseBackOut", [](IntervalAction* a) { return EaseBackOut::create(a); },
     0.25f * (2.70158f * -0.5f + 1.70158f) + 1},
};

TEST_F(ActionEaseTest, EasesHitTheirEndPointsExactlyAndBendTheMiddle) {
    for (const EaseCase& c : EASES) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> node = Node::create();
        node->setPosition(10, 20);
        // The move covers 100 units from x = 10, so the eased fraction reads directly as distance:
        // EaseBackIn at half puts the node near 1.23, behind its start.
        RefPtr<ActionEase> ease = c.make(MoveTo::create(1, Vec2(110, 20)));
        ease->startWithTarget(node);
        ease->update(0);
        // The ends are compared without tolerance, because a curve that is off by a rounding error
        // would leave a node slightly beside its target. The middle value may round.
        EXPECT_EQ(node->getPositionX(), 10.0f);
        ease->update(0.5f);
        EXPECT_NEAR(node->getPositionX(), 10 + 100 * c.atHalf, 1e-3f);
        ease->update(1);
        EXPECT_EQ(node->getPositionX(), 110.0f);
    }
}

TEST_F(ActionEaseTest, EasedActionEndsOnTheFrameOfItsInnerDurationExactlyAtItsEnd) {
    for (const EaseCase& c : EASES) {
        SCOPED_TRACE(c.name);
        stage()->reset();
        Scene* scene = runScene();
        Node* node = Node::create();
        scene->addChild(node);
        node->runAction(c.make(MoveTo::create(0.6f, Vec2(240, 300))));
        // 0.6 s at 60 frames a second is 36 frames, so the action must still run after 35 and be
        // gone after one more. The ease may change the path but not the length.
        frames(35);
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
        frame();
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(node->getPosition(), Vec2(240, 300));
    }
}

TEST_F(ActionEaseTest, EasingASequenceReshapesTimeAcrossItsChildren) {
    RefPtr<Node> node = Node::create();
    RefPtr<ActionEase> ease = EaseQuadraticActionIn::create(
        Sequence::create({MoveBy::create(0.5f, Vec2(100, 0)), MoveBy::create(0.5f, Vec2(0, 100))}));
    ease->startWithTarget(node);
    ease->step(0.5f);  // eased to 0.25: halfway through the first move
    EXPECT_NEAR(node->getPositionX(), 50.0f, 1e-3f);
    EXPECT_EQ(node->getPositionY(), 0.0f);
    // The eased time jumps from 0.25 to 1 in this step, so the sequence has to finish the first
    // move and run the whole second one at once.
    ease->step(0.5f);
    EXPECT_TRUE(ease->isDone());
    EXPECT_EQ(node->getPosition(), Vec2(100, 100));
}

// State a node ends in, to compare runs.
struct Look {
    Vec2 position;
    float scaleX, scaleY, rotation;
    int opacity;
    bool visible;
};

Look lookOf(const Node* n) {
    return {n->getPosition(), n->getScaleX(),  n->getScaleY(),
            n->getRotation(), n->getOpacity(), n->isVisible()};
}

// Opacity and visibility must match exactly, while the float values get a small tolerance, since a
// change and its reverse can round differently.
void expectSameLook(const Look& a, const Look& b) {
    EXPECT_NEAR(a.position.x, b.position.x, 1e-3f);
    EXPECT_NEAR(a.position.y, b.position.y, 1e-3f);
    EXPECT_NEAR(a.scaleX, b.scaleX, 1e-5f);
    EXPECT_NEAR(a.scaleY, b.scaleY, 1e-5f);
    EXPECT_NEAR(a.rotation, b.rotation, 1e-3f);
    EXPECT_EQ(a.opacity, b.opacity);
    EXPECT_EQ(a.visible, b.visible);
}

// Runs `action` to its end on `node` in uneven steps.
void runToEnd(FiniteTimeAction* action, Node* node) {
    // Holds a reference for the whole run, so callers can pass an action straight from a factory
    // without keeping it themselves.
    RefPtr<FiniteTimeAction> keep(action);
    action->startWithTarget(node);
    // A step of 0.07 s does not divide the durations used here: a 0.3 s action takes five steps
    // and overshoots to 0.35 s, so its end must be clamped. The limit of 1000 keeps an action that
    // is never done from hanging the test.
    for (int i = 0; i < 1000 && !action->isDone(); ++i) action->step(0.07f);
    action->stop();
}

// The scale, rotation and opacity differ from one another and from plain values such as 1 and 0,
// so an action that sets a value where it should change it relatively shows up. ScaleBy 2, 0.5 has
// to take the scale from 2, 3 to 4, 1.5.
RefPtr<Node> nodeAt(const Vec2& p) {
    RefPtr<Node> node = Node::create();
    node->setPosition(p);
    node->setScale(2, 3);
    node->setRotation(15);
    node->setOpacity(200);
    return node;
}

struct ActionCase {
    const char* name;
    std::function<FiniteTimeAction*()> make;
};

const ActionCase REVERSIBLE[] = {
    {"MoveBy", [] { return MoveBy::create(0.3f, Vec2(40, -25)); }},
    {"ScaleBy", [] { return ScaleBy::create(0.3f, 2, 0.5f); }},
    {"RotateBy", [] { return RotateBy::create(0.3f, -120); }},
    {"DelayTime", [] { return DelayTime::create(0.3f); }},
    {"Sequence",
     [] {
         return Sequence::create({MoveBy::create(0.2f, Vec2(10, 0)), RotateBy::create(0.1f, 30),
                                  ScaleBy::create(0.2f, 1.5f)});
     }},
    {"Spawn",
     [] {
         return Spawn::create({MoveBy::create(0.2f, Vec2(0, 7)), ScaleBy::create(0.5f, 3)});
     }},
    {"Repeat", [] { return Repeat::create(MoveBy::create(0.1f, Vec2(5, 5)), 4); }},
    {"EaseIn", [] { return EaseIn::create(MoveBy::create(0.3f, Vec2(30, 0)), 2.5f); }},
    {"EaseBackIn", [] { return EaseBackIn::create(RotateBy::create(0.3f, 90)); }},
};

TEST_F(ActionEaseTest, ReverseUndoesTheChange) {
    for (const ActionCase& c : REVERSIBLE) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> node = nodeAt(Vec2(3, 4));
        const Look before = lookOf(node);
        RefPtr<FiniteTimeAction> action = c.make();
        runToEnd(action, node);
        FiniteTimeAction* reversed = action->reverse();
        // Stops the test here on null, because runToEnd calls straight into the action.
        ASSERT_NE(reversed, nullptr);
        EXPECT_FLOAT_EQ(reversed->getDuration(), action->getDuration());
        runToEnd(reversed, node);
        expectSameLook(lookOf(node), before);
    }
}

TEST_F(ActionEaseTest, ReversePairsAndActionsWithoutReverse) {
    // Makes a new inner move for every ease, so no two parents share one child.
    auto move = [] { return MoveBy::create(1, Vec2(1, 0)); };
    EXPECT_NE(dynamic_cast<FadeOut*>(FadeIn::create(1)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<FadeIn*>(FadeOut::create(1)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<EaseOut*>(EaseIn::create(move(), 2)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<EaseIn*>(EaseOut::create(move(), 2)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<EaseBackOut*>(EaseBackIn::create(move())->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<EaseBackIn*>(EaseBackOut::create(move())->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<Hide*>(Show::create()->reverse()), nullptr);

    // An action that names its target, or runs a callback, has no opposite to offer and returns
    // null. A container or ease around such an action must pass the null on, instead of building a
    // reverse with a missing child.
    EXPECT_EQ(MoveTo::create(1, Vec2(1, 1))->reverse(), nullptr);
    EXPECT_EQ(FadeTo::create(1, 9)->reverse(), nullptr);
    EXPECT_EQ(CallFunc::create([] {})->reverse(), nullptr);
    EXPECT_EQ(Sequence::create({move(), RemoveSelf::create()})->reverse(), nullptr);
    EXPECT_EQ(EaseIn::create(MoveTo::create(1, Vec2(1, 1)), 2)->reverse(), nullptr);
}

TEST_F(ActionEaseTest, CloneOfARunningActionStartsAfreshWithTheSameSettings) {
    // The list grows by actions that do not fit the undo test, such as MoveTo, whose reverse is
    // null, and FadeIn, whose reverse fades to 0 and not back to the opacity of 200.
    std::vector<ActionCase> cases(std::begin(REVERSIBLE), std::end(REVERSIBLE));
    cases.push_back({"MoveTo", [] { return MoveTo::create(0.3f, Vec2(-8, 9)); }});
    cases.push_back({"ScaleTo", [] { return ScaleTo::create(0.3f, 0.25f, 4); }});
    cases.push_back({"RotateTo", [] { return RotateTo::create(0.3f, -45); }});
    cases.push_back({"FadeTo", [] { return FadeTo::create(0.3f, 17); }});
    cases.push_back({"FadeIn", [] { return FadeIn::create(0.3f); }});
    cases.push_back({"FadeOut", [] { return FadeOut::create(0.3f); }});
    cases.push_back({"Hide", [] { return Hide::create(); }});
    cases.push_back(
        {"EaseBackOut", [] { return EaseBackOut::create(MoveTo::create(0.3f, Vec2(1, 2))); }});
    for (const ActionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All three nodes start out alike. The runner takes the partial run, so the comparison
        // between the copy and the fresh node depends on nothing but the clone's settings.
        RefPtr<Node> runner = nodeAt(Vec2(3, 4));
        RefPtr<Node> copy = nodeAt(Vec2(3, 4));
        RefPtr<Node> fresh = nodeAt(Vec2(3, 4));
        RefPtr<FiniteTimeAction> action = c.make();
        action->startWithTarget(runner);
        action->step(0.1f);  // cloned mid-run
        RefPtr<FiniteTimeAction> clone = action->clone();
        runToEnd(clone, copy);
        runToEnd(c.make(), fresh);
        expectSameLook(lookOf(copy), lookOf(fresh));
    }
}

TEST_F(ActionEaseTest, FadesStartFromTheRightOpacity) {
    struct FadeCase {
        const char* name;
        std::function<FiniteTimeAction*()> make;
        int atHalf, atEnd;
    };
    // The node starts at opacity 100. FadeIn ignores that and passes 127.5 at half; had it started
    // from 100 it would be at 177.5. FadeOut goes 100, 50, 0 and FadeTo goes 100, 150, 200.
    const FadeCase cases[] = {
        {"FadeIn starts from transparent", [] { return FadeIn::create(1); }, 128, 255},
        {"FadeOut starts from the current opacity", [] { return FadeOut::create(1); }, 50, 0},
        {"FadeTo starts from the current opacity", [] { return FadeTo::create(1, 200); }, 150, 200},
    };
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> node = Node::create();
        node->setOpacity(100);
        RefPtr<FiniteTimeAction> fade = c.make();
        fade->startWithTarget(node);
        fade->update(0.5f);
        // Opacity is a whole number, so a half such as 127.5 may land on either side.
        EXPECT_NEAR(node->getOpacity(), c.atHalf, 1);
        fade->update(1);
        EXPECT_EQ(node->getOpacity(), c.atEnd);
    }
}

}  // namespace
