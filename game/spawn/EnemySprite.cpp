/*
 * Holds what the enemies share: side placement, hit box, motion, and the two ways out. After init,
 * setSide puts the enemy just above the screen and update moves it each frame by velocity and
 * acceleration. It leaves either through getKilled, which counts the kill and plays a sound, or
 * through update once it is far outside the screen, which calls onFree first. Both ways hand it to
 * the pool, or take it off its parent when there is no pool.
 */
#include "game/spawn/EnemySprite.h"

#include <cstdio>

#include "engine/core/Stage.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/SoundManager.h"
#include "game/overlay/PoolTextAlert.h"
#include "game/play/GameData.h"
#include "game/spawn/PoolEnemy.h"

using namespace engine;

namespace {

const char* deathSound(int kind) {
    switch (kind) {
        case EnemySprite::KIND_BIRD: return "hit_bird.mp3";
        case EnemySprite::KIND_FOX: return "hit_fox.mp3";
        case EnemySprite::KIND_MONKEY: return "hit_monkey.mp3";
        case EnemySprite::KIND_ORANGUTAN: return "hit_tortoise.mp3";
        case EnemySprite::KIND_EGG:
        case EnemySprite::KIND_SNAKE: return "hit_eggsnake.mp3";
        default: return nullptr;
    }
}

}  // namespace

bool EnemySprite::init(int kind, int baseScore, const FrameList& frameList) {
    AnimatedSprite::init(frameList);
    // A position therefore names the top left corner; the start positions and the hit box are both
    // measured from it.
    setAnchorPoint(Vec2::ANCHOR_TOP_LEFT);
    visibleSize = Stage::getInstance()->getVisibleSize();
    velocity = Vec2::ZERO;
    acceleration = Vec2::ZERO;
    setType(kind);
    setScore(baseScore);
    return true;
}

// The stored score stays unmultiplied; the multiplier is applied at each read.
int EnemySprite::getScore() const { return GameData::getInstance()->withMultiplier(score); }

// A value other than 0 or 1 changes nothing. The placement methods are virtual, so a subclass can
// choose its own start point.
void EnemySprite::setSide(int newSide) {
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

void EnemySprite::setPositionFollowBottomLeft() {
    setPosition(0, visibleSize.height + getContentSize().height);
}

void EnemySprite::setPositionFollowBottomRight() {
    const Size size = getContentSize();
    setPosition(visibleSize.width - size.width, visibleSize.height + size.height);
}

void EnemySprite::setRectCollision(float left, float top, float width, float height) {
    // `top` counts downwards from the top left corner, while a Rect starts at its lower edge. The
    // bird's (10, 35, 60, 25) becomes y = -60 with height 25, spanning -60 to -35.
    collisionRect = Rect(left, -top - height, width, height);
}

bool EnemySprite::checkCollision(const Rect& box) const { return getCollisionRect().intersectsRect(box); }

// Only the position is applied: flipping, rotation and scale leave the box as it is, so a tilted
// bird keeps an upright one.
Rect EnemySprite::getCollisionRect() const {
    const Vec2& p = getPosition();
    return Rect(p.x + collisionRect.origin.x, p.y + collisionRect.origin.y, collisionRect.size.width,
                collisionRect.size.height);
}

void EnemySprite::getKilled(bool showPoints) {
    RefPtr<EnemySprite> self(this);  // the pool may hold the last reference
    GameData::getInstance()->increaseTotalEnemyKill(type);
    if (const char* sound = deathSound(type)) SoundManager::sharedSoundManager()->playSound(sound);
    if (showPoints) {
        if (PoolTextAlert* alerts = PoolTextAlert::getInstance()) {
            // The points appear at the picture's centre, read before the enemy is handed to the
            // pool.
            const Rect box = getBoundingBox();
            alerts->obtain(getScore(), box.getMidX(), box.getMidY(), 0);
        }
    }
    if (PoolEnemy* pool = PoolEnemy::getInstance()) {
        pool->free(this);
    } else {
        removeFromParent();
    }
}

void EnemySprite::update(float dt) {
    AnimatedSprite::update(dt);
    // Velocity changes before the position does: from rest, acceleration 2 over 0.5 seconds gives
    // velocity 1 and a move of 0.5.
    if (acceleration.x != 0 || acceleration.y != 0) velocity += acceleration * dt;
    if (velocity.x != 0 || velocity.y != 0) setPosition(getPosition() + velocity * dt);
    const Rect box = getBoundingBox();
    // The lower limit is a full screen height below the bottom edge: on a screen 800 high, the top
    // of the picture must fall under -800.
    const bool gone = box.getMaxX() < -SIDE_MARGIN || box.getMinX() > visibleSize.width + SIDE_MARGIN ||
                      box.getMaxY() < -visibleSize.height || box.getMinY() > visibleSize.height + TOP_MARGIN;
    if (!gone) return;
    // Keeps the enemy alive through onFree and the release. It may be gone once this method
    // returns, so an override should touch no members after calling it.
    RefPtr<EnemySprite> self(this);
    onFree();
    if (PoolEnemy* pool = PoolEnemy::getInstance()) {
        pool->free(this);
    } else {
        removeFromParent();
    }
}

// Once the cache is filled, `names` is ignored, so each cache must serve a single set of names.
AnimatedSprite::FrameList EnemySprite::cachedFrames(FrameCache& cache, const std::vector<std::string>& names) {
    if (!cache.list.empty()) return cache.list;
    FrameCache built;
    bool complete = true;
    for (const std::string& name : names) {
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        complete = complete && frame;
        built.keep.emplace_back(frame);
        built.list.push_back(frame);
    }
    // A sheet that is not loaded yet must not leave a broken list behind for good.
    if (!complete) return built.list;
    cache = std::move(built);
    return cache.list;
}

// `last` is included: "bird_%d.png" with 1 and 6 gives six names. The format must take exactly one
// int, and names are cut at 63 characters.
std::vector<std::string> EnemySprite::numberedNames(const char* format, int first, int last) {
    std::vector<std::string> names;
    char buffer[64];
    for (int i = first; i <= last; ++i) {
        std::snprintf(buffer, sizeof buffer, format, i);
        names.emplace_back(buffer);
    }
    return names;
}
