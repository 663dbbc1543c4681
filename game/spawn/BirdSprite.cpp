/*
 * Runs the bird through three phases: flying in, hovering, diving. setSide must place it before
 * flyIn, which keeps the current x and only lowers the bird. The end of that action sets
 * `arrived`, which lets update count the hover time and start the dive once; the base class then
 * moves it by the velocity that attack has set.
 */
#include "game/spawn/BirdSprite.h"

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/core/Create.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {
// The dive aims from a bird hovering at the left edge at this point, low on the right stalk.
constexpr float kDiveTargetX = 408;
constexpr float kDiveTargetY = 110;
constexpr float kHoverBelowTop = 100;
constexpr float kDiveAcceleration = 2;

EnemySprite::FrameCache gBirdFrames;
}  // namespace

BirdSprite* BirdSprite::create() {
    return engine::created(new BirdSprite());
}

bool BirdSprite::init() {
    EnemySprite::init(KIND_BIRD, BASE_SCORE, cachedFrames(gBirdFrames, numberedNames("bird_%d.png", 1, 6)));
    animate(0.1, true);
    setRectCollision(10, 35, 60, 25);
    attacked = false;
    hoverTime = 0;
    attackDelay = 1 + static_cast<float>(Random::next());
    arrived = false;
    leftX = 0;
    rightX = static_cast<int>(visibleSize.width - leftX);
    hoverY = static_cast<int>(visibleSize.height - kHoverBelowTop);
    const Size size = getContentSize();
    // Absolute distances keep the angle between 0 and 90 degrees, and attack adds the signs for
    // each side. With hoverY 700 and a 100 by 100 frame, the legs are 540 down and 358 across,
    // about 56 degrees.
    attackAngle = std::atan2(std::fabs(kDiveTargetY - (hoverY - size.height / 2)),
                             std::fabs(kDiveTargetX - size.width / 2));
    return true;
}

void BirdSprite::setPositionFollowBottomLeft() {
    setPosition(static_cast<float>(leftX), visibleSize.height + getContentSize().height);
}

void BirdSprite::setPositionFollowBottomRight() {
    const Size size = getContentSize();
    setPosition(rightX - size.width, visibleSize.height + size.height);
}

void BirdSprite::flyIn() {
    // The start positions lie one bird height above the screen top and the hover height 100 below
    // it, so h + 100 is the whole way. A height of 100 takes 200 / 400 = 0.5 seconds.
    const float h = getContentSize().height;
    // Its own velocity stays zero meanwhile: it neither scrolls nor drifts until the dive.
    runAction(Sequence::create({MoveTo::create((h + 100) / FLY_IN_SPEED, Vec2(getPositionX(), static_cast<float>(hoverY))),
                                CallFunc::create([this] { arrived = true; })}));
}

void BirdSprite::attack() {
    const float vx = DIVE_SPEED * std::cos(attackAngle);
    const float vy = -DIVE_SPEED * std::sin(attackAngle);
    if (side == 0) {
        setRotation(DIVE_TILT);
        setVelocity(vx, vy);
    } else {
        setRotation(-DIVE_TILT);
        setVelocity(-vx, vy);
    }
    setAcceleration(kDiveAcceleration, kDiveAcceleration);
}

void BirdSprite::update(float dt) {
    if (arrived) {
        hoverTime += dt;
        // `attacked` keeps attack from running again, which would reset the velocity on every
        // frame.
        if (!attacked && hoverTime >= attackDelay) {
            attack();
            attacked = true;
        }
    }
    // Comes last: the dive starts moving within the same frame, and the base update may give the
    // bird back to the pool.
    EnemySprite::update(dt);
}
