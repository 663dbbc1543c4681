#pragma once

#include "engine/scene/Label.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "game/dialogs/DialogLayer.h"

// The title screen's records: the best score, the multiplier, the active mission, and the
// host's achievement list and leaderboard.
class HighscoreScene : public DialogLayer {
public:
    static engine::Scene* createScene(engine::Node* parent);
    bool init(engine::Node* parent);

    engine::RenderTexture* getCaptureTexture() const { return captureTexture; }
    engine::Label* getBestLabel() const { return bestLabel; }
    // The multiplier caption with its number, widened to both.
    engine::Node* getMultiplierBlock() const { return multiplierBlock; }
    engine::Label* getMultiplierLabel() const { return multiplierLabel; }
    // The mission block; none, and id -1, when every mission is completed.
    int getMissionId() const { return missionId; }
    engine::Node* getMissionCaption() const { return missionCaption; }
    engine::Label* getMissionNumberLabel() const { return missionNumber; }
    engine::Node* getMissionPicture() const { return missionPicture; }

protected:
    HighscoreScene() = default;

private:
    engine::RenderTexture* captureTexture = nullptr;
    engine::Label* bestLabel = nullptr;
    engine::Node* multiplierBlock = nullptr;
    engine::Label* multiplierLabel = nullptr;
    int missionId = -1;
    engine::Node* missionCaption = nullptr;
    engine::Label* missionNumber = nullptr;
    engine::Node* missionPicture = nullptr;
};
