#pragma once

#include "engine/core/RefPtr.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "game/dialogs/DialogLayer.h"

// How to play, shown over the first run of the process: four illustrated rows on a big board.
// A tap anywhere closes it and the run begins.
class HelpScene : public DialogLayer {
public:
    static engine::Scene* createScene(engine::Node* parent);
    bool init(engine::Node* parent);
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch);

    engine::RenderTexture* getCaptureTexture() const { return captureTexture; }

protected:
    HelpScene() = default;

private:
    engine::RenderTexture* captureTexture = nullptr;
    engine::RefPtr<engine::TouchListener> touchListener;
};
