#pragma once

#include "host/desktop/HostListDialog.h"

namespace engine { class Scene; }

// The desktop's achievement list: every mission that carries a hosted identifier, in the
// ladder's order, with its number and plaque; a mission not yet delivered is shown faded.
class AchievementListScene : public HostListDialog {
public:
    static constexpr float ROW_STEP = 26;
    static constexpr float PLAQUE_SCALE = 0.6f;
    static constexpr float NUMBER_SCALE = 0.4f;
    static constexpr uint8_t LOCKED_OPACITY = 70;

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
