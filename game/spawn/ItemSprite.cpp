/*
 * Places the shield pack just above the screen beside the left or right stalk and retires it once
 * it is far below. Collecting it and scrolling away both end in getKilled(), which goes through
 * PoolItem so that the live list and the stage let go of the pack together.
 */
#include "game/spawn/ItemSprite.h"

#include "engine/core/Create.h"
#include "engine/core/Stage.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/play/GameData.h"
#include "game/spawn/PoolItem.h"

using namespace engine;

ItemSprite* ItemSprite::create() {
    return engine::created(new ItemSprite());
}

bool ItemSprite::init() {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName("shieldpack.png");
    if (!frame || !RSprite::init()) return false;
    setSpriteFrame(frame);
    setAnchorPoint(Vec2::ANCHOR_TOP_LEFT);
    leftX = STALK_MARGIN;
    rightX = static_cast<int>(Stage::getInstance()->getVisibleSize().width - STALK_MARGIN);
    side = 0;
    return true;
}

// Flips and repositions the pack in one go; a value other than 0 or 1 changes nothing.
void ItemSprite::setSide(int newSide) {
    if (newSide == 0) {
        side = 0;
        setFlippedX(false);
        setPositionFollowBottomLeft();
    } else if (newSide == 1) {
        side = 1;
        setFlippedX(true);
        setPositionFollowBottomRight();
    }
}

void ItemSprite::setPositionFollowBottomLeft() {
    setPosition(static_cast<float>(leftX), Stage::getInstance()->getVisibleSize().height + getContentSize().height);
}

// The anchor is the left edge, so the width comes off: on a screen 480 wide, a pack 60 wide lands
// at 448 - 60 = 388.
void ItemSprite::setPositionFollowBottomRight() {
    const Size size = getContentSize();
    setPosition(rightX - size.width, Stage::getInstance()->getVisibleSize().height + size.height);
}

int ItemSprite::getScore() const { return GameData::getInstance()->withMultiplier(BASE_SCORE); }

void ItemSprite::getKilled() {
    RefPtr<ItemSprite> self(this);  // the pool may hold the last reference
    if (PoolItem* pool = PoolItem::getInstance()) {
        pool->free(this);
    } else {
        removeFromParent();
    }
}

// The check comes last because getKilled() takes the pack off the stage.
void ItemSprite::update(float dt) {
    RSprite::update(dt);
    if (getBoundingBox().getMaxY() >= FREE_BELOW) return;
    getKilled();
}
