/*
 * Drives a monkey that throws one watermelon, or two, when it has come down far enough. update()
 * compares its height with the threshold for its mode and starts the throw animation, whose frame
 * callback releases the melon through PoolBulletEnemy. The attacking flag is set at the start and
 * cleared only by init(), so each monkey attacks once.
 */
#include "game/spawn/MonkeySprite.h"

#include "engine/core/Create.h"
#include "game/app/SoundManager.h"
#include "game/play/GameData.h"
#include "game/spawn/PoolBulletEnemy.h"
#include "game/spawn/WatermelonSprite.h"

using namespace engine;

namespace {
EnemySprite::FrameCache gMonkeyFrames;
const std::vector<double> kThrowDurations = {0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.01};
const std::vector<int> kThrowIndexes = {0, 1, 2, 3, 4, 5, 6, 7};
// Where the melon leaves the monkey's hand, from its top-left corner.
constexpr float kReleaseLeftX = 54;
constexpr float kReleaseRightX = 56;
constexpr float kReleaseDrop = 16;
// Off the screen until the spawn director places it.
constexpr float kParkedY = 10000;
}  // namespace

MonkeySprite* MonkeySprite::create() {
    return engine::created(new MonkeySprite());
}

bool MonkeySprite::init() {
    EnemySprite::init(KIND_MONKEY, BASE_SCORE, cachedFrames(gMonkeyFrames, numberedNames("monkey_%d.png", 1, 8)));
    setCurrentFrame(REST_FRAME);
    setRectCollision(20, 10, 30, 55);
    leftX = STALK_MARGIN;
    rightX = static_cast<int>(visibleSize.width - STALK_MARGIN);
    attacking = false;
    doubleAttackEnabled = false;
    // 10000 lies above both throw heights, so an unplaced monkey can't start throwing.
    setPositionY(kParkedY);
    return true;
}

void MonkeySprite::setPositionFollowBottomLeft() {
    setPosition(static_cast<float>(leftX), visibleSize.height + getContentSize().height);
}

void MonkeySprite::setPositionFollowBottomRight() {
    const Size size = getContentSize();
    setPosition(rightX - size.width, visibleSize.height + size.height);
}

// -135 is the exact mirror of -45; the single throw from the right, at -145, is 10 degrees
// flatter.
float MonkeySprite::getThrowAngle(bool doubleThrow) const {
    if (side == 0) return -45;
    return doubleThrow ? -135 : -145;
}

void MonkeySprite::attack() {
    attacking = true;
    animate(
        kThrowDurations, kThrowIndexes, 0,
        [](AnimatedSprite*) { SoundManager::sharedSoundManager()->playSound("throw.mp3"); },
        [this](AnimatedSprite*, int frame) {
            if (frame == RELEASE_FRAME) {
                throwWatermelon(GameData::getInstance()->getWatermelonAttackSpeed(), getThrowAngle(false));
            }
        },
        nullptr);
}

// The end callback plays the animation a second time with the same release callback, which yields
// the second melon. The replay passes no start callback, so the sound is requested once. release
// is captured by value because the local is gone by the time the callback runs.
void MonkeySprite::doubleAttack() {
    attacking = true;
    auto release = [this](AnimatedSprite*, int frame) {
        if (frame == RELEASE_FRAME) throwWatermelon(DOUBLE_THROW_SPEED, getThrowAngle(true));
    };
    animate(
        kThrowDurations, kThrowIndexes, 0,
        [](AnimatedSprite*) { SoundManager::sharedSoundManager()->playSound("throw.mp3"); }, release,
        [this, release](AnimatedSprite*) { animate(kThrowDurations, kThrowIndexes, 0, nullptr, release, nullptr); });
}

void MonkeySprite::throwWatermelon(float speed, float angle) {
    PoolBulletEnemy* pool = PoolBulletEnemy::getInstance();
    if (!pool) return;
    WatermelonSprite* melon = pool->obtain();
    if (!melon) return;
    // On the right side the melon's own width comes off too: a monkey at x 375, 80 wide, with a
    // melon 30 wide releases it at 375 + 80 - 56 - 30 = 369.
    const Vec2& p = getPosition();
    const float x = side == 0 ? p.x + kReleaseLeftX
                              : p.x + getContentSize().width - kReleaseRightX - melon->getContentSize().width;
    melon->releaseSefl(x, p.y - kReleaseDrop, speed, angle, GameData::getInstance()->getSpeedGame());
}

void MonkeySprite::update(float dt) {
    if (!attacking) {
        // The double thrower is tested against its own height, so setDoubleAttack() has to be
        // called after init(), which resets it, and before the monkey reaches that height.
        if (!doubleAttackEnabled) {
            if (getPositionY() <= THROW_Y) attack();
        } else if (getPositionY() <= DOUBLE_THROW_Y) {
            doubleAttack();
        }
    }
    EnemySprite::update(dt);
}
