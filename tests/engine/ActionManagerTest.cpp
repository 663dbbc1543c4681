/*
 * Runs actions on nodes through stage frames and checks the order, timing and lifetime rules the
 * action manager keeps. Tests hand actions to nodes, mostly children of the running scene, and
 * step them with frame() or frames(n). What happened is read from a Log that callbacks and probes
 * append to, from a probe's list of updates, and from the counts of running actions and live
 * objects. A probe logs its start as soon as it is run on a node, before any frame, so some tests
 * clear the log before the step they look at.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActionProbe.h"
#include "StageFixture.h"
#include "engine/actions/Actions.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

class ActionManagerTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        scene = runScene();
    }
    // The scene's hold keeps the node alive, so the plain pointer is good only while the node
    // stays a child. Tests that use a node after its removal keep a RefPtr.
    Node* childOfScene() {
        Node* node = Node::create();
        scene->addChild(node);
        return node;
    }
    // The callback keeps a reference to `log`, which must outlive the action, but its own copy of
    // `word`.
    CallFunc* say(Log& log, const std::string& word) {
        return CallFunc::create([&log, word] { log.push_back(word); });
    }
    ActionManager* manager() { return stage()->getActionManager(); }

    Scene* scene = nullptr;
};

// The order comes from the first runAction on each target, not from the scene's children: b is
// added to the scene second but runs an action first. Its later "b2" joins b's place in line,
// ahead of a.
TEST_F(ActionManagerTest, TargetsStepInFirstAddedOrderAndActionsInRunOrder) {
    Node* a = childOfScene();
    Node* b = childOfScene();
    Log log;
    b->runAction(say(log, "b1"));
    a->runAction(say(log, "a1"));
    b->runAction(say(log, "b2"));
    frame();
    EXPECT_EQ(log, (Log{"b1", "b2", "a1"}));
    EXPECT_EQ(manager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, ActionsRunDuringAStepStartInTheNextFrame) {
    Node* a = childOfScene();
    Node* b = childOfScene();
    Log log;
    a->runAction(CallFunc::create([&] {
        a->runAction(say(log, "a late"));
        b->runAction(say(log, "b late"));
        log.push_back("a");
    }));
    // Makes b a target that is still to be stepped after a in this frame. Without the rule under
    // test, "b late" would run at once.
    b->runAction(ProbeAction::create(1));
    frame();
    EXPECT_EQ(log, (Log{"a"}));
    // The callback itself is done and gone; the one action left is "a late", waiting for its first
    // step.
    EXPECT_EQ(a->getNumberOfRunningActions(), 1u);
    frame();
    EXPECT_EQ(log, (Log{"a", "a late", "b late"}));
}

TEST_F(ActionManagerTest, ActionsRemovedDuringAStepAreSkipped) {
    Node* a = childOfScene();
    Node* b = childOfScene();
    Log log;
    // The RefPtrs keep both probes readable after the manager has dropped them.
    RefPtr<ProbeAction> laterOnA = ProbeAction::create(1, &log, "a probe");
    RefPtr<ProbeAction> onB = ProbeAction::create(1, &log, "b probe");
    a->runAction(CallFunc::create([&] {
        a->stopAction(laterOnA);
        b->stopAllActions();
    }));
    a->runAction(laterOnA);
    b->runAction(onB);
    // Drops the two "start" entries written by runAction, leaving only what the frame does.
    log.clear();
    frame();
    EXPECT_TRUE(laterOnA->updates.empty());
    EXPECT_TRUE(onB->updates.empty());
    EXPECT_EQ(log, (Log{"a probe stop", "b probe stop"}));
    EXPECT_EQ(manager()->getNumberOfRunningActions(), 0u);
}

// The sequence is stopped while its own callback is still running. It must not go on to "never",
// yet an action run after the stop belongs to the node's new work and has to survive.
TEST_F(ActionManagerTest, StoppingItsOwnSequenceFromACallbackEndsIt) {
    Node* node = childOfScene();
    Log log;
    node->runAction(Sequence::create({say(log, "first"), CallFunc::create([&] {
                                          node->stopAllActions();
                                          node->runAction(say(log, "replacement"));
                                      }),
                                      say(log, "never")}));
    frames(3);
    EXPECT_EQ(log, (Log{"first", "replacement"}));
    EXPECT_EQ(manager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, DoneActionsAreStoppedOnceAndReleased) {
    Node* node = childOfScene();
    Log log;
    // Counted after the node exists and before the probe does, so an equal count at the end means
    // the probe was freed.
    const long before = Ref::liveObjectCount();
    node->runAction(ProbeAction::create(0.05f, &log, "p"));
    // The 0.05 s action is still running after two frames and ends in the third, which fits steps
    // of 1/60 s.
    frames(2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frame();
    frames(2);
    EXPECT_EQ(log, (Log{"p start", "p end", "p stop"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(Ref::liveObjectCount(), before);
}

TEST_F(ActionManagerTest, RemoveSelfInTheMiddleOfItsTargetsStep) {
    const long nodesBefore = Node::liveNodeCount();
    Node* node = childOfScene();  // held by the scene only
    Log log;
    node->runAction(ProbeAction::create(0.01f, &log, "before"));
    node->runAction(Sequence::create({DelayTime::create(0.1f), RemoveSelf::create()}));
    node->runAction(ProbeAction::create(1, &log, "after"));
    // Five steps of 1/60 s make about 0.083 s, short of the 0.1 s delay, so the removal falls in
    // the sixth frame. From then on `node` must not be used, as nothing holds it.
    frames(5);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    log.clear();
    frame();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(log, (Log{"after stop"})) << "cleanup drops the rest without stepping it";
    EXPECT_EQ(Node::liveNodeCount(), nodesBefore);
    EXPECT_EQ(manager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, RemoveSelfWithoutCleanupKeepsTheRestPaused) {
    RefPtr<Node> node = childOfScene();
    RefPtr<ProbeAction> probe = ProbeAction::create(1);
    node->runAction(Sequence::create({DelayTime::create(0.1f), RemoveSelf::create(false)}));
    node->runAction(probe);
    frames(6);
    EXPECT_EQ(node->getParent(), nullptr);
    const size_t steps = probe->updates.size();
    // Leaves open whether the probe still gets its step in the frame that removes the node; the
    // checks below compare with the count reached.
    EXPECT_LE(steps, 6u);
    frames(3);
    EXPECT_EQ(probe->updates.size(), steps);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    scene->addChild(node);
    frame();
    EXPECT_EQ(probe->updates.size(), steps + 1);
}

// The action runs on the child while its parent is removed, so both the cleanup and the pause have
// to reach down the tree.
TEST_F(ActionManagerTest, RemovingANodeFromTheStage) {
    for (bool cleanup : {true, false}) {
        SCOPED_TRACE(cleanup ? "with cleanup" : "without cleanup");
        RefPtr<Node> node = childOfScene();
        RefPtr<Node> child = Node::create();
        node->addChild(child);
        Log log;
        RefPtr<ProbeAction> probe = ProbeAction::create(1, &log, "child");
        child->runAction(probe);
        frame();
        scene->removeChild(node, cleanup);
        frames(3);
        EXPECT_EQ(probe->updates.size(), 1u) << "nothing advances off the stage";
        EXPECT_EQ(child->getNumberOfRunningActions(), cleanup ? 0u : 1u);
        // An update short of t == 1 logs nothing, so without cleanup "child start" is still the
        // last entry.
        EXPECT_EQ(log.back(), cleanup ? "child stop" : "child start");
        scene->addChild(node);
        frame();
        EXPECT_EQ(probe->updates.size(), cleanup ? 1u : 2u);
        scene->removeChild(node);
    }
}

TEST_F(ActionManagerTest, PausedTargetsKeepTheirActionsUntilResumed) {
    RefPtr<Node> offStage = Node::create();
    RefPtr<ProbeAction> early = ProbeAction::create(1);
    offStage->runAction(early);
    frames(2);
    EXPECT_TRUE(early->updates.empty());

    scene->addChild(offStage);
    frame();
    EXPECT_EQ(early->updates.size(), 1u);

    offStage->pause();
    RefPtr<ProbeAction> whilePaused = ProbeAction::create(1);
    // An action added during the pause must wait like the older one, then both advance in the
    // first frame after resume().
    offStage->runAction(whilePaused);
    frames(2);
    EXPECT_EQ(early->updates.size(), 1u);
    EXPECT_TRUE(whilePaused->updates.empty());
    offStage->resume();
    frame();
    EXPECT_EQ(early->updates.size(), 2u);
    EXPECT_EQ(whilePaused->updates.size(), 1u);
}

TEST_F(ActionManagerTest, ManagerKeepsATargetsPauseWhenMoreActionsArrive) {
    Node* node = childOfScene();
    RefPtr<ProbeAction> first = ProbeAction::create(1);
    RefPtr<ProbeAction> second = ProbeAction::create(1);
    manager()->addAction(first, node, false);
    manager()->pauseTarget(node);
    // Passes the same `false` as the first call, which must not wake a target that was paused in
    // between.
    manager()->addAction(second, node, false);
    frame();
    EXPECT_TRUE(first->updates.empty());
    EXPECT_TRUE(second->updates.empty());
    manager()->resumeTarget(node);
    frame();
    EXPECT_EQ(first->updates.size(), 1u);
    EXPECT_EQ(second->updates.size(), 1u);
}

// The node never gets a parent, so the autorelease pool holds the only reference.
TEST_F(ActionManagerTest, ADyingNodeTakesItsActionsWithIt) {
    Log log;
    Node* node = Node::create();
    node->runAction(ProbeAction::create(1, &log, "orphan"));
    EXPECT_EQ(manager()->getNumberOfRunningActions(), 1u);
    frame();  // the pool drain destroys the node
    EXPECT_EQ(manager()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(log.back(), "orphan stop");
}

TEST_F(ActionManagerTest, NodeDestroyedByAnotherTargetsStep) {
    RefPtr<Node> victim = childOfScene();
    Node* killer = childOfScene();
    killer->runAction(CallFunc::create([&] {
        victim->removeFromParent();
        // Gives up the last reference, so the node dies while the manager is in the middle of its
        // step. The killer ran its action first and is therefore stepped before the victim.
        victim = nullptr;
    }));
    Log log;
    victim->runAction(ProbeAction::create(1, &log, "victim"));
    frame();
    EXPECT_EQ(log, (Log{"victim start", "victim stop"}));
    EXPECT_EQ(manager()->getNumberOfRunningActions(), 0u);
}

// Two actions share tag 1: a lookup or a single stop takes the one run first, so b is found once a
// is stopped. No frame passes, so stops made outside a step count at once.
TEST_F(ActionManagerTest, TagsFindAndStopActions) {
    Node* node = childOfScene();
    Action* a = ProbeAction::create(1);
    Action* b = ProbeAction::create(1);
    Action* c = ProbeAction::create(1);
    a->setTag(1);
    b->setTag(1);
    c->setTag(2);
    for (Action* action : {a, b, c}) node->runAction(action);
    EXPECT_EQ(node->getActionByTag(1), a);
    node->stopActionByTag(1);
    EXPECT_EQ(node->getActionByTag(1), b);
    node->stopAllActionsByTag(1);
    EXPECT_EQ(node->getActionByTag(1), nullptr);
    EXPECT_EQ(node->getActionByTag(2), c);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionManagerTest, NewTargetsAfterABurstDiedRunOnlyTheirOwnActions) {
    // Targets swept in every way (last action done, stopped outside a step, node cleaned up)
    // leave their lists to the next new targets; those must start empty and in order.
    Log log;
    for (int i = 0; i < 30; ++i) {
        Node* node = childOfScene();
        node->runAction(say(log, "old"));
        if (i % 3 == 1) node->runAction(ProbeAction::create(5));
        if (i % 3 == 2) node->runAction(Sequence::create({DelayTime::create(5), say(log, "never")}));
    }
    frame();
    bool stop = true;
    // Walks a copy, because removeFromParent changes the scene's own list; the RefPtrs also keep
    // removed nodes alive during the loop.
    for (const auto& child : std::vector<RefPtr<Node>>(scene->getChildren().begin(), scene->getChildren().end())) {
        if (child->getNumberOfRunningActions() == 0) continue;
        if (stop) child->stopAllActions();
        else child->removeFromParent();
        // After the frame 10 of the 30 nodes have no action left and 20 have one. Taking turns
        // stops the 10 with a probe and removes the 10 with a sequence.
        stop = !stop;
    }
    frame();
    EXPECT_EQ(manager()->getNumberOfRunningActions(), 0u);
    log.clear();
    std::vector<Node*> fresh;
    // Forty targets are more than the thirty that went, so some must get lists never used before.
    for (int i = 0; i < 40; ++i) {
        fresh.push_back(childOfScene());
        fresh.back()->runAction(say(log, "new " + std::to_string(i)));
        fresh.back()->runAction(say(log, "again " + std::to_string(i)));
        EXPECT_EQ(fresh.back()->getNumberOfRunningActions(), 2u);
    }
    frame();
    Log expected;
    for (int i = 0; i < 40; ++i) {
        expected.push_back("new " + std::to_string(i));
        expected.push_back("again " + std::to_string(i));
    }
    EXPECT_EQ(log, expected);
    EXPECT_EQ(manager()->getNumberOfRunningActions(), 0u);
}

}  // namespace
