#pragma once

// Every test that touches the stage, its managers or the pool starts and ends from a clean
// stage, so tests in one process cannot leak scenes, steps or listeners into each other.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Stage.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

class StageFixture : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    void SetUp() override {
        engine::Stage::getInstance()->reset();
        engine::AutoreleasePool::getInstance()->drain();
    }
    void TearDown() override {
        engine::Stage::getInstance()->reset();
        engine::AutoreleasePool::getInstance()->drain();
    }

    engine::Stage* stage() const { return engine::Stage::getInstance(); }
    void frame(double seconds = FRAME) { stage()->mainLoop(seconds); }
    void frames(int count, double seconds = FRAME) {
        for (int i = 0; i < count; ++i) frame(seconds);
    }
    // A running scene: pushed and entered by one frame.
    engine::Scene* runScene() {
        engine::Scene* scene = engine::Scene::create();
        stage()->runWithScene(scene);
        frame(0);
        return scene;
    }
};

// A scene that reports its destruction.
class FlagScene : public engine::Scene {
public:
    static FlagScene* create(bool* destroyed) {
        auto* scene = new FlagScene();
        scene->_destroyed = destroyed;
        scene->init();
        scene->autorelease();
        return scene;
    }

protected:
    ~FlagScene() override {
        if (_destroyed) *_destroyed = true;
    }

private:
    bool* _destroyed = nullptr;
};

// A node whose per-frame step adds up what it was given.
class StepNode : public engine::Node {
public:
    static StepNode* create() {
        auto* node = new StepNode();
        node->init();
        node->autorelease();
        return node;
    }
    void update(float dt) override {
        ++steps;
        total += dt;
        if (onStep) onStep(dt);
    }
    int steps = 0;
    double total = 0;
    std::function<void(float)> onStep;
};
