/*
 * Drives the player character as a state machine over six animated bodies, of which showOnly
 * leaves one visible. Commands enter through jump and setBonus; movement is action sequences on
 * this node, and their last callbacks pick the next state. update sheds effects, then hands the
 * current state to collide, which walks copies of the live enemies, melons and items and credits,
 * protects or fells the panda. Facing, shield look and fall side all read onLeftStalk, so a
 * landing or the end of a bonus has to update it before calling setState or applyShieldLook.
 */
#include "game/panda/PandaSprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/core/Create.h"
#include "engine/core/Random.h"
#include "engine/core/Stage.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/JNIConnector.h"
#include "game/app/SoundManager.h"
#include "game/missions/MyAchievement.h"
#include "game/overlay/HUD.h"
#include "game/overlay/PoolExplosion.h"
#include "game/overlay/PoolShadow.h"
#include "game/overlay/PoolTextAlert.h"
#include "game/play/GameData.h"
#include "game/spawn/EnemySprite.h"
#include "game/spawn/ItemSprite.h"
#include "game/spawn/OrangutanSprite.h"
#include "game/spawn/PoolBulletEnemy.h"
#include "game/spawn/PoolEnemy.h"
#include "game/spawn/PoolItem.h"
#include "game/spawn/WatermelonSprite.h"
#include "game/sprites/AnimatedSprite.h"
#include "game/sprites/QuadraticBezierCurveMoveModifier.h"
#include "game/play/PlayerStats.h"

using namespace engine;

namespace {

constexpr float kLeapDuration = 0.6f;
constexpr float kLeapControlY = 250;
constexpr float kBonusMoveSpeed = 250;      // units per second of the ghost arcs and storm moves
constexpr float kRecoveryTime = 0.5f;
constexpr float kAfterimageInterval = 0.075f;
constexpr float kAfterimageFade = 0.8f;
constexpr float kSavageDuration = 12;
constexpr float kSavageRaise = 30;
constexpr float kFallDuration = 1.35f;
constexpr int kFallLoops = 5;
constexpr int kBonusEndSpeed = 400;
constexpr int kShieldMaxCharges = 2;
constexpr int kSpinAction = 1;  // shield action tags
constexpr int kPulseAction = 2;
constexpr size_t kLiveListRoom = 32;

// How long the phone buzzes when a shield or the extra life takes a hit, and when the panda
// falls: felt, and short enough not to blur into the next one.
constexpr int kHitVibrationMs = 30;
constexpr int kFallVibrationMs = 120;
void play(const char* sound) { SoundManager::sharedSoundManager()->playSound(sound); }

std::vector<double> repeated(double value, int count) { return std::vector<double>(count, value); }

std::vector<int> range(int count) {
    std::vector<int> v(count);
    for (int i = 0; i < count; ++i) v[i] = i;
    return v;
}

// Uses the bounding box because a node's position is its anchor point, which need not be the
// middle.
Vec2 centreOf(const Node* node) {
    const Rect box = node->getBoundingBox();
    return {box.getMidX(), box.getMidY()};
}

// Kill missions by kind: bird, fox, other enemies, watermelon; each also feeds "anything killed".
constexpr int kBirdMissions[] = {0, 7};
constexpr int kFoxMissions[] = {3, 13};
constexpr int kOtherMissions[] = {12, 17, 25};
constexpr int kMelonMissions[] = {1, 11};
constexpr int kAnyKillMissions[] = {18, 23, 27};

}  // namespace

PandaSprite* PandaSprite::create() {
    return engine::created(new PandaSprite());
}

PandaSprite::~PandaSprite() = default;

// File names count from 1 and indexes from 0, so index 0 plays the first name. A frame missing
// from the cache is skipped and the later ones move down by one, so the indexes passed in must fit
// the frames that really load. The two out vectors keep the timing for later calls to animate.
AnimatedSprite* PandaSprite::buildSet(const char* format, int count, const std::vector<int>& indexes,
                                      const std::vector<double>& durations,
                                      std::vector<int>& indexOut, std::vector<double>& durationOut) {
    AnimatedSprite::FrameList frames;
    auto* cache = SpriteFrameCache::getInstance();
    for (int n = 1; n <= count; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, format, n);
        if (SpriteFrame* frame = cache->getSpriteFrameByName(name)) frames.push_back(frame);
    }
    AnimatedSprite* body = AnimatedSprite::create(frames);
    addChild(body);
    indexOut = indexes;
    durationOut = durations;
    return body;
}

