#pragma once

#include <functional>

#include "engine/core/RefPtr.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/autoplay/AutoPlayer.h"

class GameScene;

// The title screen's attract mode: a run that plays itself (the bot taps through the same
// input queue as a finger, with its own touch id) under a blinking "tap to play" hint. Any
// touch, the space bar, the back key (through the pause it asks for) or the run's game over
// ends it: the end listener then takes the player back to the title screen.
class AttractOverlay : public engine::Layer {
public:
    static constexpr const char* HINT = "attract.hint";  // its key in the text tables
    static constexpr float BLINK = 0.6f;

    // A scene with a new play scene and this overlay over it.
    static engine::Scene* createScene(const std::function<void()>& onEnd);
    static AttractOverlay* create();
    bool init() override;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    std::function<void()> getOnEnd() const { return onEnd; }
    void setOnEnd(const std::function<void()>& listener) { onEnd = listener; }
    void setGame(GameScene* scene) { game = scene; }
    bool isEnding() const { return ending; }

protected:
    AttractOverlay() = default;

private:
    bool onTouchBegan(engine::Touch* touch);
    void end();

    GameScene* game = nullptr;
    AutoPlayer bot;
    std::function<void()> onEnd;
    engine::RefPtr<engine::TouchListener> touchListener;
    bool ending = false;
};
