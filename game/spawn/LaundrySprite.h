#pragma once

#include <string>

#include "game/sprites/RSprite.h"

// A laundry line across the gap, placed against the left screen edge: scenery, and the
// platform a fox runs along. Anchored at its top-left corner.
class LaundrySprite : public RSprite {
public:
    // A line whose top edge has scrolled below this is freed.
    static constexpr float FREE_BELOW = -500;

    static LaundrySprite* createWithSpriteFrameName(const std::string& frameName);
    bool initWithSpriteFrameName(const std::string& frameName);

    void setPositionFollowBottomLeft();
    void update(float dt) override;

protected:
    LaundrySprite() = default;
};