bool PandaSprite::init() {
    if (!Node::init()) return false;
    climbSprite = buildSet("panclimb_%d.png", 8, range(8), repeated(0.08, 8), climbIndexes, climbDurations);
    jumpSprite = buildSet("panjump_%d.png", 8, range(8), repeated(0.05, 8), jumpIndexes, jumpDurations);
    fallSprite = buildSet("panfall_%d.png", 3, {0, 1, 2, 1}, repeated(0.12, 4), fallIndexes, fallDurations);
    // The ghost loads three frames but its legs play only the first two.
    ghostSprite = buildSet("panghost_%d.png", 3, {0, 1}, repeated(0.15, 2), ghostIndexes, ghostDurations);
    stormSprite = buildSet("panstorm_%d.png", 6, range(6), repeated(0.08, 6), stormIndexes, stormDurations);
    savageSprite = buildSet("pansavage_%d.png", 9, range(9),
                            {0.1, 0.12, 0.1, 0.08, 0.06, 0.1, 0.12, 0.1, 0.08}, savageIndexes,
                            savageDurations);
    savageSprite->animate(savageDurations, savageIndexes, true);
    // The shield has to exist before setState, which touches it in its first line, and resetData
    // needs it together with the bodies.
    shieldSprite = Sprite::createWithSpriteFrameName("shield.png");
    addChild(shieldSprite);
    setState(STATE_CLIMB);
    setContentSize(climbSprite->getContentSize());
    onLeftStalk = true;
    // The collision walk copies the live lists every frame: room for a crowded screen, so
    // that a wave larger than any before does not allocate mid-run.
    liveEnemies.reserve(kLiveListRoom);
    liveMelons.reserve(kLiveListRoom);
    liveItems.reserve(kLiveListRoom);
    resetData();
    return true;
}

// Returns the panda to the start of a run: left stalk, climbing, no shield, one extra life.
// stopAllActions comes first so that a leap or bonus still under way cannot move it or fire its
// callback afterwards.
void PandaSprite::resetData() {
    stopAllActions();
    // Cleared before setState below, which shows the shield whenever this is set.
    shieldOn = false;
    shieldSprite->setVisible(false);
    setEnableParticle(false, 0, 0);
    setEnableParticleShadow(false);
    onLeftStalk = true;
    climbSprite->setFlippedX(false);
    setState(STATE_CLIMB);
    setPosition(LEFT_X, CLIMB_Y);
    recovering = false;
    recoveryTimer = 0;
    shieldCharges = 0;
    extraLives = 1;
}

void PandaSprite::showOnly(AnimatedSprite* body) {
    for (AnimatedSprite* s : {climbSprite, fallSprite, jumpSprite, ghostSprite, savageSprite, stormSprite}) {
        if (s != body) s->setVisible(false);
    }
    body->setVisible(true);
}

// Swaps body, sound and shield look, but moves nothing and starts no bonus steps: the callers do
// that. A code without a case keeps the visible body and is stored all the same.
void PandaSprite::setState(int code) {
    shieldSprite->setVisible(shieldOn);
    const int previous = state;
    switch (code) {
        case STATE_GHOST:
            play("powerup1_on.mp3");
            showOnly(ghostSprite);
            ghostSprite->setFlippedX(onLeftStalk);
            if (shieldOn) applyShieldLook(ShieldLook::Bonus, 0);
            break;
        case STATE_SAVAGE:
            play("powerup2_on.mp3");
            showOnly(savageSprite);
            savageSprite->setFlippedX(onLeftStalk);
            savageSprite->animate(savageDurations, savageIndexes, true);
            if (shieldOn) applyShieldLook(ShieldLook::Bonus, kSavageRaise);
            break;
        case STATE_FALL_RIGHT:
            showOnly(fallSprite);
            fallSprite->setFlippedX(true);
            break;
        case STATE_CLIMB:
            showOnly(climbSprite);
            climbSprite->setScale(1.0f);
            climbSprite->animate(climbDurations, climbIndexes, true);
            // After a leap the shield look is left to land; a return from a bonus is what needs
            // resetting here.
            if (shieldOn && (previous == STATE_GHOST || previous == STATE_SAVAGE || previous == STATE_STORM)) {
                applyShieldLook(ShieldLook::ClimbAfterBonus);
            }
            break;
        case STATE_LEAP_LEFTWARD:
        case STATE_LEAP_RIGHTWARD:
            play("jump.mp3");
            showOnly(jumpSprite);
            jumpSprite->setFlippedX(code == STATE_LEAP_LEFTWARD);
            jumpSprite->animate(jumpDurations, jumpIndexes, 1);
            break;
        case STATE_STORM:
            play("powerup3_on.mp3");
            showOnly(stormSprite);
            stormSprite->animate(stormDurations, stormIndexes, true);
            if (shieldOn) applyShieldLook(ShieldLook::Bonus, 0);
            break;
        case STATE_FALL_LEFT:
            showOnly(fallSprite);
            fallSprite->setFlippedX(false);
            break;
        default:
            break;
    }
    state = code;
}

void PandaSprite::pulseShield() {
    auto* pulse = RepeatForever::create(
        Sequence::create({ScaleTo::create(0.5f, 0.5f), ScaleTo::create(0.5f, 0.75f)}));
    pulse->setTag(kPulseAction);
    shieldSprite->runAction(pulse);
}

