#pragma once

#include "game/spawn/EnemySprite.h"

// Enemy kind 2: scrolls down on a stalk and, once far enough down the screen, throws a
// watermelon across the gap (a double thrower starts higher up and throws two).
class MonkeySprite : public EnemySprite {
public:
    static constexpr int BASE_SCORE = 40;
    static constexpr int STALK_MARGIN = 25;
    static constexpr float THROW_Y = 430;         // top edge at or below which a throw starts
    static constexpr float DOUBLE_THROW_Y = 550;
    static constexpr float DOUBLE_THROW_SPEED = 500;
    static constexpr int REST_FRAME = 7;
    static constexpr int RELEASE_FRAME = 5;

    static MonkeySprite* create();
    bool init() override;

    void setDoubleAttack(bool enabled) { doubleAttackEnabled = enabled; }
    bool isDoubleAttack() const { return doubleAttackEnabled; }
    bool isAttacking() const { return attacking; }
    void attack();
    void doubleAttack();
    // The throw angle for this monkey's side (degrees; the melon leaves up and across).
    float getThrowAngle(bool doubleThrow) const;

    void setPositionFollowBottomLeft() override;
    void setPositionFollowBottomRight() override;
    void onFree() override {}
    void update(float dt) override;

protected:
    MonkeySprite() = default;
    using EnemySprite::init;

private:
    void throwWatermelon(float speed, float angle);

    bool attacking = false;
    bool doubleAttackEnabled = false;
    int leftX = 0;
    int rightX = 0;
};
