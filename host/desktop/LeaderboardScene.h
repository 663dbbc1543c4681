#pragma once

#include "host/desktop/HostListDialog.h"

namespace engine { class Scene; }

// The desktop's leaderboard: the local best scores (LocalLeaderboard), best first, each with
// its rank and the day it was reached.
class LeaderboardScene : public HostListDialog {
public:
    static constexpr float ROW_STEP = 38;
    static constexpr float TEXT_SCALE = 0.5f;

    static engine::Scene* createScene(engine::Node* parent);
    bool init(engine::Node* parent);

protected:
    LeaderboardScene() = default;
};