// Stops the old spin and pulse before adding new ones, as a second endless spin would add to the
// first. It does not test shieldOn: land calls it even with the shield hidden, and visibility is
// set elsewhere.
void PandaSprite::applyShieldLook(ShieldLook look, float raise) {
    shieldSprite->stopAllActions();
    auto spin = [this](float degrees) {
        auto* action = RepeatForever::create(RotateBy::create(1.0f, degrees));
        action->setTag(kSpinAction);
        shieldSprite->runAction(action);
    };
    switch (look) {
        case ShieldLook::Bonus: {
            shieldSprite->setPositionY(raise);
            shieldSprite->setScale(0.75f);
            spin(-360);
            Sprite* shield = shieldSprite;
            // A RepeatForever has no end and cannot be a step of a Sequence, so the first, larger
            // swell to 1.25 ends in a callback that starts the endless pulse between 1.0 and 0.75.
            // The lambda captures the sprite itself because it uses nothing else of the panda.
            auto* pulse = Sequence::create(
                {ScaleTo::create(0.5f, 1.25f), ScaleTo::create(0.5f, 0.75f), CallFunc::create([shield] {
                     auto* loop = RepeatForever::create(
                         Sequence::create({ScaleTo::create(0.5f, 1.0f), ScaleTo::create(0.5f, 0.75f)}));
                     loop->setTag(kPulseAction);
                     shield->runAction(loop);
                 })});
            pulse->setTag(kPulseAction);
            shieldSprite->runAction(pulse);
            break;
        }
        case ShieldLook::ClimbAfterBonus:
            shieldSprite->setPositionY(0);
            spin(onLeftStalk ? -360 : 360);
            shieldSprite->setFlippedX(onLeftStalk);
            pulseShield();
            break;
        case ShieldLook::Landing:
            if (onLeftStalk) {
                spin(360);
                shieldSprite->setFlippedX(false);
            } else {
                shieldSprite->setScale(0.75f);
                spin(-360);
                shieldSprite->setFlippedX(true);
            }
            pulseShield();
            break;
        case ShieldLook::Raised:
            shieldSprite->setPositionY(0);
            spin(onLeftStalk ? -360 : 360);
            shieldSprite->setFlippedX(true);
            pulseShield();
            break;
    }
}

// ---- leap, bonus moves and fall ----

void PandaSprite::jump() {
    // A leap starts from the climb and nothing else, so a call in mid-air, in a bonus or in a fall
    // is dropped and cannot reset the kill count of a leap under way.
    if (state != STATE_CLIMB) return;
    killsThisLeap = 0;
    stopAllActions();
    const bool rightward = onLeftStalk;
    setState(rightward ? STATE_LEAP_RIGHTWARD : STATE_LEAP_LEFTWARD);
    const Vec2 from(rightward ? LEFT_X : RIGHT_X, CLIMB_Y);
    const Vec2 to(rightward ? RIGHT_X : LEFT_X, CLIMB_Y);
    // The control point pulls the curve up: halfway along, the panda is at the mean of CLIMB_Y and
    // 250, not at 250. The direction is captured because a bonus may replace the leap state before
    // the callback runs.
    runAction(Sequence::create(
        {QuadraticBezierCurveMoveModifier::create(kLeapDuration, from, Vec2(MIDDLE_X, kLeapControlY), to),
         CallFunc::create([this, rightward] { endOfLeap(rightward); })}));
}

// onLeftStalk changes first, since the Landing look chooses its spin and mirroring from it.
// setState adds no shield look of its own here, as the previous state was a leap.
void PandaSprite::land(bool right) {
    onLeftStalk = !right;
    if (right) applyShieldLook(ShieldLook::Landing);
    setState(STATE_CLIMB);
    climbSprite->setFlippedX(right);
    if (!right) applyShieldLook(ShieldLook::Landing);
}

// A bonus set in mid-air changes the state but lets the leap run to its end; this is where its own
// movement begins, from the stalk just reached. `rightward` tells which one that is, as
// onLeftStalk still names the stalk the leap left.
void PandaSprite::endOfLeap(bool rightward) {
    switch (state) {
        case STATE_LEAP_RIGHTWARD:
            if (rightward) land(true);
            break;
        case STATE_LEAP_LEFTWARD:
            if (!rightward) land(false);
            break;
        case STATE_GHOST:
            startGhostBonus(rightward);
            break;
        case STATE_STORM:
            startStormBonus(rightward);
            break;
        case STATE_SAVAGE:
            startSavageBonus(rightward);
            break;
        default:
            break;
    }
}

