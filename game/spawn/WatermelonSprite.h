#pragma once

#include "engine/scene/Sprite.h"

// A watermelon thrown by a monkey (kind 6 for bursts, streaks and missions). It flies a
// parabola recomputed from its launch values every frame, scrolling down with the bamboo, and
// is removed when it leaves the sides of the screen or is smashed.
class WatermelonSprite : public engine::Sprite {
public:
    static constexpr int KIND = 6;
    static constexpr int BASE_SCORE = 20;
    static constexpr float HALF_GRAVITY = 200;  // a downward acceleration of 400 units/s²

    static WatermelonSprite* create();
    bool init() override;

    // angle in degrees: -45 leaves up and to the right, -135 and -145 up and to the left.
    void releaseSefl(float x, float y, float speed, float angle, float gameSpeed);
    int getScore() const;
    // Modes 0 and 1 show a burst and the points; any other mode only the sound and the count.
    void getKilled(int mode);

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    float getSpeed() const { return speed; }
    float getVelocityX() const { return velocityX; }
    float getVelocityY() const { return velocityY; }
    float getFlightTime() const { return flightTime; }
    float getStartX() const { return startX; }
    float getStartY() const { return startY; }

protected:
    WatermelonSprite() = default;

private:
    float speed = 0;
    float velocityX = 0;
    float velocityY = 0;
    float flightTime = 0;
    float startX = 0;
    float startY = 0;
    int score = BASE_SCORE;
};
