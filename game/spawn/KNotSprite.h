#pragma once

#include <string>

#include "game/sprites/RSprite.h"

// A bamboo knot: scenery that sits on a stalk, flush with the screen edge, and scrolls down
// with the bamboo until it is well below the screen. Anchored at its top-left corner.
class KNotSprite : public RSprite {
public:
    // A knot whose top edge has scrolled below this is freed.
    static constexpr float FREE_BELOW = -500;

    static KNotSprite* createKnot(const std::string& frameName);

    void setPositionFollowBottomLeft();
    void setPositionFollowBottomRight();
    void update(float dt) override;

protected:
    KNotSprite() = default;
};
