/*
 * Moves a thrown melon along a parabola and removes it once it is hit or past the sides.
 * releaseSefl() stores the launch point and velocities, from which update() works out each
 * position; before that the speed is 0 and the melon stays put. Both endings hand it to the enemy
 * bullet pool, or detach it from its parent when there is none.
 */
#include "game/spawn/WatermelonSprite.h"

#include <cmath>
#include <numbers>

#include "engine/core/Create.h"
#include "engine/core/Stage.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/SoundManager.h"
#include "game/overlay/PoolExplosion.h"
#include "game/overlay/PoolTextAlert.h"
#include "game/play/GameData.h"
#include "game/play/PlayerStats.h"
#include "game/spawn/PoolBulletEnemy.h"

using namespace engine;

WatermelonSprite* WatermelonSprite::create() {
    return engine::created(new WatermelonSprite());
}

bool WatermelonSprite::init() {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName("watermelon.png");
    if (!frame || !Sprite::init()) return false;
    setSpriteFrame(frame);
    speed = 0;
    velocityX = 0;
    velocityY = 0;
    flightTime = 0;
    score = BASE_SCORE;
    return true;
}

void WatermelonSprite::releaseSefl(float x, float y, float launchSpeed, float angle, float gameSpeed) {
    startX = x;
    startY = y;
    flightTime = 0;
    // Must be above 0, since update() moves the melon only then.
    speed = launchSpeed;
    // Negative angles point up, so the sine is negated below: -45 at 400 gives about 283 sideways
    // and 283 upwards, less the game speed.
    const float radians = angle * std::numbers::pi_v<float> / 180;
    velocityX = launchSpeed * std::cos(radians);
    // The game speed is taken off so that the arc scrolls down with the bamboo.
    velocityY = launchSpeed * std::sin(-radians) - gameSpeed;
    setPosition(x, y);
    setRotation(0);
}

int WatermelonSprite::getScore() const { return GameData::getInstance()->withMultiplier(score); }

void WatermelonSprite::getKilled(int mode) {
    RefPtr<WatermelonSprite> self(this);  // the pool may hold the last reference
    SoundManager::sharedSoundManager()->playSound("hit_watermelon.mp3");
    GameData::getInstance()->increaseTotalEnemyKill(PlayerStats::WATERMELON);
    if (mode == 0 || mode == 1) {
        const Vec2& p = getPosition();
        if (PoolExplosion* bursts = PoolExplosion::getInstance()) bursts->obtainKill(p.x, p.y, KIND);
        if (PoolTextAlert* alerts = PoolTextAlert::getInstance()) alerts->obtain(getScore(), p.x, p.y, 0);
    }
    if (PoolBulletEnemy* pool = PoolBulletEnemy::getInstance()) {
        pool->free(this);
    } else {
        removeFromParent();
    }
}

void WatermelonSprite::onEnter() {
    Sprite::onEnter();
    scheduleUpdate();
}

void WatermelonSprite::onExit() {
    Sprite::onExit();
}

void WatermelonSprite::update(float dt) {
    Sprite::update(dt);
    const Rect box = getBoundingBox();
    const float W = Stage::getInstance()->getVisibleSize().width;
    // Only the sides count: a melon above or below the screen flies on until it has drifted out
    // sideways.
    if (box.getMaxX() < 0 || box.getMinX() > W) {
        RefPtr<WatermelonSprite> self(this);
        if (PoolBulletEnemy* pool = PoolBulletEnemy::getInstance()) {
            pool->free(this);
        } else {
            removeFromParent();
        }
        return;
    }
    if (speed > 0) {
        flightTime += dt;
        const float t = flightTime;
        // Working from the start point keeps rounding from adding up over frames. With a vertical
        // velocity of 183 the melon is 17 below its start after one second.
        setPosition(startX + velocityX * t, startY + velocityY * t - HALF_GRAVITY * t * t);
    }
}