// The side is stored before setState because the shield look set there reads it. recovering holds
// off contacts for half a second, as the panda goes from an untouchable bonus back to the climb.
void PandaSprite::endBonus(bool targetRight) {
    climbSprite->setFlippedX(targetRight);
    onLeftStalk = !targetRight;
    recovering = true;
    setState(STATE_CLIMB);
    if (onChangeSpeedGame) onChangeSpeedGame(kBonusEndSpeed);
    setEnableParticle(false, 0, 0);
    if (HUD* hud = HUD::getInstance()) hud->showBonus(0, 0);
}

// Plans six legs at once, each an arc to the other stalk at a random height followed by a slide
// down to CLIMB_Y. Six is even, so the panda finishes on the stalk it started from, which is the
// one endBonus is told. Speed and rolls are taken now; a speed change during the bonus leaves the
// slides as planned.
void PandaSprite::startGhostBonus(bool targetRight) {
    struct Leg {
        float x;
        float yBase, yRange;
        bool mirrored;
        float cBase;
    };
    // Legs from the right stalk; from the left, x and the facing change (and the first leg's
    // height range is 100 instead of 50).
    const Leg fromRight[6] = {{LEFT_X, 250, 50, false, 200},  {RIGHT_X, 250, 100, true, 200},
                              {LEFT_X, 250, 100, false, 200}, {RIGHT_X, 200, 100, true, 100},
                              {LEFT_X, 250, 100, true, 200},  {RIGHT_X, 200, 100, true, 100}};
    const Leg fromLeft[6] = {{RIGHT_X, 250, 100, true, 200}, {LEFT_X, 250, 100, false, 200},
                             {RIGHT_X, 250, 100, true, 200}, {LEFT_X, 200, 100, false, 100},
                             {RIGHT_X, 250, 100, false, 200}, {LEFT_X, 200, 100, false, 100}};
    const Leg* legs = targetRight ? fromRight : fromLeft;
    const float speed = GameData::getInstance()->getSpeedGame();
    std::vector<FiniteTimeAction*> steps;
    float x0 = targetRight ? RIGHT_X : LEFT_X;
    for (int i = 0; i < 6; ++i) {
        const Leg& leg = legs[i];
        const float r = static_cast<float>(Random::next());
        const float rc = static_cast<float>(Random::next());
        // For the first leg from the right, rolls of 0.5 give y = 250 + 25 = 275 and c = 200 + 50
        // = 250.
        const float y = leg.yBase + leg.yRange * r;
        const float c = leg.cBase + 100 * rc;
        const bool mirrored = leg.mirrored;
        const bool withSound = i > 0;
        steps.push_back(CallFunc::create([this, mirrored, withSound] {
            ghostSprite->setCurrentFrame(0);
            ghostSprite->setFlippedX(mirrored);
            if (withSound) play("jump.mp3");
        }));
        const Vec2 start(x0, CLIMB_Y), end(leg.x, y);
        // The time comes from the straight distance, so 375 units take 1.5 seconds and the longer
        // arc is flown faster than 250.
        steps.push_back(QuadraticBezierCurveMoveModifier::create(
            start.distance(end) / kBonusMoveSpeed, start, Vec2(MIDDLE_X, (CLIMB_Y + y) / 2 + c), end));
        steps.push_back(CallFunc::create([this] { ghostSprite->animate(ghostDurations, ghostIndexes, 0); }));
        const float drop = y - CLIMB_Y;
        // Slides at the game speed: a drop of 200 at 400 takes 0.5 seconds. The test avoids
        // dividing by zero and makes the slide immediate instead.
        steps.push_back(MoveTo::create(speed > 0 ? drop / speed : 0, Vec2(leg.x, CLIMB_Y)));
        x0 = leg.x;
    }
    steps.push_back(CallFunc::create([this, targetRight] {
        endBonus(targetRight);
        setEnableParticleShadow(false);
    }));
    runAction(Sequence::create(steps));
}

// Bounces seven times between the two sides and then makes one move to the target stalk. Odd
// bounces head for the far side and even ones for the near side, so the seventh ends far away and
// the closing move crosses back.
void PandaSprite::startStormBonus(bool targetRight) {
    const float nearX = targetRight ? 388.0f : 92.0f;  // 20 units inside the target stalk
    const float farX = targetRight ? 92.0f : 388.0f;
    setPosition(nearX, CLIMB_Y);
    std::vector<FiniteTimeAction*> steps;
    Vec2 previous(nearX, CLIMB_Y);
    // Each target becomes the start of the next move, so the times follow the planned distances:
    // 250 units take one second. The references to locals are fine because the lambda runs while
    // the plan is built, not during the bonus.
    auto moveTo = [&](const Vec2& target) {
        steps.push_back(EaseQuadraticActionIn::create(
            MoveTo::create(previous.distance(target) / kBonusMoveSpeed, target)));
        steps.push_back(CallFunc::create([] { play("hit_bamboo.mp3"); }));
        previous = target;
    };
    for (int bounce = 1; bounce <= 7; ++bounce) {
        const float r = static_cast<float>(Random::next());
        float x = bounce % 2 == 1 ? farX : nearX;
        // The pattern is not symmetric: from the left the first bounce reaches the right stalk
        // itself, from the right it stops 20 units inside the left one.
        if (bounce == 1) x = targetRight ? 92.0f : RIGHT_X;
        const float y = bounce == 1 ? 250 + 100 * r : 250 + 250 * r;
        moveTo(Vec2(x, y));
    }
    moveTo(Vec2(targetRight ? RIGHT_X : LEFT_X, CLIMB_Y));
    steps.push_back(CallFunc::create([this, targetRight] { endBonus(targetRight); }));
    runAction(Sequence::create(steps));
}

