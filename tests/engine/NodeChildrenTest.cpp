// Adding and removing children: the order of drawing and of getChildren() must be exactly z
// then arrival whatever mix of additions, removals and re-additions came before, and removals
// made while the parent walks its children must neither crash nor disturb the others.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "QuadRecorder.h"
#include "StageFixture.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

using engine::AffineTransform;
using engine::Node;
using engine::RefPtr;

namespace {

// A node that notes its tag when drawn and can run a hook on its visit, exit or destruction.
class MarkNode : public Node {
public:
    static MarkNode* create(int tag, std::vector<int>* drawn = nullptr) {
        auto* node = new MarkNode();
        node->init();
        node->setTag(tag);
        node->_drawn = drawn;
        node->autorelease();
        return node;
    }
    ~MarkNode() override {
        if (onDestroy) onDestroy();
    }
    void draw(engine::Renderer&, const AffineTransform&, float) override {
        if (_drawn) _drawn->push_back(getTag());
        if (onDraw) onDraw();
    }
    void onExit() override {
        Node::onExit();
        if (onExitHook) onExitHook();
    }
    std::function<void()> onDraw, onExitHook, onDestroy;

private:
    std::vector<int>* _drawn = nullptr;
};

class NodeChildrenTest : public StageFixture {};

// A seeded source of whole numbers in [lo, hi], the same on every platform.
class Dice {
public:
    explicit Dice(unsigned seed) : _engine(seed) {}
    int nextInt(int lo, int hi) { return lo + static_cast<int>(_engine() % static_cast<unsigned>(hi - lo + 1)); }

private:
    std::mt19937 _engine;
};

// What the children should be: each with its z and the rank of its (last) arrival.
struct Expected {
    int tag, z;
    unsigned arrival;
};

std::vector<int> tagsOf(const std::vector<RefPtr<Node>>& children) {
    std::vector<int> tags;
    for (const auto& child : children) tags.push_back(child ? child->getTag() : -100);
    return tags;
}

std::vector<int> sortedTags(std::vector<Expected> expected) {
    std::sort(expected.begin(), expected.end(), [](const Expected& a, const Expected& b) {
        return a.z != b.z ? a.z < b.z : a.arrival < b.arrival;
    });
    std::vector<int> tags;
    for (const Expected& e : expected) tags.push_back(e.tag);
    return tags;
}

TEST_F(NodeChildrenTest, OrderIsZThenArrivalThroughAnyMixOfAddsRemovesAndReadds) {
    // Seeded: the same mix each run. Few z values, so ties (arrival order) are common, and
    // phases where only additions or only removals happen, so the list both fills and drains.
    Dice random(1234);
    Node* parent = Node::create();
    std::vector<RefPtr<MarkNode>> pool;  // every node made, held so that it can be re-added
    std::vector<Expected> expected;
    std::vector<int> drawn;
    unsigned arrivals = 0;
    auto find = [&](int tag) {
        return std::find_if(expected.begin(), expected.end(), [tag](const Expected& e) { return e.tag == tag; });
    };
    for (int step = 0; step < 3000; ++step) {
        const int phase = (step / 250) % 3;  // 0: mostly add, 1: mixed, 2: mostly remove
        const int roll = random.nextInt(0, 99);
        const int addChance = phase == 0 ? 80 : phase == 1 ? 45 : 15;
        if (roll < addChance || expected.empty()) {
            const int z = random.nextInt(-2, 2);
            MarkNode* node = nullptr;
            // Now and then a node removed earlier comes back, as a new arrival.
            if (!pool.empty() && random.nextInt(0, 3) == 0) {
                MarkNode* candidate = pool[static_cast<size_t>(random.nextInt(0, static_cast<int>(pool.size()) - 1))].get();
                if (!candidate->getParent()) node = candidate;
            }
            if (!node) {
                pool.emplace_back(MarkNode::create(static_cast<int>(pool.size()), &drawn));
                node = pool.back().get();
            }
            parent->addChild(node, z);
            expected.push_back({node->getTag(), z, arrivals++});
        } else if (roll < 92) {
            const Expected victim = expected[static_cast<size_t>(random.nextInt(0, static_cast<int>(expected.size()) - 1))];
            parent->removeChild(pool[static_cast<size_t>(victim.tag)].get(), random.nextInt(0, 1) == 0);
            expected.erase(find(victim.tag));
        } else if (roll < 96) {
            const Expected moved = expected[static_cast<size_t>(random.nextInt(0, static_cast<int>(expected.size()) - 1))];
            const int z = random.nextInt(-2, 2);
            parent->reorderChild(pool[static_cast<size_t>(moved.tag)].get(), z);
            *find(moved.tag) = {moved.tag, z, arrivals++};
        } else {
            // Reading the list in the middle of it all: drawn order and the list agree.
            drawn.clear();
            QuadRecorder recorder;
            parent->visit(recorder, AffineTransform::IDENTITY, 1);
            ASSERT_EQ(drawn, sortedTags(expected)) << "drawn at step " << step;
        }
        ASSERT_EQ(parent->getChildrenCount(), expected.size()) << "step " << step;
    }
    parent->sortAllChildren();
    EXPECT_EQ(tagsOf(parent->getChildren()), sortedTags(expected));
    for (const Expected& e : expected) EXPECT_EQ(parent->getChildByTag(e.tag), pool[static_cast<size_t>(e.tag)].get());
    for (const auto& node : pool) {
        const bool in = find(node->getTag()) != expected.end();
        EXPECT_EQ(node->getParent(), in ? parent : nullptr) << "node " << node->getTag();
    }
}

TEST_F(NodeChildrenTest, UnsortedListKeepsArrivalOrderAcrossRemovals) {
    // Without a sort, getChildren() is the order of addition; removals close up in place.
    Node* parent = Node::create();
    std::vector<MarkNode*> nodes;
    for (int i = 0; i < 10; ++i) {
        nodes.push_back(MarkNode::create(i));
        parent->addChild(nodes.back(), 9 - i);  // falling z: a sort would reverse them
    }
    for (int i : {0, 3, 4, 9}) nodes[static_cast<size_t>(i)]->removeFromParent();
    EXPECT_EQ(tagsOf(parent->getChildren()), (std::vector<int>{1, 2, 5, 6, 7, 8}));
    parent->sortAllChildren();
    EXPECT_EQ(tagsOf(parent->getChildren()), (std::vector<int>{8, 7, 6, 5, 2, 1}));
}

TEST_F(NodeChildrenTest, ReaddedChildIsANewArrivalAndLeavesByItsNewPlace) {
    engine::Scene* scene = runScene();
    Node* parent = Node::create();
    scene->addChild(parent);
    std::vector<MarkNode*> nodes;
    for (int i = 0; i < 5; ++i) {
        nodes.push_back(MarkNode::create(i));
        parent->addChild(nodes.back());
    }
    RefPtr<MarkNode> two(nodes[2]);
    two->removeFromParentAndCleanup(false);
    EXPECT_FALSE(two->isRunning());
    parent->addChild(two.get());
    EXPECT_TRUE(two->isRunning());
    EXPECT_EQ(tagsOf(parent->getChildren()), (std::vector<int>{0, 1, 3, 4, 2}));
    // Its old place is gone for good: removing it and a neighbour takes out only those.
    two->removeFromParent();
    nodes[3]->removeFromParent();
    EXPECT_EQ(tagsOf(parent->getChildren()), (std::vector<int>{0, 1, 4}));

    // To another parent and back, with the first emptied in between.
    Node* other = Node::create();
    scene->addChild(other);
    other->addChild(two.get());
    EXPECT_EQ(two->getParent(), other);
    two->removeFromParent();
    parent->removeAllChildren();
    parent->addChild(two.get());
    EXPECT_EQ(tagsOf(parent->getChildren()), (std::vector<int>{2}));
    EXPECT_EQ(other->getChildrenCount(), 0u);
}

TEST_F(NodeChildrenTest, ChildrenRemovedWhileTheParentWalksThem) {
    engine::Scene* scene = runScene();
    struct Case {
        const char* name;
        // Sets hooks on the nodes (tags 0..7 in order), then does the walk.
        std::function<void(Node* parent, std::vector<MarkNode*>& nodes, std::vector<int>& drawn)> run;
        std::vector<int> drawnAfter;  // the next full drawing
    };
    const Case cases[] = {
        {"a drawing child removes the sibling after it and the one before it",
         [](Node* parent, std::vector<MarkNode*>& nodes, std::vector<int>& drawn) {
             nodes[2]->onDraw = [&nodes] {
                 nodes[3]->removeFromParent();
                 nodes[1]->removeFromParent();
             };
             QuadRecorder recorder;
             parent->visit(recorder, AffineTransform::IDENTITY, 1);
             EXPECT_EQ(drawn, (std::vector<int>{0, 1, 2, 4, 5, 6, 7}));
         },
         {0, 2, 4, 5, 6, 7}},
        {"a leaving child removes its siblings as the parent leaves the stage",
         [](Node* parent, std::vector<MarkNode*>& nodes, std::vector<int>&) {
             nodes[0]->onExitHook = [&nodes] {
                 for (int i : {1, 5, 7}) nodes[static_cast<size_t>(i)]->removeFromParent();
             };
             RefPtr<Node> keep(parent);
             parent->removeFromParentAndCleanup(false);
             for (MarkNode* node : nodes) EXPECT_FALSE(node->isRunning()) << node->getTag();
             engine::Stage::getInstance()->getRunningScene()->addChild(parent);
         },
         {0, 2, 3, 4, 6}},
        {"a child leaving as all are removed takes a sibling with it",
         [](Node* parent, std::vector<MarkNode*>& nodes, std::vector<int>&) {
             nodes[1]->onExitHook = [&nodes] { nodes[6]->removeFromParent(); };
             std::vector<RefPtr<MarkNode>> held(nodes.begin(), nodes.end());
             parent->removeAllChildren();
             for (MarkNode* node : nodes) EXPECT_EQ(node->getParent(), nullptr) << node->getTag();
             // Back in, in reverse: the new order is the new arrivals'.
             for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) parent->addChild(*it);
         },
         {7, 6, 5, 4, 3, 2, 1, 0}},
        {"a dying child removes a sibling from its destructor",
         [](Node* parent, std::vector<MarkNode*>& nodes, std::vector<int>&) {
             nodes[4]->onDestroy = [parent] {
                 if (Node* next = parent->getChildByTag(5)) next->removeFromParent();
             };
             engine::AutoreleasePool::getInstance()->drain();  // only the parent holds it now
             nodes[4]->removeFromParent();  // so it dies here
             nodes[4] = nodes[5] = nullptr;
             EXPECT_EQ(parent->getChildrenCount(), 6u);
         },
         {0, 1, 2, 3, 6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* parent = Node::create();
        scene->addChild(parent);
        std::vector<int> drawn;
        std::vector<MarkNode*> nodes;
        for (int i = 0; i < 8; ++i) {
            nodes.push_back(MarkNode::create(i, &drawn));
            parent->addChild(nodes.back());
        }
        c.run(parent, nodes, drawn);
        for (MarkNode* node : nodes)
            if (node) node->onDraw = node->onExitHook = nullptr;
        drawn.clear();
        QuadRecorder recorder;
        parent->visit(recorder, AffineTransform::IDENTITY, 1);
        EXPECT_EQ(drawn, c.drawnAfter);
        EXPECT_EQ(parent->getChildrenCount(), c.drawnAfter.size());
        for (const auto& child : parent->getChildren()) {
            ASSERT_NE(child, nullptr);
            EXPECT_EQ(child->getParent(), parent);
        }
        parent->removeFromParent();
    }
}

TEST_F(NodeChildrenTest, ManySiblingsRemovingThemselvesInOneFrame) {
    // A burst: every fragment's action ends with it removing itself, in the same frame, while
    // the action manager walks them; the survivors keep their order.
    engine::Scene* scene = runScene();
    Node* layer = Node::create();
    scene->addChild(layer);
    const long nodesBefore = Node::liveNodeCount();
    for (int i = 0; i < 300; ++i) {
        MarkNode* node = MarkNode::create(i);
        layer->addChild(node, i % 3);
        if (i % 4 != 0)
            node->runAction(engine::Sequence::create({engine::DelayTime::create(0.05f), engine::RemoveSelf::create()}));
    }
    frames(5);
    engine::AutoreleasePool::getInstance()->drain();
    std::vector<int> expected;
    for (int z = 0; z < 3; ++z)
        for (int i = 0; i < 300; i += 4)
            if (i % 3 == z) expected.push_back(i);
    layer->sortAllChildren();
    EXPECT_EQ(tagsOf(layer->getChildren()), expected);
    EXPECT_EQ(Node::liveNodeCount() - nodesBefore, static_cast<long>(expected.size()));
}

}  // namespace
