/*
 * Spawns short-lived fragment sprites on one parent node and lets their own actions carry them
 * off. The entry points that take a kind choose picture and speed from the tables, createExplosion
 * and createExplosionShield then loop over ringFragment, and createTrail adds a single piece with
 * ranges of its own. Each piece gets a velocity plus parallel scale, fade and spin actions that
 * share one random life, and the fade sequence ends by removing it. The parent's child list is
 * thus the sole record of what is flying, and with a null parent nothing is spawned.
 */
#include "game/overlay/PoolExplosion.h"

#include <cmath>
#include <iterator>

#include "engine/actions/Actions.h"
#include "engine/core/Random.h"
#include "game/spawn/EnemySprite.h"
#include "game/sprites/RSprite.h"

using namespace engine;

namespace {

PoolExplosion* gInstance = nullptr;

constexpr double kDegreesToRadians = 0.017453292;

struct FragmentKind {
    const char* first;
    const char* second;
    float speed;
};
constexpr FragmentKind kFragments[] = {
    {"pts_bird3.png", "pts_bird4.png", 200},         // 0 bird
    {"pts_fox1.png", "pts_fox2.png", 180},           // 1 fox
    {"pts_monkey1.png", "pts_monkey2.png", 250},     // 2 monkey
    {"pts_tortoise1.png", "pts_tortoise2.png", 250}, // 3 orangutan
    {"pts_egg1.png", "pts_egg2.png", 250},           // 4 egg
};
constexpr FragmentKind kWatermelonFragments{"pts_bullet1.png", "pts_bullet2.png", 250};
// Snakes and anything unknown.
constexpr FragmentKind kWallFragments{"pts_wall1.png", "pts_wall2.png", 250};
constexpr int kHighScoreKinds = 5;

// Kinds 0 to 4 index the table directly; the range test keeps a negative or larger kind from
// reading outside it. Kind 5 and unknown kinds end up with the wall pieces.
const FragmentKind& fragmentsOf(int kind) {
    if (kind >= 0 && kind < static_cast<int>(std::size(kFragments))) return kFragments[kind];
    return kind == EnemySprite::KIND_WATERMELON ? kWatermelonFragments : kWallFragments;
}

constexpr const char* kShieldFrame = "pts_shield.png";
constexpr float kShieldSpeed = 250;

// The ring bursts: angle = step·i + step/2 + step/2·r.
constexpr double kRingStep = 24;
constexpr double kShieldStep = 36;
constexpr double kRingDistance = 5, kRingDistanceSpread = 40;
constexpr double kLifeMin = 0.4, kLifeSpread = 0.3;
constexpr float kRingEndScale = 0.3f;
constexpr float kFadeStart = 0.6f;  // of the life
constexpr float kSpinDuringLife = 40;

struct TrailProfile {
    double lifeMin, lifeMax;
    double speed;
    double angleMin, angleMax;
};
constexpr TrailProfile kSlowTrail{0.3, 0.6, 200, -15, 15};
constexpr TrailProfile kFastTrail{0.4, 0.7, 250, -20, 20};
constexpr int kTrailSkipBelow = 30;  // of a roll 0..98, at level 1
constexpr double kTrailDistance = 5, kTrailDistanceSpread = 5;
constexpr float kTrailStartScale = 0.3f, kTrailPeakScale = 1.5f;

// The fade and removal every fragment ends with.
FiniteTimeAction* fadeAway(float life) {
    // The two parts add up to the full life: a life of 0.5 waits 0.3 seconds and fades for 0.2.
    // Scale and spin run for the same life, so the removal cuts neither short.
    return Sequence::create({DelayTime::create(kFadeStart * life), FadeOut::create((1 - kFadeStart) * life),
                             RemoveSelf::create()});
}

}  // namespace

PoolExplosion* PoolExplosion::newInstance(Node* parent) {
    gInstance = new PoolExplosion(parent);
    return gInstance;
}

PoolExplosion* PoolExplosion::getInstance() { return gInstance; }

// The null reset lets getInstance callers see that the pool is gone, and a second call deletes
// null, which does nothing. Fragments already on the parent stay there.
void PoolExplosion::deleteInstance() {
    delete gInstance;
    gInstance = nullptr;
}

const char* PoolExplosion::getFragmentFrame(int kind, bool first) {
    const FragmentKind& k = fragmentsOf(kind);
    return first ? k.first : k.second;
}

float PoolExplosion::getFragmentSpeed(int kind) { return fragmentsOf(kind).speed; }

const char* PoolExplosion::getTrailFrame(int kind) {
    switch (kind) {
        case EnemySprite::KIND_BIRD: return "pts_bird1.png";
        case EnemySprite::KIND_FOX: return "pts_fox2.png";
        case EnemySprite::KIND_WATERMELON: return "pts_bullet2.png";
        default: return nullptr;
    }
}

// One roll picks the picture for the whole burst, so its pieces all match.
void PoolExplosion::burst(float x, float y, bool large, int kind) {
    const bool first = Random::next() < 0.5;
    createExplosion(x, y, large, getFragmentFrame(kind, first), getFragmentSpeed(kind));
}

void PoolExplosion::obtain(float x, float y, int kind) { burst(x, y, false, kind); }

