/*
 * Checks reference counting with an autorelease pool: a created object starts with one reference
 * that belongs to the pool, drain() gives that reference up, and the object dies when its count
 * reaches zero. Probe reports its death through a counter owned by the test, and the tests drain
 * the pool by hand to fix the moment of destruction. Smart pointers and parent nodes are then
 * checked as further holders of a reference.
 */
#include <gtest/gtest.h>

#include "StageFixture.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

using engine::AutoreleasePool;
using engine::Node;
using engine::Ref;
using engine::RefPtr;

namespace {

// Counts destructions; optionally autoreleases a fresh object from its destructor.
class Probe : public Ref {
public:
    // The counter must outlive the probe, whose destructor writes through this pointer.
    static Probe* create(int* destroyed, bool spawnOnDeath = false) {
        auto* probe = new Probe();
        probe->_destroyed = destroyed;
        probe->_spawnOnDeath = spawnOnDeath;
        probe->autorelease();
        return probe;
    }

protected:
    ~Probe() override {
        ++*_destroyed;
        // The spawned probe takes the default false, so the chain ends after one extra object.
        if (_spawnOnDeath) Probe::create(_destroyed);
    }

private:
    int* _destroyed = nullptr;
    bool _spawnOnDeath = false;
};

class RefTest : public StageFixture {};

TEST_F(RefTest, DrainDestroysWhatNobodyRetained) {
    int destroyed = 0;
    const long before = Ref::liveObjectCount();
    Probe* kept = Probe::create(&destroyed);
    Probe::create(&destroyed);
    kept->retain();
    EXPECT_EQ(Ref::liveObjectCount(), before + 2);
    EXPECT_TRUE(AutoreleasePool::getInstance()->contains(kept));

    AutoreleasePool::getInstance()->drain();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_FALSE(AutoreleasePool::getInstance()->contains(kept));

    kept->release();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(Ref::liveObjectCount(), before);
}

TEST_F(RefTest, ObjectsAutoreleasedByDestructorsGoInTheSameDrain) {
    int destroyed = 0;
    Probe::create(&destroyed, /*spawnOnDeath=*/true);
    AutoreleasePool::getInstance()->drain();
    // One death is the first probe, the other the one it autoreleased while the drain was running.
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(AutoreleasePool::getInstance()->size(), 0u);
}

TEST_F(RefTest, RefPtrHoldsExactlyOneReference) {
    int destroyed = 0;
    Probe* probe = Probe::create(&destroyed);
    {
        RefPtr<Probe> a(probe);
        RefPtr<Probe> b = a;             // copy: +1
        RefPtr<Probe> c = std::move(b);  // move: no change
        EXPECT_EQ(probe->getReferenceCount(), 3u);  // pool + a + c
        EXPECT_FALSE(b);
        a = nullptr;
        EXPECT_EQ(probe->getReferenceCount(), 2u);
        AutoreleasePool::getInstance()->drain();
        EXPECT_EQ(destroyed, 0);
        // The count is 1 here, so releasing before retaining would destroy the probe in the middle
        // of this assignment.
        c = probe;  // re-pointing at the same object keeps it
        EXPECT_EQ(probe->getReferenceCount(), 1u);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST_F(RefTest, ParentOwnsChildrenAndOrphansThemWhenItDies) {
    const long before = Node::liveNodeCount();
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* survivor = Node::create();
    parent->addChild(child);
    parent->addChild(survivor);
    survivor->retain();
    parent->retain();
    AutoreleasePool::getInstance()->drain();
    EXPECT_EQ(Node::liveNodeCount(), before + 3);  // the parent keeps both children

    parent->release();
    // Of the three nodes the parent and the child go; the extra retain leaves the survivor.
    EXPECT_EQ(Node::liveNodeCount(), before + 1);
    EXPECT_EQ(survivor->getParent(), nullptr);
    survivor->release();
    EXPECT_EQ(Node::liveNodeCount(), before);
}

}  // namespace
