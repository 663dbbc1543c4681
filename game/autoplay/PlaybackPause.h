#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

// Stands in, during a replay, for a dialog that covered the play scene when the run was
// recorded: an empty scene pushed over the play scene that pops itself on its first frame.
class PlaybackPause : public engine::Node {
public:
    static engine::Scene* createScene();
    static PlaybackPause* create();

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

protected:
    PlaybackPause() = default;

private:
    bool popped = false;
};
