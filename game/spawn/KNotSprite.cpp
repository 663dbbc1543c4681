/*
 * Creates bamboo knots, sets them flush with either screen edge just above the top, and hands them
 * back to PoolKNot once they have scrolled far enough below.
 */
#include "game/spawn/KNotSprite.h"

#include "engine/core/Stage.h"
#include "game/spawn/PoolKNot.h"

using namespace engine;

KNotSprite* KNotSprite::createKnot(const std::string& frameName) {
    auto* knot = new KNotSprite();
    knot->initWithSpriteFrameName(frameName);
    knot->setAnchorPoint(Vec2::ANCHOR_TOP_LEFT);
    // Gives up the creator's reference, so whoever keeps the knot must retain it.
    knot->autorelease();
    return knot;
}

void KNotSprite::setPositionFollowBottomLeft() {
    setPosition(0, Stage::getInstance()->getVisibleSize().height + getContentSize().height);
}

void KNotSprite::setPositionFollowBottomRight() {
    const Size visible = Stage::getInstance()->getVisibleSize();
    const Size size = getContentSize();
    setPosition(visible.width - size.width, visible.height + size.height);
}

void KNotSprite::update(float dt) {
    RSprite::update(dt);
    if (getBoundingBox().getMaxY() >= FREE_BELOW) return;
    // Keeps the knot alive until update() returns, even if the pool held the last reference.
    RefPtr<KNotSprite> self(this);
    if (PoolKNot* pool = PoolKNot::getInstance()) {
        pool->free(this);
    } else {
        removeFromParent();
    }
}
