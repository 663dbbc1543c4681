#pragma once

#include "engine/core/RefPtr.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

// The title screen: the poster, two strips along the bottom and the play, records and options
// buttons. Built anew each time the game goes home.
//
// Attract mode (the desktop program turns it on): left alone for a while, the title screen
// makes way for a run that plays itself (AttractOverlay); any input brings the title back.
// That run plays on a store kept in memory holding a copy of the player's values, so it never
// changes the best score, the missions or anything else saved; the player's store is opened
// (and read) again when the title screen comes back.
class HomeScene : public engine::Layer {
public:
    static engine::Scene* createScene();
    static HomeScene* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // Seconds on the title screen without input before the attract run; 0 (the default): never.
    static void setAttractDelay(float seconds);
    static float getAttractDelay();
    static bool isAttractRunning();
    // Starts the attract run now.
    void startAttract();
    float getIdleTime() const { return idleTime; }

protected:
    HomeScene() = default;

private:
    static void endAttract();
    void onPlay();
    void onRecord();
    void onOptions();

    float idleTime = 0;
    engine::RefPtr<engine::TouchListener> touchListener;
};
