#pragma once

#include "engine/scene/Label.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "game/dialogs/DialogLayer.h"

// The end of a run: kills, score and best over a dimmed still picture of the finished run, and
// home or retry. Both store the best score first and leave the finished run for good.
class GameOverScene : public DialogLayer {
public:
    static engine::Scene* createScene(engine::Node* parent);
    bool init(engine::Node* parent);

    engine::RenderTexture* getCaptureTexture() const { return captureTexture; }
    engine::Label* getKillLabel() const { return killLabel; }
    engine::Label* getScoreLabel() const { return scoreLabel; }
    engine::Label* getBestLabel() const { return bestLabel; }
    // The home button's action; the back key uses it too, since the finished run below has
    // nothing to return to.
    void home() { onHome(); }

protected:
    GameOverScene() = default;

private:
    void onHome();
    void onRetry();
    engine::Label* addRow(const char* caption, float y, int value, float captionX, float valueX);

    engine::RenderTexture* captureTexture = nullptr;
    engine::Label* killLabel = nullptr;
    engine::Label* scoreLabel = nullptr;
    engine::Label* bestLabel = nullptr;
};