// The panda stays in place for 12 seconds and kills the enemies and melons that touch it. The
// breath sounds at 0, 2.5, 5 and 7.5 seconds; the three later ones are separate actions beside the
// main wait, so stopAllActions ends them together with it.
void PandaSprite::startSavageBonus(bool targetRight) {
    play("breath.mp3");
    for (float delay : {2.5f, 5.0f, 7.5f}) {
        runAction(Sequence::create({DelayTime::create(delay), CallFunc::create([] { play("breath.mp3"); })}));
    }
    const float w = climbSprite->getContentSize().width;
    // The climbing body is hidden now; turning it early means it faces the right way when the last
    // callback shows it.
    climbSprite->setFlippedX(targetRight);
    if (targetRight) {
        setPosition(RIGHT_X - 0.15f * w + 20, CLIMB_Y);
    } else {
        setPosition(LEFT_X + 0.15f * w - 20, CLIMB_Y);
    }
    runAction(Sequence::create({DelayTime::create(kSavageDuration), CallFunc::create([this, targetRight] {
                                    onLeftStalk = !targetRight;
                                    setState(STATE_CLIMB);
                                    setPosition(targetRight ? RIGHT_X : LEFT_X, CLIMB_Y);
                                    recovering = true;
                                    if (onChangeSpeedGame) onChangeSpeedGame(kBonusEndSpeed);
                                    setEnableParticle(false, 0, 0);
                                    if (HUD* hud = HUD::getInstance()) hud->showBonus(0, 0);
                                })}));
}

// Ends the movement under way, so no leap or bonus callback can bring the climb state back. The
// curve takes 1.35 seconds while five passes of four frames at 0.12 take 2.4, so onGameOver(1)
// comes after the panda has stopped moving.
void PandaSprite::fall(int code) {
    setEnableParticle(false, -1, 0);
    stopAllActions();
    setState(code);
    play("gameover.mp3");
    JNIConnector::getInstance()->vibrate(kFallVibrationMs);
    fallSprite->animate(fallDurations, fallIndexes, kFallLoops, nullptr, nullptr, [this](AnimatedSprite*) {
        if (onGameOver) onGameOver(1);
    });
    const float w = Stage::getInstance()->getVisibleSize().width;
    const Vec2 p = getPosition();
    runAction(QuadraticBezierCurveMoveModifier::create(kFallDuration, p, Vec2(w / 2, p.y),
                                                       Vec2(w / 2, p.y + 100)));
}

// ---- shield, bonus entry, streak effects ----

void PandaSprite::setEnableShield(bool on) {
    if (shieldOn) {
        if (on) {
            play("shield_on.mp3");
            shieldCharges = std::min(shieldCharges + 1, kShieldMaxCharges);
        } else {
            play("shield_off.mp3");
            PlayerStats::getInstance()->breakStreak();
            shieldCharges -= 1;
            if (shieldCharges <= 0) {
                shieldCharges = 0;
                shieldOn = false;
                shieldSprite->setVisible(false);
            }
        }
        return;
    }
    shieldOn = on;
    if (!on) {
        play("shield_off.mp3");
        PlayerStats::getInstance()->breakStreak();
        shieldSprite->setVisible(false);
        return;
    }
    shieldCharges += 1;
    play("shield_on.mp3");
    shieldSprite->stopAllActions();
    // A shield picked up during a bonus has to take that bonus's look at once, since setState,
    // which sets it on entry, has already run.
    if (state == STATE_GHOST || state == STATE_STORM) {
        applyShieldLook(ShieldLook::Bonus, 0);
    } else if (state == STATE_SAVAGE) {
        applyShieldLook(ShieldLook::Bonus, kSavageRaise);
    } else {
        applyShieldLook(ShieldLook::Raised);
    }
    shieldSprite->setVisible(true);
}

// Stores the bonus state without stopping the leap: endOfLeap sees the state when the leap
// finishes and starts the movement. Called with no leap running, it would change body and
// collision box but start no movement.
void PandaSprite::setBonus(int code) {
    setEnableParticle(false, -1, 0);
    advanceMissions({2, 8, 20});
    setState(code);
    if (code == STATE_GHOST) setEnableParticleShadow(true);
}

