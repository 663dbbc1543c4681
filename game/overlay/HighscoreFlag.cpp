/*
 * Places a banner just above the screen and schedules six randomly timed bursts to go with it.
 * init loads the picture and clears the flag that show later sets, so the order of calls is init,
 * show, then fadeToHide, which ends in hide. The node's own actions carry the delays, and each
 * firework looks up PoolExplosion and the sound manager at the moment it goes off.
 */
#include "game/overlay/HighscoreFlag.h"

#include "engine/actions/Actions.h"
#include "engine/core/Create.h"
#include "engine/core/Random.h"
#include "engine/core/Stage.h"
#include "game/app/Language.h"
#include "game/app/SoundManager.h"
#include "game/overlay/PoolExplosion.h"

using namespace engine;

namespace {

constexpr const char* kFirstFrame = "new_high_score0.png";
// Firework i goes off somewhere in the window [0.2·i, 0.2·(i + 1)) seconds.
constexpr float kFireworkWindow = 0.2f;
constexpr float kFireworkMargin = 60;
constexpr float kFireworkHeight = 300;

}  // namespace

HighscoreFlag* HighscoreFlag::create() {
    return engine::created(new HighscoreFlag());
}

bool HighscoreFlag::init() {
    // Not through initWithSpriteFrameName: that calls init() again.
    if (!RSprite::init()) return false;
    setSpriteFrame(Language::getInstance()->frame(kFirstFrame));
    setAnchorPoint(Vec2::ANCHOR_TOP_LEFT);
    shown = false;
    return true;
}

bool HighscoreFlag::show() {
    if (shown) return false;
    setVisible(true);
    stopAllActions();
    setOpacity(255);
    shown = true;
    const float H = Stage::getInstance()->getVisibleSize().height;
    // With the top-left anchor, y = height + H puts the sign's bottom edge exactly on the screen's
    // top edge, so nothing shows until it moves.
    setPositionY(getContentSize().height + H);
    for (int i = 0; i < FIREWORKS; ++i) {
        // Firework 3 with a roll of 0.5 waits 0.6 + 0.1 = 0.7 seconds.
        const float delay = kFireworkWindow * i + kFireworkWindow * static_cast<float>(Random::next());
        runAction(Sequence::create({DelayTime::create(delay), CallFunc::create([this, i] { firework(i); })}));
    }
    return true;
}

void HighscoreFlag::firework(int i) {
    const float W = Stage::getInstance()->getVisibleSize().width;
    const float x = kFireworkMargin + (W - 2 * kFireworkMargin) * static_cast<float>(Random::next());
    const float y = kFireworkMargin + kFireworkHeight * static_cast<float>(Random::next());
    if (PoolExplosion* bursts = PoolExplosion::getInstance()) bursts->createExplosionHighScore(x, y);
    // Even numbers alone play the sound, so six fireworks give three bangs.
    if (i % 2 == 0) SoundManager::sharedSoundManager()->playSound("highscore.mp3");
}

// Leaves shown set, so a later show still refuses.
void HighscoreFlag::hide() {
    setVisible(false);
    setVelocity(0, 0);
}

void HighscoreFlag::fadeToHide() {
    setOpacity(255);
    runAction(Sequence::create({FadeOut::create(FADE), CallFunc::create([this] { hide(); })}));
}
