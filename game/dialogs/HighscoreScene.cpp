/*
 * Builds the records dialog from GameData and links it to the host's lists and to the statistics.
 * Two blocks, multiplier and mission, come from captionWithNumber and are centred by their joint
 * width. Whether there is a current mission decides the vertical layout, so the positions of the
 * best score and the multiplier are set only after it has been looked up. The values are read once
 * in init, and the labels do not follow later changes. Its buttons either pop this scene, call the
 * host through JNIConnector, or push another scene on top.
 */
#include "game/dialogs/HighscoreScene.h"

#include <cstdio>

#include "engine/scene/MenuItemSprite.h"
#include "engine/core/Stage.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "game/app/Language.h"
#include "game/app/JNIConnector.h"
#include "game/app/UI.h"
#include "game/dialogs/StatsScene.h"
#include "game/missions/Achievement.h"
#include "game/missions/MyAchievement.h"
#include "game/play/GameData.h"

using namespace engine;

namespace {

constexpr float kNumberScale = 0.5f;
constexpr float kPictureWidth = 260;
const Vec2 kAnchorMiddleTop{0.5f, 1};
const Vec2 kAnchorMiddleLeft{0, 0.5f};

// A caption picture with a black number just right of it, as one block.
Node* captionWithNumber(const char* frame, int value, Label** number) {
    Node* caption = DialogLayer::createCaption(frame);
    caption->setAnchorPoint(Vec2::ANCHOR_TOP_LEFT);
    *number = DialogLayer::createNumber(value, kNumberScale);
    // Without a label the caption keeps the picture's own width, and the caller's pointer is null.
    if (*number) {
        // Read before attachNumber changes it, since the number is placed from the picture's
        // width.
        const Size size = caption->getContentSize();
        (*number)->setAnchorPoint(kAnchorMiddleLeft);
        // The number starts 10 right of the picture and 5 below its middle. A picture 120 wide
        // with a number 30 wide gives a block of 160.
        DialogLayer::attachNumber(caption, *number, Vec2(size.width + 10, size.height / 2 - 5));
    }
    return caption;
}

}  // namespace

Scene* HighscoreScene::createScene(Node* parent) { return wrapInScene(new HighscoreScene(), parent); }

bool HighscoreScene::init(Node* parent) {
    const Size visible = Stage::getInstance()->getVisibleSize();
    if (!initDialog(DIM_OTHER)) return false;
    setName("HighscoreScene");
    const float W = visible.width, H = visible.height;

    captureTexture = DialogLayer::createCapture(this, parent);

    Sprite* board = Sprite::createWithSpriteFrameName("dialog_big.png");
    board->setPosition(W / 2, H / 2);
    addChild(board);
    const Rect box = board->getBoundingBox();
    const float L = box.getMinX(), T = box.getMaxY();

    Sprite* heading = Language::sprite("h_record.png");
    heading->setAnchorPoint(kAnchorMiddleTop);
    heading->setPosition(W / 2, T - 85);
    addChild(heading);

    GameData* data = GameData::getInstance();
    bestLabel = Label::createWithBMFont(DialogLayer::FONT, std::to_string(data->getHighScore()));
    // A missing font costs only the number; each later use of the label is guarded in the same
    // way.
    if (bestLabel) {
        bestLabel->setColor(Color3B::BLACK);
        bestLabel->setAnchorPoint(kAnchorMiddleTop);
        addChild(bestLabel);
    }

    multiplierBlock = captionWithNumber("t_multiplier.png", data->getBonusHs(), &multiplierLabel);
    addChild(multiplierBlock);

    Achievement* mission = data->getMyAchievement()->getAchievementCurrent();
    // The block is anchored at its left edge, so centring means going back half its width: 160
    // wide starts at W / 2 - 80. This needs the width with the number already attached.
    const float blockX = W / 2 - multiplierBlock->getContentSize().width / 2;
    // With no mission left the two remaining items are spread over the board's height; otherwise
    // they move up to make room for the mission block.
    if (!mission) {
        if (bestLabel) bestLabel->setPosition(W / 2, T - 220);
        multiplierBlock->setPosition(blockX, T - 370);
    } else {
        missionId = mission->getId();
        if (bestLabel) bestLabel->setPosition(W / 2, T - 160);
        multiplierBlock->setPosition(blockX, T - 255);

        // Ids count from zero but are shown from one: id 0 reads as 1, while its picture is still
        // t_m0.png.
        missionCaption = captionWithNumber("t_mission.png", missionId + 1, &missionNumber);
        missionCaption->setPosition(W / 2 - missionCaption->getContentSize().width / 2 + 10, T - 330);
        addChild(missionCaption);

        char name[32];
        std::snprintf(name, sizeof name, "t_m%d.png", missionId);
        Sprite* picture = Language::sprite(name);
        picture->setAnchorPoint(kAnchorMiddleTop);
        const float width = picture->getContentSize().width;
        // Shrinks wide pictures only, keeping their proportions: 520 becomes 260 at scale 0.5, and
        // 200 stays as it is.
        if (width > kPictureWidth) picture->setScale(kPictureWidth / width);
        // Hangs from the caption's lower edge, so the caption must have its position first.
        picture->setPosition(W / 2, missionCaption->getBoundingBox().getMinY() - 15);
        addChild(picture);
        missionPicture = picture;
    }

    MenuItemSprite* close = UI::CreateButtonScaleState("b_close.png", [](Node*) {
        DialogLayer::click();
        Stage::getInstance()->popScene();
    });
    // The name lets DialogLayer::capture leave this button out of a picture taken of this dialog.
    close->setName("close");
    close->setAnchorPoint(Vec2::ANCHOR_TOP_LEFT);
    close->setPosition(L + 340, T - 5);
    MenuItemSprite* achievement = UI::CreateButtonScaleState("b_achievement.png", [](Node*) {
        DialogLayer::click();
        JNIConnector::getInstance()->showAchievement();
    });
    achievement->setName("achievement");
    achievement->setAnchorPoint(kAnchorMiddleTop);
    achievement->setPosition(W / 2, T - 450);
    MenuItemSprite* leaderboard = UI::CreateButtonScaleState("b_leaderboard.png", [](Node*) {
        DialogLayer::click();
        JNIConnector::getInstance()->showLeaderboard();
    });
    leaderboard->setName("leaderboard");
    leaderboard->setAnchorPoint(kAnchorMiddleTop);
    leaderboard->setPosition(W / 2, T - 510);
    // The statistics sit on the corner facing the close button, and close back to here.
    MenuItemSprite* stats = UI::CreateButtonScaleState("b_stats.png", [parent](Node*) {
        DialogLayer::click();
        // Pushed without a pop, so this dialog waits underneath. The statistics get the same
        // parent as this dialog, not the dialog itself.
        Stage::getInstance()->pushScene(StatsScene::createScene(parent));
    });
    stats->setName("stats");
    stats->setAnchorPoint(Vec2::ANCHOR_TOP_LEFT);
    stats->setPosition(L + 26, T - 5);
    Menu* menu = Menu::create({close, stats, achievement, leaderboard});
    menu->setPosition(0, 0);
    addChild(menu);
    return true;
}