void PandaSprite::setEnableParticle(bool enabled, int kind, int level) {
    trailEnabled = enabled;
    trailKind = kind;
    trailLevel = level;
}

void PandaSprite::setEnableParticleShadow(bool enabled) {
    afterimageEnabled = enabled;
    afterimageTimer = 0;
}

// ---- frame step ----

void PandaSprite::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void PandaSprite::onExit() {
    Node::onExit();
}

// The edges are offsets from the position and are not symmetric for most states. Climbing at (100,
// 100) gives x from 74.5 to 124.5 and y from 92.5 to 127.5; the fall states get an empty box.
Rect PandaSprite::collisionBoxAt(int forState, Vec2 position) {
    const float x = position.x, y = position.y;
    auto box = [&](float left, float right, float bottom, float top) {
        return Rect(x + left, y + bottom, right - left, top - bottom);
    };
    switch (forState) {
        case STATE_GHOST: return box(-30, 10, -33.5f, 36.5f);
        case STATE_SAVAGE: return box(-40, 20, -13, 87);
        case STATE_CLIMB: return box(-25.5f, 24.5f, -7.5f, 27.5f);
        case STATE_LEAP_LEFTWARD:
        case STATE_LEAP_RIGHTWARD: return box(-31.5f, 31.5f, -31.5f, 31.5f);
        case STATE_STORM: return box(-51, 25, -40, 50);
        default: return Rect();
    }
}

// Trail and afterimages come before the early returns, so they go on while the panda recovers and
// contacts are off.
void PandaSprite::update(float dt) {
    if (trailEnabled) {
        trailPosition = getPosition() + (onLeftStalk ? Vec2(-36, 0) : Vec2(20, 0));
        if (PoolExplosion* pool = PoolExplosion::getInstance()) {
            pool->createTrail(trailKind, trailLevel, trailPosition.x, trailPosition.y);
        }
    }
    if (afterimageEnabled) {
        afterimageTimer += dt;
        // At 60 frames a second the fifth frame passes 0.075 (5 / 60 = 0.083), and with a fade of
        // 0.8 seconds about ten images are on the layer at once.
        if (afterimageTimer > kAfterimageInterval) {
            if (PoolShadow* pool = PoolShadow::getInstance()) {
                if (Sprite* image = pool->obtain(ghostSprite->getSpriteFrame())) {
                    image->setFlippedX(ghostSprite->isFlippedX());
                    image->setPosition(getPosition() - Vec2(0, 10));
                    image->runAction(Sequence::create({FadeTo::create(kAfterimageFade, 0), RemoveSelf::create()}));
                }
            }
            afterimageTimer = 0;
        }
    }
    if (state == STATE_FALL_RIGHT || state == STATE_FALL_LEFT) return;
    if (recovering) {
        recoveryTimer += dt;
        if (recoveryTimer > kRecoveryTime) {
            recoveryTimer = 0;
            recovering = false;
        }
        return;
    }
    collide(state);
}

// Box and walkState are fixed for the whole walk, so a contact that changes the state does not
// alter how the remaining objects of this frame are judged.
void PandaSprite::collide(int walkState) {
    // Keep ourselves alive: a contact may end the run and release the scene around us.
    RefPtr<PandaSprite> self(this);
    const Rect box = getCollisionBox(walkState);
    PoolEnemy* enemies = PoolEnemy::getInstance();
    PoolBulletEnemy* melons = PoolBulletEnemy::getInstance();
    PoolItem* items = PoolItem::getInstance();
    if (enemies) enemies->getListOnLive(liveEnemies); else liveEnemies.clear();
    if (melons) melons->getListOnLive(liveMelons); else liveMelons.clear();
    if (items) items->getListOnLive(liveItems); else liveItems.clear();
    fellThisStep = false;
    // Once the panda has started to fall, the rest of the walk is over: a second fatal contact
    // in the same frame must not start the fall (and report the game over) again.
    for (auto it = liveEnemies.rbegin(); it != liveEnemies.rend() && !fellThisStep; ++it) {
        handleEnemy(it->get(), walkState, box);
    }
    for (auto it = liveMelons.rbegin(); it != liveMelons.rend() && !fellThisStep; ++it) {
        handleWatermelon(it->get(), walkState, box);
    }
    for (auto it = liveItems.rbegin(); it != liveItems.rend() && !fellThisStep; ++it) {
        handleItem(it->get(), box);
    }
    // Drops the references held by the copies, so freed objects are not kept until the next walk.
    // Clearing leaves the vectors' reserved room in place.
    liveEnemies.clear();
    liveMelons.clear();
    liveItems.clear();
}

