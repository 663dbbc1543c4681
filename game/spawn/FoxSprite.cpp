/*
 * Runs the fox to and fro between two turning points, first at a walk and later at a dash. init()
 * leaves it standing still; either placement picks a random start and calls jump(), which sets it
 * moving. After that update() times the dash, turns the fox at both ends and hands over to the
 * base update last.
 */
#include "game/spawn/FoxSprite.h"

#include <cmath>

#include "engine/core/Create.h"
#include "engine/core/Random.h"
#include "game/play/GameData.h"

using namespace engine;

namespace {
EnemySprite::FrameCache gFoxFrames;
// The fourth frame is loaded but not played.
const std::vector<double> kRunDurations = {0.06, 0.07, 0.08, 0.07, 0.05, 0.06};
const std::vector<int> kRunIndexes = {0, 1, 2, 4, 5, 6};

float walkSpeed() { return std::fabs(GameData::getInstance()->getVelocityXNormal()); }
float dashSpeed() { return std::fabs(GameData::getInstance()->getVelocityXMaxAtTime()); }
}  // namespace

FoxSprite* FoxSprite::create() {
    return engine::created(new FoxSprite());
}

bool FoxSprite::init() {
    EnemySprite::init(KIND_FOX, BASE_SCORE, cachedFrames(gFoxFrames, numberedNames("squirrel_%d.png", 1, 7)));
    animate(kRunDurations, kRunIndexes, true);
    setRectCollision(35, 20, 50, 25);
    runTime = 0;
    // The time the bamboo needs to scroll half a screen at the speed of this moment.
    dashDelay = (visibleSize.height * 0.5f) / std::fabs(GameData::getInstance()->getSpeedGame());
    dashed = false;
    walking = true;
    leftX = TURN_MARGIN;
    rightX = static_cast<int>(visibleSize.width - TURN_MARGIN);
    side = 0;
    setVelocity(0, 0);
    return true;
}

// On a screen 480 wide with a fox 60 wide, x is 24 + 372 * r, so a draw of 0.5 gives 210.
void FoxSprite::placeAtRandomX() {
    const Size size = getContentSize();
    const float x = leftX + (rightX - size.width - leftX) * static_cast<float>(Random::next());
    setPosition(x, visibleSize.height + size.height);
    jump();
}

void FoxSprite::setPositionFollowBottomLeft() { placeAtRandomX(); }

void FoxSprite::setPositionFollowBottomRight() { placeAtRandomX(); }

void FoxSprite::jump() {
    if (walking) {
        setVelocityX(side == 0 ? walkSpeed() : -walkSpeed());
    } else {
        setVelocityX(side == 0 ? dashSpeed() : -dashSpeed());
        setAccelerationX(DASH_ACCELERATION);
    }
}

void FoxSprite::update(float dt) {
    runTime += dt;
    // With a screen 800 high and a game speed of 200, dashDelay is 400 / 200 = 2 seconds; the
    // dashed flag makes the switch happen once.
    if (!dashed && runTime >= dashDelay) {
        dashed = true;
        walking = false;
        setVelocityX(side == 0 ? dashSpeed() : -dashSpeed());
    }
    const float w = getContentSize().width;
    const float x = getPositionX();
    // Clamping to the turning point makes this test false again, so the fox doesn't turn twice for
    // one overshoot.
    if (x > rightX - w) {
        setVelocityX(0);
        setPositionX(rightX - w);
        side = 1;
        setFlippedX(true);
        jump();
    } else if (x < leftX) {
        setVelocityX(0);
        setPositionX(static_cast<float>(leftX));
        side = 0;
        setFlippedX(false);
        jump();
    }
    EnemySprite::update(dt);
}
