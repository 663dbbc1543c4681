#pragma once

#include <string>

#include "engine/scene/Sprite.h"

// A sprite that moves itself: velocity and acceleration integrated once per frame while it is
// on the stage (semi-implicit Euler: velocity first, then position). Everything that scrolls
// with the bamboo is an RSprite given a downward velocity equal to the game speed.
class RSprite : public engine::Sprite {
public:
    static RSprite* create(const std::string& imageFile);
    static RSprite* createWithSpriteFrameName(const std::string& frameName);

    virtual engine::Vec2 getVelocity() const { return velocity; }
    virtual void setVelocity(const engine::Vec2& v) { velocity = v; }
    virtual engine::Vec2 getAcceleration() const { return acceleration; }
    virtual void setAcceleration(const engine::Vec2& a) { acceleration = a; }

    void setVelocity(float x, float y) { setVelocity(engine::Vec2(x, y)); }
    void setVelocityX(float x) { setVelocity(x, velocity.y); }
    void setVelocityY(float y) { setVelocity(velocity.x, y); }
    void setAcceleration(float x, float y) { setAcceleration(engine::Vec2(x, y)); }
    void setAccelerationX(float x) { setAcceleration(x, acceleration.y); }
    void setAccelerationY(float y) { setAcceleration(acceleration.x, y); }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

protected:
    RSprite() = default;

    engine::Vec2 velocity;
    engine::Vec2 acceleration;
};
