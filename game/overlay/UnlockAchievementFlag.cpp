/*
 * Runs a reusable card through a cycle of dropping in, holding and flying out. init builds the
 * plate and its two child pictures once; show swaps their frames for the given record, places the
 * card above the screen and starts a sequence whose last step calls fadeToHide, which in turn ends
 * in hide. The shown flag guards the cycle: show sets it, hide clears it, and a second show in
 * between is refused.
 */
#include "game/overlay/UnlockAchievementFlag.h"

#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/core/Create.h"
#include "engine/core/Stage.h"
#include "game/app/Language.h"
#include "game/app/SoundManager.h"
#include "game/missions/Achievement.h"

using namespace engine;

namespace {

constexpr const char* kPlateFrame = "bg_mission.png";
constexpr const char* kHeadingFrame = "h_complete.png";
constexpr const char* kFirstMissionFrame = "t_m0.png";
constexpr float kHeadingAboveCentre = 20;
constexpr float kPictureBelowCentre = 18;
constexpr float kLeft = 5;
constexpr float kRestBelowTop = 70;

}  // namespace

UnlockAchievementFlag* UnlockAchievementFlag::create() {
    return engine::created(new UnlockAchievementFlag());
}

bool UnlockAchievementFlag::init() {
    // Not through initWithSpriteFrameName: that calls init() again.
    if (!Sprite::init()) return false;
    setSpriteFrame(kPlateFrame);
    setAnchorPoint(Vec2::ANCHOR_TOP_LEFT);
    shown = false;
    const Vec2 centre(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
    headingPicture = Language::sprite(kHeadingFrame);
    headingPicture->setPosition(centre + Vec2(0, kHeadingAboveCentre));
    addChild(headingPicture);
    missionPicture = Language::sprite(kFirstMissionFrame);
    missionPicture->setPosition(centre - Vec2(0, kPictureBelowCentre));
    addChild(missionPicture);
    return true;
}

bool UnlockAchievementFlag::show(Achievement* record) {
    if (shown || !record) return false;
    setOpacity(255);
    headingPicture->setSpriteFrame(Language::getInstance()->frame(kHeadingFrame));
    char frame[32];
    std::snprintf(frame, sizeof frame, "t_m%d.png", record->getId());
    missionPicture->setSpriteFrame(Language::getInstance()->frame(frame));
    const float width = missionPicture->getContentSize().width;
    // Wide pictures shrink to fit: a width of 400 gives 0.75, and 200 stays at 1. The explicit 1
    // also undoes the scale left by an earlier, wider picture.
    missionPicture->setScale(width > MAX_PICTURE_WIDTH ? MAX_PICTURE_WIDTH / width : 1.0f);
    SoundManager::sharedSoundManager()->playSound("mission_complete.mp3");

    const float H = Stage::getInstance()->getVisibleSize().height;
    const float h = getContentSize().height;
    // The top-left anchor puts the card's bottom edge on the screen's top edge.
    setPosition(kLeft, H + h);
    setVisible(true);
    stopAllActions();
    shown = true;
    // With H = 800 and h = 100 the card's top edge comes to rest at 800 - 70 - 50 = 680.
    runAction(Sequence::create({
        EaseBackOut::create(MoveTo::create(DROP_IN, Vec2(getPositionX(), H - kRestBelowTop - h / 2))),
        DelayTime::create(HOLD),
        CallFunc::create([this] { fadeToHide(); }),
    }));
    return true;
}

void UnlockAchievementFlag::fadeToHide() {
    if (!shown) return;
    setOpacity(255);
    const float H = Stage::getInstance()->getVisibleSize().height;
    const float h = getContentSize().height;
    // Fade and flight take the same time, so hide runs as the card leaves. Without that call shown
    // would stay set and show would refuse further cards.
    runAction(Spawn::create({
        Sequence::create({FadeOut::create(FLY_OUT), CallFunc::create([this] { hide(); })}),
        EaseBackIn::create(MoveTo::create(FLY_OUT, Vec2(getPositionX(), H + h))),
    }));
}

void UnlockAchievementFlag::hide() {
    setVisible(false);
    shown = false;
}

void UnlockAchievementFlag::resetSelf() {
    setOpacity(255);
    hide();
}
