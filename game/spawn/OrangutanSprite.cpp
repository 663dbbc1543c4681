/*
 * Sets up the climbing enemy in two variants that share kind, base score and placement but differ
 * in pictures, timing and hit box. Each variant has its own initialiser and frame cache, and the
 * kong flag is what tells them apart afterwards.
 */
#include "game/spawn/OrangutanSprite.h"

#include "engine/core/Create.h"

using namespace engine;

namespace {
EnemySprite::FrameCache gTurtleFrames;
EnemySprite::FrameCache gKongFrames;
const std::vector<double> kKongDurations = {0.06, 0.07, 0.08, 0.1, 0.12, 0.1, 0.08, 0.07};
const std::vector<int> kKongIndexes = {0, 1, 2, 3, 4, 5, 6, 7};
}  // namespace

OrangutanSprite* OrangutanSprite::create() {
    return engine::created(new OrangutanSprite());
}

OrangutanSprite* OrangutanSprite::createKong() {
    // The callback runs initKong() in place of the ordinary init().
    return engine::created(new OrangutanSprite(), [&](OrangutanSprite* kong) { return kong->initKong(); });
}

bool OrangutanSprite::init() {
    EnemySprite::init(KIND_ORANGUTAN, BASE_SCORE, cachedFrames(gTurtleFrames, numberedNames("turtle_%d.png", 1, 12)));
    animate(0.1, true);
    setRectCollision(10, 10, 55, 30);
    // Reads visibleSize, so it has to follow the base initialisation.
    initPlacement();
    kong = false;
    return true;
}

bool OrangutanSprite::initKong() {
    EnemySprite::init(KIND_ORANGUTAN, BASE_SCORE, cachedFrames(gKongFrames, numberedNames("kong_%d.png", 1, 8)));
    animate(kKongDurations, kKongIndexes, true);
    setRectCollision(10, 15, 60, 65);
    initPlacement();
    kong = true;
    return true;
}

void OrangutanSprite::initPlacement() {
    leftX = STALK_MARGIN;
    rightX = static_cast<int>(visibleSize.width - STALK_MARGIN);
}

// Despite the name this uses the right stalk: on a screen 480 wide, a sprite 80 wide gets x = 450
// - 80 = 370.
void OrangutanSprite::setPositionFollowBottomLeft() {
    const Size size = getContentSize();
    setPosition(rightX - size.width, visibleSize.height + size.height);
    setFlippedX(true);
}

void OrangutanSprite::setPositionFollowBottomRight() {
    setPosition(static_cast<float>(leftX), visibleSize.height + getContentSize().height);
    setFlippedX(false);
}