// The shield goes first and the extra life is kept for later. Only the extra life starts a
// recovery; a shield hit leaves contacts switched on.
void PandaSprite::useProtection() {
    JNIConnector::getInstance()->vibrate(kHitVibrationMs);
    if (shieldOn) {
        setEnableShield(false);
    } else if (extraLives > 0) {
        extraLives = 0;
        recovering = true;
    }
}

void PandaSprite::advanceMissions(std::initializer_list<int> ids) {
    MyAchievement* missions = GameData::getInstance()->getMyAchievement();
    for (int id : ids) missions->increaseProgress(id, 1);
}

// One bird advances missions 0 and 7 and then 18, 23 and 27. Kinds without a case of their own go
// to the other-enemy missions.
void PandaSprite::killMissions(int kind) {
    MyAchievement* missions = GameData::getInstance()->getMyAchievement();
    auto feed = [missions](const auto& ids) {
        for (int id : ids) missions->increaseProgress(id, 1);
    };
    switch (kind) {
        case EnemySprite::KIND_BIRD: feed(kBirdMissions); break;
        case EnemySprite::KIND_FOX: feed(kFoxMissions); break;
        case EnemySprite::KIND_WATERMELON: feed(kMelonMissions); break;
        default: feed(kOtherMissions); break;
    }
    feed(kAnyKillMissions);
}

void PandaSprite::countKill(int kind, bool kong) {
    killMissions(kind);
    if (onKill) onKill(kind, kong);
}

// Must run after killsThisLeap goes up, and once for each kill, as the alert credits the bonus. A
// leap with three kills gets the double at the second and the triple at the third; a first or
// fourth kill gets nothing.
void PandaSprite::announceKill(float x, float y, int points) {
    if (killsThisLeap == 2) {
        advanceMissions({10, 15, 26});
        if (PoolTextAlert* alerts = PoolTextAlert::getInstance()) alerts->obtain(points, x, y, 1);
    } else if (killsThisLeap == 3) {
        advanceMissions({21, 28});
        if (PoolTextAlert* alerts = PoolTextAlert::getInstance()) alerts->obtain(points, x, y, 2);
    }
}

bool PandaSprite::leftTheGame(const engine::Node* object) {
    // Freeing takes an object off the stage. A credit in this walk may clear every enemy and
    // melon (a best score or a season reached): the walk's copy of the lists still holds them,
    // and they must not be hit, killed or counted a second time.
    return object->getParent() == nullptr;
}

// onGameOver hears 0 now, at the hit, and 1 when the fall animation ends. fall comes first, so the
// state is already a falling one when the listener runs.
void PandaSprite::startFallFromHit(int code) {
    fall(code);
    fellThisStep = true;
    if (onGameOver) onGameOver(0);
}

// Judges one enemy by the state the walk began with: a bonus kills it, climbing costs protection
// or the run, and a leap kills birds and foxes but is hurt by other kinds. Type, score and centre
// are read before any credit, because crediting may take the enemy off the stage; for that reason
// leftTheGame is asked again before getKilled. Returns true when the contact was dealt with.
bool PandaSprite::handleEnemy(EnemySprite* enemy, int walkState, const Rect& box) {
    if (leftTheGame(enemy) || !enemy->checkCollision(box)) return false;
    GameData* data = GameData::getInstance();
    PoolExplosion* bursts = PoolExplosion::getInstance();
    const int kind = enemy->getType();
    const auto* orangutan = dynamic_cast<const OrangutanSprite*>(enemy);
    const bool kong = orangutan && orangutan->getKong();  // read now: a kill may destroy the enemy
    const int points = enemy->getScore();
    const Vec2 centre = centreOf(enemy);
    const bool bonus = walkState == STATE_GHOST || walkState == STATE_SAVAGE || walkState == STATE_STORM;
    if (bonus) {
        if (bursts) bursts->obtainKill(centre.x, centre.y, kind);
        data->increaseScore(static_cast<float>(points));
        countKill(kind, kong);
        if (!leftTheGame(enemy)) enemy->getKilled(true);
    } else if (walkState == STATE_CLIMB) {
        if (!isProtected()) {
            startFallFromHit(onLeftStalk ? STATE_FALL_LEFT : STATE_FALL_RIGHT);
            return true;
        }
        useProtection();
        if (bursts) bursts->obtain(centre.x, centre.y, kind);
        if (onCheckBonus) onCheckBonus(-1);
        setEnableShield(false);
        data->increaseScore(static_cast<float>(points));
        if (!leftTheGame(enemy)) enemy->getKilled(true);
        countKill(kind, kong);
    } else if (walkState == STATE_LEAP_LEFTWARD || walkState == STATE_LEAP_RIGHTWARD) {
        if (kind == EnemySprite::KIND_BIRD || kind == EnemySprite::KIND_FOX) {
            data->increaseScore(static_cast<float>(points));
            const int streak = onCheckBonus ? onCheckBonus(kind) : 0;
            if (bursts) {
                // A streak of three earns the large burst of 40 pieces instead of 15; without a
                // listener the streak counts as 0.
                if (streak == 3) {
                    bursts->obtainKill(centre.x, centre.y, kind);
                } else {
                    bursts->obtain(centre.x, centre.y, kind);
                }
            }
            ++killsThisLeap;
            announceKill(centre.x, centre.y, points);
            if (!leftTheGame(enemy)) enemy->getKilled(true);
            countKill(kind, kong);
        } else {
            // The extra life just used makes the panda untouchable for the rest of the walk.
            if (recovering) return true;
            if (!isProtected()) {
                startFallFromHit(enemy->getSide() == 0 ? STATE_FALL_LEFT : STATE_FALL_RIGHT);
                return true;
            }
            useProtection();
            if (bursts) bursts->obtain(centre.x, centre.y, kind);
            if (onCheckBonus) onCheckBonus(kind);
            setEnableShield(false);
            data->increaseScore(static_cast<float>(points));
            if (!leftTheGame(enemy)) enemy->getKilled(true);
            ++killsThisLeap;
            announceKill(centre.x, centre.y, points);
            countKill(kind, kong);
        }
    } else {
        return false;
    }
    // Falls and contacts ignored in recovery return earlier, so this runs after a credited kill,
    // with the new score.
    data->getMyAchievement()->resetProgress(data->getScore());
    return true;
}

