#include <gtest/gtest.h>

#include <vector>

#include "GameTest.h"
#include "engine/actions/Actions.h"
#include "engine/core/Stage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture.h"
#include "game/sprites/AnimatedSprite.h"
#include "game/sprites/QuadraticBezierCurveMoveModifier.h"
#include "game/sprites/RSprite.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60;

// Sprites on a running scene, with frames that need no asset files.
class SpriteFoundationTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        scene = Scene::create();
        Stage::getInstance()->runWithScene(scene);
        runFrames(1);
        texture = Texture::createRenderTarget(64, 64);
        for (int i = 0; i < 8; ++i) {
            frames.push_back(SpriteFrame::create(texture, Rect(i * 8.0f, 0, 8, 8), false, Vec2(), Size(8, 8)));
        }
    }
    AnimatedSprite* animated() {
        AnimatedSprite::FrameList list;
        for (auto& f : frames) list.push_back(f.get());
        AnimatedSprite* s = AnimatedSprite::create(list);
        scene->addChild(s);
        return s;
    }
    int shownIndex(AnimatedSprite* s) {
        for (size_t i = 0; i < frames.size(); ++i) {
            if (s->isFrameDisplayed(frames[i].get())) return static_cast<int>(i);
        }
        return -1;
    }
    // Steps the sprite directly with `dt` and records the frame shown after each step.
    std::vector<int> play(AnimatedSprite* s, int steps, float dt = kDt) {
        std::vector<int> shown;
        for (int i = 0; i < steps; ++i) {
            s->update(dt);
            shown.push_back(shownIndex(s));
        }
        return shown;
    }

    Scene* scene = nullptr;
    RefPtr<Texture> texture;
    std::vector<RefPtr<SpriteFrame>> frames;
};

TEST_F(SpriteFoundationTest, KinematicStepIntegratesVelocityBeforePosition) {
    RSprite* s = RSprite::create("missing.png");
    scene->addChild(s);
    s->setAcceleration(0, -600);
    runFrames(1);
    // Velocity first: the first frame already moves by a·dt².
    EXPECT_NEAR(s->getPositionY(), -600 * kDt * kDt, 1e-5);
    s->setVelocityX(30);
    EXPECT_FLOAT_EQ(s->getVelocity().y, -600 * kDt);  // x setter keeps y
    // Leaving and re-entering the stage keeps the motion.
    s->retain();
    s->removeFromParent();
    scene->addChild(s);
    s->release();
    const Vec2 before = s->getPosition();
    runFrames(1);
    EXPECT_GT(s->getPositionX(), before.x);
}

TEST_F(SpriteFoundationTest, StillSpriteLeavesItsPositionToActions) {
    RSprite* s = RSprite::create("missing.png");
    scene->addChild(s);
    s->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    runFrames(30);
    EXPECT_NEAR(s->getPositionX(), 30, 0.5);
}

TEST_F(SpriteFoundationTest, SequenceRules) {
    struct Case {
        const char* name;
        std::vector<double> durations;
        std::vector<int> indexes;
        int loop;
        std::vector<int> expected;  // frame shown after each step of 1/60 s
    };
    const Case cases[] = {
        // the third duration is dropped: two steps
        {"trimmed", {0.01, 0.01, 0.01}, {2, 0}, 0, {0, 0, 0}},
        // zero-length steps still take a frame each
        {"zero", {0, 0, 0}, {1, 2, 3}, 0, {2, 3, 3}},
        // loop 1 plays the sequence twice and ends on its last frame
        {"twice", {0.01, 0.01}, {4, 5}, 1, {5, 4, 5, 5, 5}},
        // a step far longer than dt takes many frames, a frame never takes two steps
        {"long", {0.05, 0.01}, {6, 7}, 0, {6, 6, 7, 7}},
    };
    for (const Case& c : cases) {
        AnimatedSprite* s = animated();
        s->animate(c.durations, c.indexes, c.loop);
        EXPECT_EQ(play(s, static_cast<int>(c.expected.size())), c.expected) << c.name;
    }
}

TEST_F(SpriteFoundationTest, RangeFormAndEndState) {
    AnimatedSprite* s = animated();
    std::vector<int> changes;
    int ends = 0;
    s->animate(0.01, 1, 3, 0);
    s->setChangeFrameAnimateListener([&](AnimatedSprite*, int index) { changes.push_back(index); });
    s->setEndAnimateListener([&](AnimatedSprite*) { ++ends; });
    EXPECT_EQ(shownIndex(s), 1);
    play(s, 5);
    EXPECT_EQ(changes, std::vector<int>({2, 3, 3}));
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(s->getLoop(), -1);
    EXPECT_FALSE(s->isAnimating());
    EXPECT_EQ(shownIndex(s), 3);
}

TEST_F(SpriteFoundationTest, ShortFormsClearListenersAndHidingFreezes) {
    AnimatedSprite* s = animated();
    int changes = 0;
    s->setChangeFrameAnimateListener([&](AnimatedSprite*, int) { ++changes; });
    s->animate(0.01, true);
    play(s, 3);
    EXPECT_EQ(changes, 0);
    s->setVisible(false);
    const int frozen = shownIndex(s);
    s->setVisible(true);
    play(s, 3);
    EXPECT_EQ(shownIndex(s), frozen);  // showing again does not restart it
    s->setCurrentFrame(-1);
    EXPECT_EQ(shownIndex(s), frozen);
    EXPECT_EQ(s->getCurrentFrame(), -1);
}

TEST_F(SpriteFoundationTest, AnimationFollowsTheStageAndTimeScale) {
    AnimatedSprite* s = animated();
    s->animate(0.1, 0, 7, 0);
    Stage::getInstance()->getScheduler()->setTimeScale(2.0f);
    runFrames(3);  // 3 frames at double speed = 0.1 s of animation
    EXPECT_EQ(shownIndex(s), 1);
}

TEST_F(SpriteFoundationTest, BezierPathEndpointsMiddleAndReverse) {
    Node* node = Node::create();
    scene->addChild(node);
    node->setPosition(500, 500);
    auto* arc = QuadraticBezierCurveMoveModifier::create(0.6f, Vec2(72, 150), Vec2(240, 250), Vec2(408, 150));
    node->runAction(arc);
    runFrames(1);
    // It jumps to the start at once, then follows the curve.
    EXPECT_NEAR(node->getPositionX(), 72 + (408 - 72) * kDt / 0.6f, 1.0);
    runFrames(17);
    EXPECT_NEAR(node->getPositionX(), 240, 0.5);
    EXPECT_NEAR(node->getPositionY(), 200, 0.5);
    runFrames(18);
    EXPECT_EQ(node->getPosition(), Vec2(408, 150));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    auto* back = QuadraticBezierCurveMoveModifier::create(0.6f, Vec2(72, 150), Vec2(240, 250), Vec2(408, 150))->reverse();
    EXPECT_EQ(back->getStartPoint(), Vec2(408, 150));
    EXPECT_EQ(back->getEndPoint(), Vec2(72, 150));
    EXPECT_FLOAT_EQ(back->getDuration(), 0.6f);
    // Easing changes the timing, never the path: the midpoint of the path is still on it.
    const Vec2 mid = QuadraticBezierCurveMoveModifier::pointAt(Vec2(0, 0), Vec2(50, 0), Vec2(100, 0), 0.5f);
    EXPECT_EQ(mid, Vec2(50, 0));
}

}  // namespace
