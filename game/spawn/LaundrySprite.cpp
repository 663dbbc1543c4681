/*
 * Creates a laundry line, starts it at the left edge just above the screen, and returns it to
 * PoolLaundry when its top edge has passed the lower limit.
 */
#include "game/spawn/LaundrySprite.h"

#include "engine/core/Stage.h"
#include "game/spawn/PoolLaundry.h"

using namespace engine;

LaundrySprite* LaundrySprite::createWithSpriteFrameName(const std::string& frameName) {
    auto* line = new LaundrySprite();
    line->initWithSpriteFrameName(frameName);
    line->autorelease();
    return line;
}

bool LaundrySprite::initWithSpriteFrameName(const std::string& frameName) {
    // The qualified call reaches the base version; unqualified, this method would call itself.
    RSprite::initWithSpriteFrameName(frameName);
    setAnchorPoint(Vec2::ANCHOR_TOP_LEFT);
    return true;
}

void LaundrySprite::setPositionFollowBottomLeft() {
    setPosition(0, Stage::getInstance()->getVisibleSize().height + getContentSize().height);
}

void LaundrySprite::update(float dt) {
    RSprite::update(dt);
    if (getBoundingBox().getMaxY() >= FREE_BELOW) return;
    // Holds the line through its own removal, with or without a pool.
    RefPtr<LaundrySprite> self(this);
    if (PoolLaundry* pool = PoolLaundry::getInstance()) {
        pool->free(this);
    } else {
        removeFromParent();
    }
}