// Follows handleEnemy, with two differences: the plain bounding box decides contact, and a melon
// met in a leap is a kill that needs no protection. Meeting one while climbing still costs
// protection or the run.
bool PandaSprite::handleWatermelon(WatermelonSprite* melon, int walkState, const Rect& box) {
    if (leftTheGame(melon) || !melon->getBoundingBox().intersectsRect(box)) return false;
    GameData* data = GameData::getInstance();
    const int points = melon->getScore();
    const bool bonus = walkState == STATE_GHOST || walkState == STATE_SAVAGE || walkState == STATE_STORM;
    if (bonus) {
        data->increaseScore(static_cast<float>(points));
        countKill(EnemySprite::KIND_WATERMELON, false);
        if (!leftTheGame(melon)) melon->getKilled(1);
    } else if (walkState == STATE_CLIMB) {
        if (!isProtected()) {
            startFallFromHit(onLeftStalk ? STATE_FALL_LEFT : STATE_FALL_RIGHT);
            return true;
        }
        useProtection();
        if (onCheckBonus) onCheckBonus(-1);
        setEnableShield(false);
        data->increaseScore(static_cast<float>(points));
        countKill(EnemySprite::KIND_WATERMELON, false);
        if (!leftTheGame(melon)) melon->getKilled(0);
    } else if (walkState == STATE_LEAP_LEFTWARD || walkState == STATE_LEAP_RIGHTWARD) {
        if (onCheckBonus) onCheckBonus(EnemySprite::KIND_WATERMELON);
        data->increaseScore(static_cast<float>(points));
        ++killsThisLeap;
        announceKill(getPositionX(), getPositionY(), points);
        countKill(EnemySprite::KIND_WATERMELON, false);
        if (!leftTheGame(melon)) melon->getKilled(1);
    } else {
        return false;
    }
    data->getMyAchievement()->resetProgress(data->getScore());
    return true;
}

// Takes no walk state, so an item can be picked up in climb, leap or bonus alike. The score is
// credited here because the points pop-up, unlike the double and triple ones, just shows its
// number.
void PandaSprite::handleItem(ItemSprite* item, const Rect& box) {
    if (leftTheGame(item) || !item->getBoundingBox().intersectsRect(box)) return;
    const int points = item->getScore();
    const Vec2 centre = centreOf(item);
    setEnableShield(true);
    advanceMissions({5, 16, 22});
    if (PoolExplosion* bursts = PoolExplosion::getInstance()) bursts->obtainShield(centre.x, centre.y);
    GameData::getInstance()->increaseScore(static_cast<float>(points));
    if (PoolTextAlert* alerts = PoolTextAlert::getInstance()) alerts->obtain(points, centre.x, centre.y, 0);
    if (onPack) onPack();
    item->getKilled();
}

// Returns null when no body is visible, which getVisibleBodyName reports as "none" once the bodies
// exist.
AnimatedSprite* PandaSprite::getVisibleBody() const {
    for (AnimatedSprite* s : {climbSprite, fallSprite, jumpSprite, ghostSprite, savageSprite, stormSprite}) {
        if (s && s->isVisible()) return s;
    }
    return nullptr;
}

const char* PandaSprite::getVisibleBodyName() const {
    const AnimatedSprite* body = getVisibleBody();
    if (body == climbSprite) return "climb";
    if (body == fallSprite) return "fall";
    if (body == jumpSprite) return "jump";
    if (body == ghostSprite) return "ghost";
    if (body == savageSprite) return "savage";
    if (body == stormSprite) return "storm";
    return "none";
}
