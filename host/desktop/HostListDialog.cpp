/*
 * Assembles the shared frame of the list dialogs: backdrop, board, heading and close button. A
 * derived init() calls initList() first, then places its rows using the board rectangle stored
 * here.
 */
#include "host/desktop/HostListDialog.h"

#include "engine/core/Color.h"
#include "engine/core/Stage.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/UI.h"
#include "game/dialogs/DialogLayer.h"

using namespace engine;

namespace {
constexpr float kHeadingTop = 75;
constexpr float kHeadingScale = 0.5f;
constexpr float kCloseLeft = 365;  // where the options dialog has its close button
constexpr float kCloseTop = 50;
}  // namespace

// An empty node stands in when the font label cannot be made, so callers can position the result
// without a null check.
Node* HostListDialog::createText(const std::string& text, float scale) {
    Label* label = Label::createWithBMFont(DialogLayer::FONT, text);
    if (!label) return Node::create();
    label->setColor(Color3B::BLACK);
    label->setScale(scale);
    return label;
}

bool HostListDialog::initList(Node* parent, const std::string& name, const std::string& heading) {
    const Size visible = Stage::getInstance()->getVisibleSize();
    if (!initDialog(DIM_OTHER)) return false;
    setName(name);

    captureTexture = DialogLayer::createCapture(this, parent);

    Sprite* boardSprite = Sprite::createWithSpriteFrameName("dialog.png");
    if (boardSprite) {
        boardSprite->setPosition(visible.width / 2, visible.height / 2);
        addChild(boardSprite);
        board = boardSprite->getBoundingBox();
    } else {
        // Without the picture the board shrinks to a point at the centre: in a 480 by 800 view,
        // left is 240 and top is 400, so the layout still has an origin.
        board = Rect(visible.width / 2, visible.height / 2, 0, 0);
    }
    const float left = board.getMinX();
    const float top = board.getMaxY();

    Node* title = createText(heading, kHeadingScale);
    title->setAnchorPoint(Vec2(0.5f, 1));
    title->setPosition(visible.width / 2, top - kHeadingTop);
    addChild(title);

    // The running-scene test keeps a second click, after the scene was popped, from popping the
    // one beneath.
    auto* close = UI::CreateButtonScaleState("b_close.png", [this](Node*) {
        DialogLayer::click();
        // The scene stays alive until this callback returns: the engine holds the menu's node.
        if (Stage::getInstance()->getRunningScene() == getParent()) Stage::getInstance()->popScene();
    });
    menu = Menu::create();
    // At the origin, so the close button's position can be given in the layer's own coordinates.
    menu->setPosition(0, 0);
    addChild(menu);
    if (close) {
        close->setName("close");
        close->setAnchorPoint(Vec2::ANCHOR_TOP_LEFT);
        close->setPosition(left + kCloseLeft, top - kCloseTop);
        menu->addChild(close);
    }
    return true;
}