void PoolExplosion::obtainKill(float x, float y, int kind) { burst(x, y, true, kind); }

void PoolExplosion::obtainShield(float x, float y) { createExplosionShield(x, y); }

void PoolExplosion::createExplosionHighScore(float x, float y) {
    // The cast truncates: a roll of 0.5 gives 2.5 and so kind 2, and a roll below 1 cannot reach
    // 5.
    const int kind = static_cast<int>(kHighScoreKinds * Random::next());
    obtainKill(x, y, kind);
}

namespace {

// One fragment of a ring burst; draws angle, distance, spin and life in that order.
void ringFragment(Node* parent, PoolExplosion::Effect effect, const std::string& frame, double x, double y,
                  int i, double step, double speed) {
    RSprite* piece = RSprite::createWithSpriteFrameName(frame);
    parent->addChild(piece, 0, static_cast<int>(effect));
    // Sine feeds x and cosine feeds y, so angles run clockwise from straight up. With a step of
    // 24, piece 0 gets 12 to 24 degrees and piece 1 gets 36 to 48, which leaves gaps between the
    // spokes.
    const double a = (step * i + step / 2 + step / 2 * Random::next()) * kDegreesToRadians;
    const double d = kRingDistance + kRingDistanceSpread * Random::next();
    const double spin = 360 * Random::next();
    piece->setPosition(static_cast<float>(x + d * std::sin(a)), static_cast<float>(y + d * std::cos(a)));
    piece->setRotation(static_cast<float>(spin));
    // Uses the same angle as the position offset, so the piece flies straight away from the
    // centre.
    piece->setVelocity(static_cast<float>(speed * std::sin(a)), static_cast<float>(speed * std::cos(a)));
    const float life = static_cast<float>(kLifeMin + kLifeSpread * Random::next());
    piece->runAction(ScaleTo::create(life, kRingEndScale));
    piece->runAction(fadeAway(life));
    piece->runAction(RotateBy::create(life, kSpinDuringLife));
}

}  // namespace

void PoolExplosion::createExplosion(float x, float y, bool large, const std::string& frame, float speed) {
    if (!parent) return;
    // 15 pieces at 24 degrees make one full turn; 40 pieces cover 960 degrees, so the large burst
    // goes round more than twice and fills the ring more densely.
    const int n = large ? LARGE_BURST : SMALL_BURST;
    for (int i = 0; i < n; ++i) ringFragment(parent, Effect::Burst, frame, x, y, i, kRingStep, speed);
}

void PoolExplosion::createExplosionShield(float x, float y) {
    if (!parent) return;
    // 20 pieces at 36 degrees make two full turns.
    for (int i = 0; i < SHIELD_BURST; ++i) ringFragment(parent, Effect::ShieldBurst, kShieldFrame, x, y, i, kShieldStep, kShieldSpeed);
}

void PoolExplosion::createTrail(int kind, int level, float x, float y) {
    const TrailProfile* profile = &kFastTrail;
    if (level < 2) {
        // A roll of 0.2 gives 19.8 and sheds nothing; 0.5 gives 49.5 and sheds a piece. From level
        // 2 on, no roll is spent here.
        if (99 * Random::next() < kTrailSkipBelow) return;
        profile = &kSlowTrail;
    }
    const char* frame = getTrailFrame(kind);
    if (!frame || !parent) return;
    RSprite* piece = RSprite::createWithSpriteFrameName(frame);
    parent->addChild(piece, 0, static_cast<int>(Effect::Trail));
    const TrailProfile& p = *profile;
    const double a = (p.angleMin + (p.angleMax - p.angleMin) * Random::next()) * kDegreesToRadians;
    const double d = kTrailDistance + kTrailDistanceSpread * Random::next();
    const double spin = 360 * Random::next();
    // Measured from straight down: the fragment drops behind the panda, fanned out a little.
    piece->setPosition(static_cast<float>(x + d * std::sin(a)), static_cast<float>(y - d * std::cos(a)));
    piece->setRotation(static_cast<float>(spin));
    piece->setVelocity(static_cast<float>(p.speed * std::sin(a)), static_cast<float>(-p.speed * std::cos(a)));
    const float life = static_cast<float>(p.lifeMin + (p.lifeMax - p.lifeMin) * Random::next());
    piece->setScale(kTrailStartScale);
    // The piece swells to 1.5 by half its life and shrinks to nothing at the end; fading starts at
    // 60 percent, just after the peak.
    piece->runAction(Sequence::create({ScaleTo::create(life / 2, kTrailPeakScale), ScaleTo::create(life / 2, 0)}));
    piece->runAction(fadeAway(life));
    piece->runAction(RotateBy::create(life, kSpinDuringLife));
}

void PoolExplosion::free(Sprite* sprite) {
    if (sprite) sprite->removeFromParent();
}

size_t PoolExplosion::getLiveCount() const { return parent ? parent->getChildrenCount() : 0; }

size_t PoolExplosion::getLiveCount(Effect effect) const {
    if (!parent) return 0;
    size_t n = 0;
    for (const auto& child : parent->getChildren()) n += child->getTag() == static_cast<int>(effect) ? 1 : 0;
    return n;
}
