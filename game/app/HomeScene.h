#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

// The title screen: the poster, two strips along the bottom and the play, records and options
// buttons. Built anew each time the game goes home.
class HomeScene : public engine::Layer {
public:
    static engine::Scene* createScene();
    static HomeScene* create();
    bool init() override;
    void onEnter() override;

protected:
    HomeScene() = default;

private:
    void onPlay();
    void onRecord();
    void onOptions();
};
