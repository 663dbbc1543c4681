/*
 * Holds the drawing, the capture and the small building blocks that the dialogs share. A dialog's
 * init calls initDialog for the fill, then createCapture, which hangs a texture below the fill and
 * can have capture draw a node tree into it. visit relies on that z order: it draws the negative
 * children, the fill, then the rest. Captions and numbers are built apart and joined by
 * attachNumber. The two leaveRun methods expect the dialog on top of the scene stack with the run
 * directly below it.
 */
#include "game/dialogs/DialogLayer.h"

#include <vector>

#include "engine/core/Stage.h"
#include "engine/scene/Sprite.h"
#include "game/app/Language.h"
#include "game/app/HomeScene.h"
#include "game/app/SoundManager.h"
#include "game/play/GameData.h"
#include "game/play/GameScene.h"

using namespace engine;

// The alpha of the fill is the only thing dim sets; a false result must end the dialog's init, as
// wrapInScene then drops the layer.
bool DialogLayer::initDialog(uint8_t dim) {
    const Size visible = Stage::getInstance()->getVisibleSize();
    return initWithColor(Color4B{0, 0, 0, dim}, visible.width, visible.height);
}

void DialogLayer::visit(Renderer& renderer, const AffineTransform& parentTransform, float parentOpacity) {
    if (!isVisible()) return;
    // The two loops below split the children at z 0 by position in the list, which works only once
    // they are sorted.
    sortAllChildren();
    const AffineTransform transform = parentTransform * getNodeToParentTransform();
    const auto& children = getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        children[i]->visit(renderer, transform, parentOpacity);
    }
    // The layer's own opacity goes into the fill alone. At 170 and a parent opacity of 1 the fill
    // is drawn at 170 / 255, about 0.67, while both loops pass the children 1.
    draw(renderer, transform, parentOpacity * (getOpacity() / 255.0f));
    for (; i < children.size(); ++i) children[i]->visit(renderer, transform, parentOpacity);
}

RenderTexture* DialogLayer::createCapture(Node* dialog, Node* parent) {
    Stage* stage = Stage::getInstance();
    const Size visible = stage->getVisibleSize();
    const Vec2 origin = stage->getVisibleOrigin();
    // The casts cut any fraction off, so the texture has a whole number of pixels: a visible width
    // of 480.6 gives 480.
    RenderTexture* texture = RenderTexture::create(static_cast<float>(static_cast<int>(visible.width)),
                                                   static_cast<float>(static_cast<int>(visible.height)));
    if (!texture) return nullptr;
    texture->setPosition(visible.width / 2 + origin.x, visible.height / 2 + origin.y);
    // A negative z puts the texture in visit's first loop, under the fill; at 0 or above it would
    // cover the fill.
    dialog->addChild(texture, -1);
    if (parent) capture(texture, parent);
    return texture;
}

namespace {

// The close buttons in and under `node` that are showing.
void findCloseButtons(Node* node, std::vector<Node*>& found) {
    for (const auto& child : node->getChildren()) {
        if (child->getName() == "close" && child->isVisible()) found.push_back(child.get());
        findCloseButtons(child.get(), found);
    }
}

}  // namespace

void DialogLayer::capture(RenderTexture* texture, Node* node) {
    if (!texture || !node) return;
    // A dialog under another shows no close button: only the one on top closes.
    std::vector<Node*> closeButtons;
    // Just the buttons that are showing are collected, so one that was already hidden is not
    // turned on again afterwards.
    findCloseButtons(node, closeButtons);
    for (Node* button : closeButtons) button->setVisible(false);
    // A fresh target holds no defined pixels, so clear it rather than draw over it.
    texture->beginWithClear(0, 0, 0, 0);
    // Everything drawn between begin and end lands in the texture, and the buttons must stay
    // hidden until that is over.
    node->visit();
    texture->end();
    for (Node* button : closeButtons) button->setVisible(true);
}

void DialogLayer::click() { SoundManager::sharedSoundManager()->playSound(CLICK); }

Label* DialogLayer::createNumber(int value, float scale) {
    Label* label = Label::createWithBMFont(FONT, std::to_string(value));
    if (!label) return nullptr;
    label->setColor(Color3B::BLACK);
    label->setScale(scale);
    return label;
}

Node* DialogLayer::createCaption(const std::string& frame) {
    Node* caption = Node::create();
    Sprite* picture = Language::sprite(frame);
    picture->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    picture->setPosition(0, 0);
    caption->addChild(picture);
    // With the picture's bottom left corner at the node's origin, this size makes the node's box
    // match the picture's.
    caption->setContentSize(picture->getContentSize());
    return caption;
}

void DialogLayer::attachNumber(Node* caption, Label* number, Vec2 position) {
    if (!caption || !number) return;
    number->setPosition(position);
    caption->addChild(number);
    const Size size = caption->getContentSize();
    // The right edge depends on the number's anchor, scale and position, so anchor and scale must
    // be set before the call. A left-anchored number 40 wide at x 110 makes the caption 150 wide;
    // the height stays.
    caption->setContentSize(Size(number->getBoundingBox().getMaxX(), size.height));
}

void DialogLayer::leaveRunForHome() {
    click();
    GameData::getInstance()->saveHighScore();
    engine::Stage* stage = engine::Stage::getInstance();
    // The pop takes the dialog off, so the replace that follows acts on the run. Without it the
    // dialog would be replaced and the run would stay on the stack.
    stage->popScene();
    stage->replaceScene(HomeScene::createScene());
}

void DialogLayer::leaveRunForRetry() {
    click();
    GameData::getInstance()->saveHighScore();
    engine::Stage* stage = engine::Stage::getInstance();
    stage->popScene();
    // The run below must be gone before the new one is built: its teardown deletes whatever
    // pools and overlay are current.
    stage->replaceScene(engine::Scene::create());
    stage->replaceScene(GameScene::createScene());
}
