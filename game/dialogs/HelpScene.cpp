/*
 * Builds the help page and closes it at the first touch. init lays out a heading and four rows of
 * picture and caption, measured from the top left corner of the board, and leaves the still
 * picture to be made later by the base class. onEnter registers the touch listener and onExit
 * removes it, so the page listens only while it is on the stage.
 */
#include "game/dialogs/HelpScene.h"

#include <cstdio>

#include "engine/core/Stage.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Sprite.h"
#include "game/app/Language.h"

using namespace engine;

namespace {

constexpr int kRows = 4;
constexpr float kFirstRowTop = 165;
constexpr float kRowPitch = 100;
constexpr float kIllustrationX = 95;
constexpr float kCaptionX = 225;
constexpr float kCaptionDrop = 5;

}  // namespace

Scene* HelpScene::createScene(Node* parent) { return wrapInScene(new HelpScene(), parent); }

bool HelpScene::init(Node* parent) {
    const Size visible = Stage::getInstance()->getVisibleSize();
    if (!initDialog(DIM_OTHER)) return false;
    setName("HelpScene");
    const float W = visible.width, H = visible.height;

    // Made as the first run enters, in a frame that draws the run already: the picture of the
    // page is made over the next frames, while the screen keeps showing the run.
    captureTexture = DialogLayer::createCapture(this, nullptr);
    // The texture was created with no parent so that it is still blank here; the scene below is
    // drawn into it as the first of the later passes.
    makePictureOverFrames(parent);

    Sprite* board = Sprite::createWithSpriteFrameName("dialog_big.png");
    board->setPosition(W / 2, H / 2);
    addChild(board);
    const Rect box = board->getBoundingBox();
    const float L = box.getMinX(), T = box.getMaxY();

    Sprite* heading = Language::sprite("h_help.png");
    heading->setAnchorPoint(Vec2(0.5f, 1));
    heading->setPosition(W / 2, T - 85);
    addChild(heading);

    for (int k = 1; k <= kRows; ++k) {
        // Rows go down from the board's top edge T: row 1 starts at T - 165 and row 4 at T - 165 -
        // 300 = T - 465.
        const float top = T - kFirstRowTop - kRowPitch * (k - 1);
        char name[32];
        std::snprintf(name, sizeof name, "help%d.png", k);
        // A row whose illustration cannot be loaded keeps its caption.
        if (Sprite* illustration = Sprite::create(name)) {
            illustration->setAnchorPoint(Vec2::ANCHOR_TOP_LEFT);
            illustration->setPosition(L + kIllustrationX, top);
            addChild(illustration);
        }
        std::snprintf(name, sizeof name, "t_help%d.png", k);
        Sprite* caption = Language::sprite(name);
        caption->setAnchorPoint(Vec2::ANCHOR_TOP_LEFT);
        caption->setPosition(L + kCaptionX, top - kCaptionDrop);
        addChild(caption);
    }
    return true;
}

void HelpScene::onEnter() {
    DialogLayer::onEnter();
    touchListener = TouchListener::create();
    touchListener->onTouchBegan = [this](Touch* touch) { return onTouchBegan(touch); };
    TouchDispatcher::getInstance()->addListenerWithSceneGraphPriority(touchListener, this);
}

void HelpScene::onExit() {
    DialogLayer::onExit();
    TouchDispatcher::getInstance()->removeListenersForNode(this);
    touchListener = nullptr;
}

bool HelpScene::onTouchBegan(Touch*) {
    Stage::getInstance()->popScene();
    return true;
}
