#pragma once

#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "game/dialogs/DialogLayer.h"

// The makers, on a big board over the title screen, with a close button.
class CreditScene : public DialogLayer {
public:
    static engine::Scene* createScene(engine::Node* parent);
    bool init(engine::Node* parent);

    virtual engine::Node* getHomeScene() const { return homeScene; }
    virtual void setHomeScene(engine::Node* scene) { homeScene = scene; }

    engine::RenderTexture* getCaptureTexture() const { return captureTexture; }

protected:
    CreditScene() = default;

private:
    engine::Node* homeScene = nullptr;
    engine::RenderTexture* captureTexture = nullptr;
};
