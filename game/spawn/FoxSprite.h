#pragma once

#include "game/spawn/EnemySprite.h"

// Enemy kind 1 (squirrel art): rides down on a laundry line, running to and fro between two
// turning points, at half the game speed at first and, once the bamboo has scrolled half a
// screen since it appeared, at a dash speed that grows with the time played.
class FoxSprite : public EnemySprite {
public:
    static constexpr int BASE_SCORE = 20;
    static constexpr int TURN_MARGIN = 24;
    static constexpr float DASH_ACCELERATION = 2;

    static FoxSprite* create();
    bool init() override;

    // Both placements do the same: a random x between the turning points, just above the top.
    void setPositionFollowBottomLeft() override;
    void setPositionFollowBottomRight() override;
    // Sets the horizontal speed for the current direction.
    void jump();
    void onFree() override {}
    void update(float dt) override;

    float getRunTime() const { return runTime; }
    float getDashDelay() const { return dashDelay; }
    bool isDashed() const { return dashed; }
    bool isWalking() const { return walking; }
    int getLeftX() const { return leftX; }
    int getRightX() const { return rightX; }

protected:
    FoxSprite() = default;
    using EnemySprite::init;

private:
    void placeAtRandomX();

    float runTime = 0;
    float dashDelay = 0;
    bool dashed = false;
    bool walking = true;
    int leftX = 0;
    int rightX = 0;
};
