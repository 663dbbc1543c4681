#pragma once

#include "engine/core/Color.h"
#include "host/desktop/HostListDialog.h"

namespace engine { class Scene; }

// The desktop's achievement list: every mission that carries a hosted identifier, in the
// ladder's order, with its number and plaque; a mission not yet delivered is shown faded.
class AchievementListScene : public HostListDialog {
public:
    static constexpr float ROW_STEP = 26;
    static constexpr float PLAQUE_SCALE = 0.6f;
    static constexpr float NUMBER_SCALE = 0.4f;
    // Missions not delivered yet stay readable: a little faded and greyed, not ghosts.
    static constexpr uint8_t LOCKED_OPACITY = 150;
    static constexpr engine::Color3B LOCKED_TINT{130, 125, 120};
    static constexpr engine::Color3B LOCKED_NUMBER{110, 100, 90};

    static engine::Scene* createScene(engine::Node* parent);
    bool init(engine::Node* parent);

    // The list as shown: the mission ids, and whether each counts as delivered.
    struct Row {
        int missionId;
        bool delivered;
    };
    static std::vector<Row> rows();

protected:
    AchievementListScene() = default;
};
