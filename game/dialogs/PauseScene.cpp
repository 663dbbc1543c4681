/*
 * Builds the pause dialog over the captured run and shows how far the current mission has come.
 * init makes the board and the buttons, then addMission reads GameData once, so the numbers are
 * those at the time of the call and do not follow later changes. Resume pops this scene to return
 * to the run below, while home and retry hand over to the base class, which leaves the run.
 */
#include "game/dialogs/PauseScene.h"

#include <cstdio>

#include "engine/scene/MenuItemSprite.h"
#include "engine/core/Stage.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "game/app/Language.h"
#include "game/app/HomeScene.h"
#include "game/app/UI.h"
#include "game/missions/Achievement.h"
#include "game/missions/MyAchievement.h"
#include "game/play/GameData.h"
#include "game/play/GameScene.h"

using namespace engine;

namespace {

constexpr float kNumberScale = 0.55f;
// From the caption's middle to where the number stands on the caption's baseline.
constexpr float kNumberOnBaseline = -2;
constexpr float kProgressScale = 0.45f;
constexpr float kPictureWidth = 300;

}  // namespace

bool PauseScene::showsScore(int missionId) {
    return MyAchievement::isPointsMission(missionId) || missionId == MyAchievement::NO_KILL_MISSION;
}

Scene* PauseScene::createScene(Node* parent) { return wrapInScene(new PauseScene(), parent); }

bool PauseScene::init(Node* parent) {
    Stage* stage = Stage::getInstance();
    const Size visible = stage->getVisibleSize();
    if (!initDialog(DIM_RUN)) return false;
    setName("PauseScene");
    const Vec2 M(visible.width / 2, visible.height / 2);

    captureTexture = DialogLayer::createCapture(this, nullptr);
    // Nothing is baked yet at this point, so this draws only the run; wrapInScene bakes the rest
    // once init has succeeded.
    capture(parent);

    Sprite* board = Sprite::createWithSpriteFrameName("dialog.png");
    board->setPosition(M);
    addChild(board);

    if (Sprite* decoration = Sprite::create("l_pause.png")) {
        decoration->setPosition(M + Vec2(0, 110));
        addChild(decoration);
    }

    MenuItemSprite* resume = UI::CreateButtonScaleState("b_resume.png", [this](Node*) { onResume(); });
    resume->setName("resume");
    resume->setPosition(M - Vec2(0, 85));
    MenuItemSprite* home = UI::CreateButtonScaleState("b_home.png", [this](Node*) { onHome(); });
    home->setName("home");
    home->setPosition(M + Vec2(-70, -135));
    MenuItemSprite* retry = UI::CreateButtonScaleState("b_retry.png", [this](Node*) { onRetry(); });
    retry->setName("retry");
    retry->setPosition(M + Vec2(70, -135));
    Menu* menu = Menu::create({resume, home, retry});
    menu->setPosition(0, 0);
    addChild(menu);

    // The mission block comes after the menu, so it is not among the still parts and is drawn live
    // each frame.
    addMission();
    return true;
}

// Called after baking, this draws the fill and the still parts again too, since the new capture
// has covered them.
void PauseScene::capture(Node* node) { captureAgain(node); }

void PauseScene::addMission() {
    GameData* data = GameData::getInstance();
    Achievement* mission = data->getMyAchievement()->getAchievementCurrent();
    if (!mission) return;
    const Size visible = Stage::getInstance()->getVisibleSize();
    const Vec2 M(visible.width / 2, visible.height / 2);
    missionId = mission->getId();

    missionCaption = DialogLayer::createCaption("t_mission.png");
    missionCaption->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    addChild(missionCaption);
    // The number shown is one above the id, so id 0 reads as mission 1.
    missionNumber = DialogLayer::createNumber(missionId + 1, kNumberScale);
    if (missionNumber) {
        const Size caption = missionCaption->getContentSize();
        const float halfWidth = missionNumber->getContentSize().width * kNumberScale / 2;
        // A caption 100 wide and a number 40 wide before scaling give halfWidth 40 * 0.55 / 2 = 11
        // and a centre at 100 + 11 + 10 = 121, which leaves a gap of 10.
        DialogLayer::attachNumber(missionCaption, missionNumber,
                                    Vec2(caption.width + halfWidth + 10, caption.height / 2 + kNumberOnBaseline));
    }
    missionCaption->setPosition(M + Vec2(0, 30));

    const int target = mission->getTarget();
    int shown = mission->getCurrent();
    // For a target of 500 and a score of 320, a locked points mission shows 320/500 and an
    // unlocked one 500/500; a locked no-kill mission whose mark is 180 shows 180/500. Other
    // missions keep their own count.
    if (showsScore(missionId)) {
        if (mission->isUnlocked()) {
            shown = target;
        } else {
            shown = data->getScore();
            // The no-kill mission keeps the score of the run's first kill as its mark.
            if (missionId == MyAchievement::NO_KILL_MISSION && mission->getCurrent() > 0) {
                shown = mission->getCurrent();
            }
        }
    }

    char pictureName[32];
    std::snprintf(pictureName, sizeof pictureName, "t_m%d.png", missionId);
    Sprite* picture = Language::sprite(pictureName);
    picture->setPosition(M + Vec2(0, -5));
    const float width = picture->getContentSize().width;
    // Wide pictures shrink to fit and narrow ones are left alone: 400 wide gives a scale of 0.75.
    if (width > kPictureWidth) picture->setScale(kPictureWidth / width);
    addChild(picture);

    char progress[32];
    std::snprintf(progress, sizeof progress, "%d/%d", shown, target);
    progressLabel = Label::createWithBMFont(DialogLayer::FONT, progress);
    if (progressLabel) {
        progressLabel->setColor(Color3B::BLACK);
        progressLabel->setScale(kProgressScale);
        progressLabel->setPosition(M + Vec2(0, -40));
        addChild(progressLabel);
    }
}

void PauseScene::onResume() {
    DialogLayer::click();
    Stage::getInstance()->popScene();
}

void PauseScene::onHome() { leaveRunForHome(); }

void PauseScene::onRetry() { leaveRunForRetry(); }
