#pragma once

#include "game/spawn/EnemySprite.h"

// Enemy kind 0: flies in from above to its hover height, hovers on its stalk side for one to
// two seconds, then dives diagonally across the play area towards the far stalk.
class BirdSprite : public EnemySprite {
public:
    static constexpr int BASE_SCORE = 20;
    static constexpr float FLY_IN_SPEED = 400;
    static constexpr float DIVE_SPEED = 500;
    static constexpr float DIVE_TILT = 30;  // degrees

    static BirdSprite* create();
    bool init() override;

    void flyIn();
    void attack();
    void setPositionFollowBottomLeft() override;
    void setPositionFollowBottomRight() override;
    void onFree() override {}
    void update(float dt) override;

    bool isAttacked() const { return attacked; }
    bool isArrived() const { return arrived; }
    float getHoverTime() const { return hoverTime; }
    float getAttackDelay() const { return attackDelay; }
    int getHoverY() const { return hoverY; }
    float getAttackAngle() const { return attackAngle; }

protected:
    BirdSprite() = default;
    using EnemySprite::init;

private:
    bool attacked = false;
    float hoverTime = 0;
    float attackDelay = 0;
    bool arrived = false;
    int leftX = 0;
    int rightX = 0;
    int hoverY = 0;
    float attackAngle = 0;  // radians below the horizontal
};
