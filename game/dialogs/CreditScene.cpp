/*
 * Builds the credits dialog from back to front: a picture of the scene it opens over, the dim
 * fill, the board, then the close button, credit pictures and version label, placed from the
 * board's edges. init lays everything out once, and closing pops the dialog's scene to uncover the
 * one below.
 */
#include "game/dialogs/CreditScene.h"

#include "engine/scene/MenuItemSprite.h"
#include "engine/core/Stage.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "game/app/Language.h"
#include "game/app/Product.h"
#include "game/dialogs/DialogLayer.h"
#include "game/app/UI.h"

using namespace engine;

namespace {

struct CreditLine {
    const char* frame;
    // Measured up from the board's bottom edge: with that edge at y 100, the 520 entry lands at y
    // 620.
    float aboveBottom;
};
constexpr CreditLine kCredits[] = {{"t_game.png", 520},
                                   {"t_art.png", 385},
                                   {"t_programer.png", 320},
                                   {"t_concept.png", 250},
                                   {"t_power.png", 120}};

}  // namespace

Scene* CreditScene::createScene(Node* parent) { return wrapInScene(new CreditScene(), parent); }

bool CreditScene::init(Node* parent) {
    const Size visible = Stage::getInstance()->getVisibleSize();
    if (!initDialog(DIM_OTHER)) return false;
    setName("CreditScene");
    const float W = visible.width, H = visible.height;

    // With a null parent this only adds the texture, at z-order -1 so it stays under the dim fill;
    // the capture call below draws into it, and does nothing if texture or parent is null.
    captureTexture = DialogLayer::createCapture(this, nullptr);
    setHomeScene(parent);
    DialogLayer::capture(captureTexture, parent);

    Sprite* board = Sprite::createWithSpriteFrameName("dialog_big.png");
    board->setPosition(W / 2, H / 2);
    addChild(board);
    const Rect box = board->getBoundingBox();
    const float L = box.getMinX(), T = box.getMaxY(), B = box.getMinY();

    MenuItemSprite* close = UI::CreateButtonScaleState("b_close.png", [](Node*) {
        DialogLayer::click();
        Stage::getInstance()->popScene();
    });
    // DialogLayer::capture finds buttons by this name and hides them while it draws.
    close->setName("close");
    close->setAnchorPoint(Vec2::ANCHOR_TOP_LEFT);
    close->setPosition(L + 340, T - 5);
    Menu* menu = Menu::create({close});
    menu->setPosition(0, 0);
    addChild(menu);

    for (const CreditLine& line : kCredits) {
        Sprite* picture = Language::sprite(line.frame);
        picture->setPosition(W / 2, B + line.aboveBottom);
        addChild(picture);
    }
    // Which version this is, for a player writing about a fault (--version prints the same).
    if (Label* version = Label::createWithBMFont(DialogLayer::FONT, Product::version())) {
        version->setName("version");
        version->setColor(Color3B::BLACK);
        version->setScale(0.5f);
        // Sits under the lowest credit picture, which is at 120.
        version->setPosition(W / 2, B + 60);
        addChild(version);
    }
    return true;
}
