/*
 * Sends touches by hand to the dispatcher singleton and checks which listeners on scene nodes are
 * called, and in what order. Began decides the rest: a listener whose callback returns true gets
 * the later phases of that touch, and if it also swallows, listeners behind it are not asked. Who
 * is in front follows from the scene graph, not from the order of registration. A listener takes
 * part only while it is enabled and its node is visible, unpaused and on the running scene, and it
 * goes when its node does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StageFixture.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchListener.h"

using engine::Node;
using engine::Scene;
using engine::Touch;
using engine::TouchDispatcher;
using engine::TouchListener;
using engine::TouchPhase;
using engine::Vec2;

namespace {

// The callbacks made by listen() capture this and append to log, so they may run only while the
// fixture is alive.
class TouchDispatcherTest : public StageFixture {
protected:
    // A node with a listener that logs "<name> <phase>" and claims when told to.
    TouchListener* listen(Node* node, const std::string& name, bool claims, bool swallow = true) {
        auto* listener = TouchListener::create();
        listener->setSwallowTouches(swallow);
        // The name and the claim are captured by value because the callback runs long after
        // listen() has returned.
        listener->onTouchBegan = [this, name, claims](Touch*) {
            log.push_back(name + " began");
            return claims;
        };
        listener->onTouchMoved = [this, name](Touch*) { log.push_back(name + " moved"); };
        listener->onTouchEnded = [this, name](Touch*) { log.push_back(name + " ended"); };
        listener->onTouchCancelled = [this, name](Touch*) { log.push_back(name + " cancelled"); };
        TouchDispatcher::getInstance()->addListenerWithSceneGraphPriority(listener, node);
        return listener;
    }
    Node* child(Node* parent, int z) {
        Node* node = Node::create();
        parent->addChild(node, z);
        return node;
    }
    // One finger, id 0, goes down, moves and lifts. A single listener that claims therefore logs
    // three lines, and one that does not claim logs only "began".
    void tap() {
        auto* dispatcher = TouchDispatcher::getInstance();
        dispatcher->dispatch(TouchPhase::Began, 0, Vec2(5, 5));
        dispatcher->dispatch(TouchPhase::Moved, 0, Vec2(6, 6));
        dispatcher->dispatch(TouchPhase::Ended, 0, Vec2(6, 6));
    }
    std::vector<std::string> log;
};

// Nobody claims, so the touch visits every listener once and the log is the asking order. b leads
// with z 1, then laterA, then a's subtree from front to back: overA (1), a itself, underA (-1).
// The scene lies behind its children. Registration runs in a different order, so it cannot produce
// this result by chance.
TEST_F(TouchDispatcherTest, FrontMostNodeIsAskedFirst) {
    Scene* scene = runScene();
    Node* a = child(scene, 0);
    Node* b = child(scene, 1);
    Node* underA = child(a, -1);
    Node* overA = child(a, 1);
    Node* laterA = child(scene, 0);  // same z as a, added later: in front of a's subtree
    listen(a, "a", false);
    listen(b, "b", false);
    listen(underA, "underA", false);
    listen(overA, "overA", false);
    listen(laterA, "laterA", false);
    listen(scene, "scene", false);
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"b began", "laterA began", "overA began", "a began",
                                             "underA began", "scene began"}));
}

TEST_F(TouchDispatcherTest, ClaimsAndSwallowing) {
    struct Case {
        const char* name;
        bool frontClaims, frontSwallows, backClaims;
        std::vector<std::string> expected;
    };
    // Swallowing counts only together with a claim: in "unclaimed passes on" the front listener is
    // set to swallow, yet the back one is still asked. When both claim, moved and ended reach them
    // in the same front to back order as began.
    const Case cases[] = {
        {"claimed and swallowed", true, true, true, {"front began", "front moved", "front ended"}},
        {"unclaimed passes on", false, true, true,
         {"front began", "back began", "back moved", "back ended"}},
        {"claimed without swallowing", true, false, true,
         {"front began", "back began", "front moved", "back moved", "front ended", "back ended"}},
        {"nobody claims", false, true, false, {"front began", "back began"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a fresh stage and an empty log, listeners and lines from the previous case would
        // count in this one.
        stage()->reset();
        log.clear();
        Scene* scene = runScene();
        // The back listener is registered first, so the front one is asked first because of its z
        // and not because of its age.
        listen(child(scene, 0), "back", c.backClaims);
        listen(child(scene, 1), "front", c.frontClaims, c.frontSwallows);
        tap();
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(TouchDispatcherTest, OnlyLiveListenersOnTheRunningSceneTakePart) {
    struct Case {
        const char* name;
        // A plain function pointer takes only lambdas that capture nothing, which is why the row
        // that pushes a scene fetches the stage through getInstance().
        void (*spoil)(Node* node, TouchListener* listener, Node* parent);
    };
    const Case cases[] = {
        {"paused node", [](Node* node, TouchListener*, Node*) { node->pause(); }},
        {"disabled listener", [](Node*, TouchListener* l, Node*) { l->setEnabled(false); }},
        {"hidden node", [](Node* node, TouchListener*, Node*) { node->setVisible(false); }},
        {"hidden ancestor", [](Node*, TouchListener*, Node* parent) { parent->setVisible(false); }},
        {"scene pushed over",
         [](Node*, TouchListener*, Node*) {
             engine::Stage::getInstance()->pushScene(Scene::create());
             // One turn of the main loop lets the pushed scene take over before the tap.
             engine::Stage::getInstance()->mainLoop(0);
         }},
        {"removed from the stage", [](Node* node, TouchListener*, Node*) { node->removeFromParent(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage()->reset();
        log.clear();
        Scene* scene = runScene();
        // The extra level is there for the hidden ancestor row: the parent is hidden while the
        // node's own flag stays visible.
        Node* parent = child(scene, 0);
        Node* node = child(parent, 0);
        // This listener would claim, so left alone it would log three lines. An empty log means
        // that it was not even asked for began.
        TouchListener* listener = listen(node, "node", true);
        c.spoil(node, listener, parent);
        tap();
        EXPECT_TRUE(log.empty());
    }
}

TEST_F(TouchDispatcherTest, ListenersPauseOffStageAndDieWithTheirNode) {
    Scene* scene = runScene();
    Node* node = child(scene, 0);
    listen(node, "node", true);
    EXPECT_EQ(TouchDispatcher::getInstance()->getListenerCount(), 1u);
    stage()->pushScene(Scene::create());
    frame();
    stage()->popScene();
    frame();
    tap();  // resumed when the scene came back
    // Three lines are one whole tap. A listener still paused would leave none, and one registered
    // a second time on return would log six.
    EXPECT_EQ(log.size(), 3u);
    node->removeFromParent();
    // Checked right after the removal, with no frame or drain between, so the listener has to go
    // at once with its node.
    EXPECT_EQ(TouchDispatcher::getInstance()->getListenerCount(), 0u);
}

// The hard case for the dispatcher: the callback destroys the scene that owns the node whose
// listener is being called. The node has to survive until the callback returns and then die.
TEST_F(TouchDispatcherTest, CallbackMayPopItsOwnScene) {
    runScene();
    bool sceneDead = false;
    Scene* top = FlagScene::create(&sceneDead);
    stage()->pushScene(top);
    frame();
    Node* button = child(top, 0);
    auto* listener = TouchListener::create();
    bool nodeAliveInCallback = false;
    // Began must be claimed, otherwise ended, where the scene is popped, would not be delivered.
    listener->onTouchBegan = [](Touch*) { return true; };
    listener->onTouchEnded = [&, button](Touch*) {
        engine::Stage::getInstance()->popScene();
        // The scene is gone; the node that is being called is kept until the call returns.
        nodeAliveInCallback = sceneDead && button->getReferenceCount() >= 1;
        // Writes to the node after its scene has died, which would touch freed memory if nothing
        // kept the node for the length of the call.
        button->setVisible(false);
    };
    TouchDispatcher::getInstance()->addListenerWithSceneGraphPriority(listener, button);
    engine::AutoreleasePool::getInstance()->drain();  // only the scene holds the button now
    // Counted after the drain, so nodes waiting in the pool cannot blur the difference. If the
    // dispatcher held on to the button after the call, the count would fall by 1 instead of 2.
    const long nodesBefore = Node::liveNodeCount();
    tap();
    EXPECT_TRUE(sceneDead);
    EXPECT_TRUE(nodeAliveInCallback);
    EXPECT_EQ(Node::liveNodeCount(), nodesBefore - 2);  // the scene and the button
    EXPECT_EQ(TouchDispatcher::getInstance()->getListenerCount(), 0u);
}

TEST_F(TouchDispatcherTest, TouchKeepsItsStartAndPreviousLocations) {
    Scene* scene = runScene();
    std::vector<Vec2> seen;
    auto* listener = TouchListener::create();
    listener->onTouchBegan = [](Touch*) { return true; };
    listener->onTouchMoved = [&](Touch* t) {
        // Overwritten on each move, so the check at the end sees the last one delivered.
        seen = {t->getStartLocation(), t->getPreviousLocation(), t->getLocation()};
    };
    TouchDispatcher::getInstance()->addListenerWithSceneGraphPriority(listener, scene);
    auto* dispatcher = TouchDispatcher::getInstance();
    dispatcher->dispatch(TouchPhase::Began, 3, Vec2(1, 1));
    dispatcher->dispatch(TouchPhase::Moved, 3, Vec2(2, 2));
    dispatcher->dispatch(TouchPhase::Moved, 4, Vec2(9, 9));  // another finger: not claimed
    // For finger 3 the start stays (1,1), the previous location is (2,2) and the current one
    // (3,3). If the move of finger 4 were mixed in, the previous location would be (9,9).
    dispatcher->dispatch(TouchPhase::Moved, 3, Vec2(3, 3));
    EXPECT_EQ(seen, (std::vector<Vec2>{Vec2(1, 1), Vec2(2, 2), Vec2(3, 3)}));
}

}  // namespace
