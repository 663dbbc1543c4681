/*
 * Holds an otherwise empty scene for one update of a replay, then pops it and tells RunRecorder to
 * continue.
 */
#include "game/autoplay/PlaybackPause.h"

#include "engine/core/Stage.h"
#include "game/autoplay/RunRecorder.h"

using namespace engine;

Scene* PlaybackPause::createScene() {
    Scene* scene = Scene::create();
    if (PlaybackPause* pause = create()) scene->addChild(pause);
    return scene;
}

PlaybackPause* PlaybackPause::create() {
    auto* pause = new PlaybackPause();
    if (!pause->init()) {
        delete pause;
        return nullptr;
    }
    pause->setName("PlaybackPause");
    pause->autorelease();
    return pause;
}

void PlaybackPause::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void PlaybackPause::onExit() {
    Node::onExit();
}

void PlaybackPause::update(float) {
    if (popped) return;
    // Set before the pop, so another update on this node cannot pop the scene underneath.
    popped = true;
    Stage::getInstance()->popScene();
    RunRecorder::getInstance()->continuePlayback();
}
