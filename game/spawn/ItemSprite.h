#pragma once

#include "game/sprites/RSprite.h"

// The shield pack, the game's only pickup: enters at the top of a stalk and scrolls down with
// the bamboo until the panda collects it. Anchored at its top-left corner.
class ItemSprite : public RSprite {
public:
    static constexpr int BASE_SCORE = 40;
    static constexpr int STALK_MARGIN = 32;
    // A pack whose top edge has scrolled below this is freed.
    static constexpr float FREE_BELOW = -500;

    static ItemSprite* create();
    bool init() override;

    void setSide(int newSide);
    int getSide() const { return side; }
    void setPositionFollowBottomLeft();
    void setPositionFollowBottomRight();
    int getScore() const;
    // Collected: back to the pool, with no sound or effect of its own.
    void getKilled();
    void update(float dt) override;

protected:
    ItemSprite() = default;

private:
    int leftX = 0;
    int rightX = 0;
    int side = 0;
};
