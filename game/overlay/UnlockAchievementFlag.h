#pragma once

#include "engine/scene/Sprite.h"

class Achievement;

// The mission-complete card: a plate with a "complete" heading and the mission's picture. Drops
// in from the top edge with an overshoot, holds for three seconds and flies back out fading.
class UnlockAchievementFlag : public engine::Sprite {
public:
    static constexpr float DROP_IN = 1.0f;
    static constexpr float HOLD = 3.0f;
    static constexpr float FLY_OUT = 0.8f;
    static constexpr float MAX_PICTURE_WIDTH = 300;

    static UnlockAchievementFlag* create();
    bool init() override;

    // Starts the card for `record`; false (and nothing happens) while a card is up.
    bool show(Achievement* record);
    void fadeToHide();
    void hide();
    // Back to the resting state: opaque and hidden.
    void resetSelf();

    bool isShown() const { return shown; }
    engine::Sprite* getMissionPicture() const { return missionPicture; }
    engine::Sprite* getHeadingPicture() const { return headingPicture; }

protected:
    UnlockAchievementFlag() = default;

private:
    bool shown = false;
    engine::Sprite* missionPicture = nullptr;
    engine::Sprite* headingPicture = nullptr;
};
