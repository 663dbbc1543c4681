/*
 * Lays out the result of a finished run and carries out the two ways to leave it. init stacks the
 * parts downwards, each placed from the measured box of an earlier one: decoration, heading, then
 * three rows in the space above the buttons. The values are read from GameData once, so the labels
 * keep what they held when the dialog opened. Both buttons end in the shared leaveRun methods of
 * DialogLayer, which need this dialog to be the top scene with the run beneath.
 */
#include "game/dialogs/GameOverScene.h"

#include "engine/scene/MenuItemSprite.h"
#include "engine/core/Stage.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "game/app/Language.h"
#include "game/app/HomeScene.h"
#include "game/app/UI.h"
#include "game/dialogs/SaveFailedNotice.h"
#include "game/play/GameData.h"
#include "game/play/GameScene.h"

using namespace engine;

namespace {

constexpr float kValueScale = 0.45f;
// Distance between neighbouring rows; the score row is the middle one and the others lie one gap
// above and below.
constexpr float kRowGap = 40;
constexpr float kRowInset = 10;

}  // namespace

Scene* GameOverScene::createScene(Node* parent) { return wrapInScene(new GameOverScene(), parent); }

bool GameOverScene::init(Node* parent) {
    const Size visible = Stage::getInstance()->getVisibleSize();
    if (!initDialog(DIM_RUN)) return false;
    setName("GameOverScene");
    const float W = visible.width, H = visible.height;

    captureTexture = DialogLayer::createCapture(this, parent);

    Sprite* board = Sprite::createWithSpriteFrameName("dialog.png");
    board->setPosition(W / 2, H / 2);
    addChild(board);

    // Stands in for the decoration's lower edge when its picture cannot be loaded, so the heading
    // still has a place.
    float decorationBottom = H / 2 + 130;
    if (Sprite* decoration = Sprite::create("l_pause.png")) {
        addChild(decoration);
        decoration->setPosition(W / 2, H / 2 + 130);
        decorationBottom = decoration->getBoundingBox().getMinY();
    }

    Sprite* heading = Language::sprite("h_gameover.png");
    addChild(heading);
    // Half the heading's height below that edge, so that its top touches the decoration.
    heading->setPosition(W / 2, decorationBottom - heading->getContentSize().height / 2);

    MenuItemSprite* home = UI::CreateButtonScaleState("b_home.png", [this](Node*) { onHome(); });
    home->setName("home");
    home->setPosition(W / 2 - 70, H / 2 - 135);
    MenuItemSprite* retry = UI::CreateButtonScaleState("b_retry.png", [this](Node*) { onRetry(); });
    retry->setName("retry");
    retry->setPosition(W / 2 + 70, H / 2 - 135);
    Menu* menu = Menu::create({home, retry});
    menu->setPosition(0, 0);
    addChild(menu);

    const Rect homeBox = home->getBoundingBox();
    // The rows span the button pair: captions start 10 inside the home button's left edge and
    // values end 10 inside the retry button's right edge.
    const float captionX = homeBox.getMinX() + kRowInset;
    const float valueX = retry->getBoundingBox().getMaxX() - kRowInset;
    // Midway between heading and buttons. With the heading's bottom at 500 and the button's top at
    // 300 the score is at 400, kills at 440 and best at 360.
    const float yScore = (heading->getBoundingBox().getMinY() + homeBox.getMaxY()) / 2;

    GameData* data = GameData::getInstance();
    scoreLabel = addRow("t_score.png", yScore, data->getScore(), captionX, valueX);
    bestLabel = addRow("t_best.png", yScore - kRowGap, data->getHighScore(), captionX, valueX);
    killLabel = addRow("t_kill.png", yScore + kRowGap, data->getTotalEnemyKill(), captionX, valueX);
    SaveFailedNotice::addIfNeeded(this, W / 2, homeBox.getMinY() - 10);
    return true;
}

Label* GameOverScene::addRow(const char* caption, float y, int value, float captionX, float valueX) {
    Sprite* picture = Language::sprite(caption);
    picture->setAnchorPoint(Vec2(0, 0.5f));
    picture->setPosition(captionX, y);
    addChild(picture);

    Label* label = DialogLayer::createNumber(value, kValueScale);
    // The caption is already on the board by now, so a failed label leaves a row without a value
    // and a null getter.
    if (!label) return nullptr;
    // Anchored at the right edge, so longer numbers grow to the left and the digits of all rows
    // end at the same x.
    label->setAnchorPoint(Vec2(1, 0.5f));
    // Centred on the row like its caption, the number sits on the caption's baseline.
    label->setPosition(valueX, y);
    addChild(label);
    return label;
}

void GameOverScene::onHome() { leaveRunForHome(); }

void GameOverScene::onRetry() { leaveRunForRetry(); }
