/*
 * Checks how nodes sort, draw, transform and run, alone and in trees. The sorting, drawing and
 * geometry tests need no scene: they build loose nodes and query them, or visit them with a quad
 * recorder that keeps the draw order. The lifecycle tests run a scene, attach nodes that count
 * their steps and advance time with frame(), which also lets the autorelease pool go. A node
 * without a parent therefore needs an explicit retain() to outlive a frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "QuadRecorder.h"
#include "StageFixture.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/IntervalAction.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Node.h"

using engine::AffineTransform;
using engine::Color4B;
using engine::ColorLayer;
using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

class NodeTest : public StageFixture {};

// Tags of the children in their sorted order.
std::vector<int> childTags(Node* parent) {
    // Sorted on demand, because no visit takes place here to bring the children into drawing
    // order.
    parent->sortAllChildren();
    std::vector<int> tags;
    for (const auto& child : parent->getChildren()) tags.push_back(child->getTag());
    return tags;
}

TEST_F(NodeTest, ChildrenSortByZThenByArrival) {
    struct Case {
        const char* name;
        std::vector<int> zOrders;  // child i gets tag i
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"equal z keeps insertion order", {0, 0, 0}, {0, 1, 2}},
        {"lower z first", {3, 1, 2}, {1, 2, 0}},
        {"negative z before zero", {0, -1, 0, -1}, {1, 3, 0, 2}},
        {"ties among mixed", {2, 1, 2, 1, 2}, {1, 3, 0, 2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* parent = Node::create();
        for (size_t i = 0; i < c.zOrders.size(); ++i)
            parent->addChild(Node::create(), c.zOrders[i], static_cast<int>(i));
        EXPECT_EQ(childTags(parent), c.expected);
    }
}

TEST_F(NodeTest, ReorderedChildGoesBehindItsNewEquals) {
    Node* parent = Node::create();
    for (int i = 0; i < 3; ++i) parent->addChild(Node::create(), 0, i);
    parent->getChildByTag(0)->setLocalZOrder(1);
    EXPECT_EQ(childTags(parent), (std::vector<int>{1, 2, 0}));
    parent->getChildByTag(0)->setLocalZOrder(0);
    // Back at z 0 it counts as the newest arrival.
    EXPECT_EQ(childTags(parent), (std::vector<int>{1, 2, 0}));
    // Passing the z order it already has still renews its arrival, so child 1 moves behind 2 and
    // 0.
    parent->reorderChild(parent->getChildByTag(1), 0);
    EXPECT_EQ(childTags(parent), (std::vector<int>{2, 0, 1}));
}

TEST_F(NodeTest, NegativeZChildrenDrawUnderTheirParent) {
    // Each layer's red channel names it in the recorded quads.
    auto layer = [](uint8_t id) { return ColorLayer::create(Color4B{id, 0, 0, 255}, 10, 10); };
    ColorLayer* root = layer(1);
    ColorLayer* above = layer(2);
    ColorLayer* below = layer(3);
    ColorLayer* farBelow = layer(4);
    ColorLayer* grandchild = layer(5);
    root->addChild(above, 1);
    root->addChild(below, -1);
    root->addChild(farBelow, -5);
    // A z order counts only among siblings, so this layer is drawn right after its parent, 3, and
    // still under the root.
    below->addChild(grandchild, 0);

    QuadRecorder recorder;
    root->visit(recorder, AffineTransform::IDENTITY, 1);
    std::vector<int> order;
    for (const auto& drawn : recorder.quads) order.push_back(drawn.quad.corners[0].r);
    EXPECT_EQ(order, (std::vector<int>{4, 3, 5, 1, 2}));
}

TEST_F(NodeTest, InvisibleSubtreesAndOpacityCascadeInDrawing) {
    ColorLayer* root = ColorLayer::create(Color4B{1, 0, 0, 128}, 10, 10);
    ColorLayer* child = ColorLayer::create(Color4B{2, 0, 0, 128}, 10, 10);
    ColorLayer* hidden = ColorLayer::create(Color4B{3, 0, 0, 255}, 10, 10);
    root->addChild(child);
    root->addChild(hidden);
    // Opaque and visible by itself, so only its hidden parent can keep it out of the recording.
    hidden->addChild(ColorLayer::create(Color4B{4, 0, 0, 255}, 10, 10));
    hidden->setVisible(false);

    QuadRecorder recorder;
    root->visit(recorder, AffineTransform::IDENTITY, 1);
    ASSERT_EQ(recorder.quads.size(), 2u);
    EXPECT_EQ(recorder.quads[0].quad.corners[0].a, 128);
    EXPECT_EQ(recorder.quads[1].quad.corners[0].r, 2);
    EXPECT_EQ(recorder.quads[1].quad.corners[0].a, 64);  // 128/255 of 128
}

// The position is where the anchor lands, and scale and rotation work about that point. A
// clockwise quarter turn about the corner sends the 40 wide side down from y 50 to 10 and the 20
// high side right from x 100 to 120. With the anchor ignored for the position, the corner goes to
// (100, 50) but the anchor at (120, 60) remains the pivot, so doubling the size gives x 80 to 160
// and y 40 to 80.
TEST_F(NodeTest, BoundingBoxFollowsAnchorScaleAndRotation) {
    struct Case {
        const char* name;
        Vec2 anchor;
        float scaleX, scaleY, rotation;
        bool ignoreAnchor;
        Rect expected;  // node of 40 x 20 at (100, 50)
    };
    const Case cases[] = {
        {"bottom-left anchor", {0, 0}, 1, 1, 0, false, Rect(100, 50, 40, 20)},
        {"centred anchor", {0.5f, 0.5f}, 1, 1, 0, false, Rect(80, 40, 40, 20)},
        {"top-right anchor", {1, 1}, 1, 1, 0, false, Rect(60, 30, 40, 20)},
        {"scale about the anchor", {0.5f, 0.5f}, 2, 3, 0, false, Rect(60, 20, 80, 60)},
        {"negative scale mirrors", {0, 0}, -1, 1, 0, false, Rect(60, 50, 40, 20)},
        {"quarter turn clockwise about the corner", {0, 0}, 1, 1, 90, false, Rect(100, 10, 20, 40)},
        {"quarter turn anticlockwise", {0, 0}, 1, 1, -90, false, Rect(80, 50, 20, 40)},
        {"quarter turn about the centre", {0.5f, 0.5f}, 1, 1, 90, false, Rect(90, 30, 20, 40)},
        {"half turn", {0, 0}, 1, 1, 180, false, Rect(60, 30, 40, 20)},
        {"ignored anchor puts the corner at the position", {0.5f, 0.5f}, 1, 1, 0, true,
         Rect(100, 50, 40, 20)},
        {"ignored anchor still scales about it", {0.5f, 0.5f}, 2, 2, 0, true, Rect(80, 40, 80, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = Node::create();
        node->setContentSize(Size(40, 20));
        node->setPosition(100, 50);
        node->setAnchorPoint(c.anchor);
        node->setScale(c.scaleX, c.scaleY);
        node->setRotation(c.rotation);
        node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        const Rect box = node->getBoundingBox();
        // Compared with a tolerance, because turns go through sines and cosines that are not exact
        // in floating point.
        EXPECT_NEAR(box.getMinX(), c.expected.getMinX(), 1e-3);
        EXPECT_NEAR(box.getMinY(), c.expected.getMinY(), 1e-3);
        EXPECT_NEAR(box.size.width, c.expected.size.width, 1e-3);
        EXPECT_NEAR(box.size.height, c.expected.size.height, 1e-3);
    }
}

TEST_F(NodeTest, PositiveRotationTurnsXTowardsMinusY) {
    Node* node = Node::create();
    node->setRotation(30);
    // The node has no parent and stays at the origin, so world space shows its rotation alone:
    // (10, 0) goes to about (8.66, -5).
    const Vec2 p = node->convertToWorldSpace(Vec2(10, 0));
    EXPECT_NEAR(p.x, 10 * std::cos(30 * std::numbers::pi / 180), 1e-4);
    EXPECT_NEAR(p.y, -10 * std::sin(30 * std::numbers::pi / 180), 1e-4);
}

// Scale, rotation, an off-centre anchor and a mirrored axis are spread over three levels, so the
// inverse has to undo each of them.
TEST_F(NodeTest, WorldAndNodeSpaceRoundTrip) {
    Node* root = Node::create();
    root->setPosition(30, -12);
    root->setScale(1.5f);
    Node* middle = Node::create();
    middle->setContentSize(Size(50, 80));
    middle->setAnchorPoint(Vec2(0.25f, 0.75f));
    middle->setPosition(7, 9);
    middle->setRotation(37);
    Node* leaf = Node::create();
    leaf->setContentSize(Size(10, 10));
    leaf->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    leaf->setPosition(-4, 22);
    leaf->setScale(0.5f, -2);
    root->addChild(middle);
    middle->addChild(leaf);

    for (const Vec2 world : {Vec2(0, 0), Vec2(123.5f, -40), Vec2(-7, 300)}) {
        const Vec2 local = leaf->convertToNodeSpace(world);
        const Vec2 back = leaf->convertToWorldSpace(local);
        EXPECT_NEAR(back.x, world.x, 1e-3);
        EXPECT_NEAR(back.y, world.y, 1e-3);
    }
    // The leaf's anchor sits at its position in the middle node's space.
    const Vec2 anchorInMiddle = middle->convertToNodeSpace(leaf->convertToWorldSpace(Vec2(5, 5)));
    // (5, 5) is the centre of the 10 x 10 leaf, where its anchor lies. This catches a transform
    // that is wrong the same way in both directions, which the round trip alone would let through.
    EXPECT_NEAR(anchorInMiddle.x, -4, 1e-3);
    EXPECT_NEAR(anchorInMiddle.y, 22, 1e-3);
}

// Removal stops the steps in both cases; cleanup decides whether the scheduled update is kept.
// Without cleanup it stays registered but held, and stepping goes on when the node returns. With
// cleanup it is gone, so the node stays at 0 steps even back on the scene.
TEST_F(NodeTest, RemovingAChildRunsExitAndOptionallyCleanup) {
    engine::Scene* scene = runScene();
    struct Case {
        bool cleanup;
        bool stepSurvives;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.cleanup ? "with cleanup" : "without cleanup");
        StepNode* node = StepNode::create();
        scene->addChild(node);
        node->scheduleUpdate();
        EXPECT_TRUE(node->isRunning());
        // Keeps the node alive from its removal until it is added again, with a frame in between.
        node->retain();
        scene->removeChild(node, c.cleanup);
        EXPECT_FALSE(node->isRunning());
        EXPECT_EQ(node->getParent(), nullptr);
        EXPECT_EQ(stage()->getScheduler()->isUpdateScheduled(node), c.stepSurvives);
        frame();
        EXPECT_EQ(node->steps, 0);
        scene->addChild(node);
        frame();
        EXPECT_EQ(node->steps, c.stepSurvives ? 1 : 0);
        node->removeFromParent();
        node->release();
    }
}

// An action that counts its own steps, so the test needs no concrete action class.
class CountingAction : public engine::IntervalAction {
public:
    static CountingAction* create(float duration, int* updates) {
        auto* action = new CountingAction();
        action->initWithDuration(duration);
        action->_updates = updates;
        action->autorelease();
        return action;
    }
    // A clone counts into the same integer as its original.
    CountingAction* clone() const override { return create(_duration, _updates); }
    void update(float) override { ++*_updates; }

private:
    // Borrowed, not owned: the integer must stay valid for as long as the action can be stepped.
    int* _updates = nullptr;
};

TEST_F(NodeTest, LeavingTheStagePausesStepsTimersAndActions) {
    engine::Scene* scene = runScene();
    Node* holder = Node::create();
    holder->retain();  // off the stage for a frame: nobody else holds it
    StepNode* node = StepNode::create();
    holder->addChild(node);
    int timerFired = 0;
    int actionUpdates = 0;
    // Registered before entering the stage: they wait for onEnter.
    node->scheduleUpdate();
    // An interval of 0 fires on each frame, so the timer count can be compared one to one with the
    // steps.
    node->schedule([&](float) { ++timerFired; }, 0, "tick");
    node->runAction(CountingAction::create(10, &actionUpdates));
    frame();
    // None of the counters can go below zero, so a sum of 0 means that each is 0.
    EXPECT_EQ(node->steps + timerFired + actionUpdates, 0);

    scene->addChild(holder);
    frame();
    EXPECT_EQ(node->steps, 1);
    EXPECT_EQ(timerFired, 1);
    EXPECT_EQ(actionUpdates, 1);

    // Without cleanup the registrations are kept and only held back. The node is not removed
    // itself; leaving the stage reaches it through its parent.
    holder->removeFromParentAndCleanup(false);
    frames(3);
    EXPECT_EQ(node->steps, 1);
    EXPECT_EQ(timerFired, 1);
    EXPECT_EQ(actionUpdates, 1);

    scene->addChild(holder);
    holder->release();
    frame();
    EXPECT_EQ(node->steps, 2);
    EXPECT_EQ(timerFired, 2);
    EXPECT_EQ(actionUpdates, 2);
}

TEST_F(NodeTest, PauseHoldsANodeOnStageAndSurvivesReentry) {
    engine::Scene* scene = runScene();
    StepNode* node = StepNode::create();
    scene->addChild(node);
    node->scheduleUpdate();
    node->pause();
    frame();
    EXPECT_EQ(node->steps, 0);

    // Leaving and re-entering the stage does not undo an explicit pause.
    node->retain();
    node->removeFromParentAndCleanup(false);
    scene->addChild(node);
    node->release();
    frame();
    EXPECT_EQ(node->steps, 0);

    node->resume();
    frame();
    EXPECT_EQ(node->steps, 1);
}

TEST_F(NodeTest, DyingNodeLeavesNoStepsOrActionsBehind) {
    engine::Scene* scene = runScene();
    auto* scheduler = stage()->getScheduler();
    // Baselines, so that anything the stage has registered for itself does not affect the
    // comparison.
    const size_t entriesBefore = scheduler->getEntryCount();
    const size_t actionsBefore = stage()->getActionManager()->getNumberOfRunningActions();
    int updates = 0;
    StepNode* node = StepNode::create();
    scene->addChild(node);
    node->scheduleUpdate();
    node->schedule([](float) {}, 1, "timer");
    node->runAction(CountingAction::create(5, &updates));
    // The step and the timer are one entry each; the action is counted by its own manager.
    EXPECT_EQ(scheduler->getEntryCount(), entriesBefore + 2);
    // No cleanup: only the destructor, when the pool lets go, can unregister them.
    node->removeFromParentAndCleanup(false);
    // Nothing is unregistered yet: no frame has run since the node was created, so the pool still
    // holds it.
    EXPECT_EQ(scheduler->getEntryCount(), entriesBefore + 2);
    frame();
    EXPECT_EQ(scheduler->getEntryCount(), entriesBefore);
    EXPECT_EQ(stage()->getActionManager()->getNumberOfRunningActions(), actionsBefore);
}

TEST_F(NodeTest, AddChildRejectsCyclesAndSecondParents) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    a->addChild(b);
    b->addChild(c);
    c->addChild(a);  // would be a cycle
    EXPECT_EQ(a->getParent(), nullptr);
    a->addChild(c);  // c already has a parent
    EXPECT_EQ(c->getParent(), b);
    // The refused call leaves both the old link from b and the child list of a as they were.
    EXPECT_EQ(a->getChildrenCount(), 1u);
    EXPECT_EQ(c->getScene(), nullptr);
}

}  // namespace
