#pragma once

#include "engine/scene/Label.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "game/dialogs/DialogLayer.h"

// The paused run: resume, home or retry over a dimmed still picture of the play scene, with the
// active mission and the player's progress on it at the moment of pausing.
class PauseScene : public DialogLayer {
public:
    // Mission progress shows the run's score instead of a count for these.
    static bool showsScore(int missionId);

    static engine::Scene* createScene(engine::Node* parent);
    bool init(engine::Node* parent);
    void capture(engine::Node* node);

    engine::RenderTexture* getCaptureTexture() const { return captureTexture; }
    // The mission block, none when every mission is completed.
    engine::Node* getMissionCaption() const { return missionCaption; }
    engine::Label* getMissionNumberLabel() const { return missionNumber; }
    engine::Label* getProgressLabel() const { return progressLabel; }
    int getMissionId() const { return missionId; }

protected:
    PauseScene() = default;

private:
    void onResume();
    void onHome();
    void onRetry();
    void addMission();

    engine::RenderTexture* captureTexture = nullptr;
    engine::Node* missionCaption = nullptr;
    engine::Label* missionNumber = nullptr;
    engine::Label* progressLabel = nullptr;
    int missionId = -1;
};
