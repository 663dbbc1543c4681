#include "game/dialogs/DialogLayer.h"

#include <vector>

#include "engine/core/Stage.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"
#include "game/app/Language.h"
#include "game/app/HomeScene.h"
#include "game/app/SoundManager.h"
#include "game/play/GameData.h"
#include "game/play/GameScene.h"

using namespace engine;

bool DialogLayer::initDialog(uint8_t dim) {
    const Size visible = Stage::getInstance()->getVisibleSize();
    return initWithColor(Color4B{0, 0, 0, dim}, visible.width, visible.height);
}

void DialogLayer::visit(Renderer& renderer, const AffineTransform& parentTransform, float parentOpacity) {
    if (!isVisible()) return;
    sortAllChildren();
    const AffineTransform transform = parentTransform * getNodeToParentTransform();
    const auto& children = getChildren();
    // By index, skipping empty slots: a child's visit may remove a sibling.
    size_t i = 0;
    for (; i < children.size() && (!children[i] || children[i]->getLocalZOrder() < 0); ++i) {
        if (children[i]) children[i]->visit(renderer, transform, parentOpacity);
    }
    if (!fillBaked) draw(renderer, transform, parentOpacity * (getOpacity() / 255.0f));
    // The baked parts lead the children in the order they were drawn into the picture.
    size_t skip = 0;
    for (; i < children.size(); ++i) {
        if (!children[i]) continue;
        if (skip < baked.size() && children[i].get() == baked[skip]) {
            ++skip;
            continue;
        }
        children[i]->visit(renderer, transform, parentOpacity);
    }
}

RenderTexture* DialogLayer::stillPicture() const {
    for (const auto& child : getChildren()) {
        if (child->getLocalZOrder() >= 0) break;
        if (auto* texture = dynamic_cast<RenderTexture*>(child.get())) return texture;
    }
    return nullptr;
}

bool DialogLayer::isStill(Node* node) {
    if (dynamic_cast<Menu*>(node) || dynamic_cast<MenuItem*>(node)) return false;
    if (node->getNumberOfRunningActions() > 0) return false;
    for (const auto& child : node->getChildren())
        if (!isStill(child.get())) return false;
    return true;
}

void DialogLayer::captureAgain(Node* node) {
    const bool wasBaked = fillBaked;
    fillBaked = false;
    baked.clear();
    capture(stillPicture(), node);
    if (wasBaked) bakeStillParts();
}

void DialogLayer::bakeStillParts() {
    if (fillBaked) return;  // the picture holds the fill already
    RenderTexture* picture = stillPicture();
    // Only over a picture of what lies below: baked into a blank one, the fill would hide it.
    if (!picture || picture->getRenderCount() == 0 || !isVisible()) return;
    sortAllChildren();
    std::vector<Node*> parts;
    for (const auto& child : getChildren()) {
        if (child->getLocalZOrder() < 0) continue;
        if (!isStill(child.get())) break;
        parts.push_back(child.get());
    }
    const int before = picture->getRenderCount();
    const AffineTransform transform = getNodeToWorldTransform();
    picture->begin();
    if (Renderer* renderer = Stage::getInstance()->getRenderer()) {
        if (renderer->isDrawing()) {
            draw(*renderer, transform, getOpacity() / 255.0f);
            for (Node* part : parts) part->visit(*renderer, transform, 1.0f);
        }
    }
    picture->end();
    if (picture->getRenderCount() == before) return;  // nothing drew: all stays live
    fillBaked = true;
    baked = std::move(parts);
}

RenderTexture* DialogLayer::createCapture(Node* dialog, Node* parent) {
    Stage* stage = Stage::getInstance();
    const Size visible = stage->getVisibleSize();
    const Vec2 origin = stage->getVisibleOrigin();
    RenderTexture* texture = RenderTexture::create(static_cast<float>(static_cast<int>(visible.width)),
                                                   static_cast<float>(static_cast<int>(visible.height)));
    if (!texture) return nullptr;
    texture->setPosition(visible.width / 2 + origin.x, visible.height / 2 + origin.y);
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
    findCloseButtons(node, closeButtons);
    for (Node* button : closeButtons) button->setVisible(false);
    // Opaque black below, as on the screen: the picture is then opaque and copied, not
    // blended, and translucent parts of the scene show as they did on the screen.
    texture->beginWithClear(0, 0, 0, 255);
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
    caption->setContentSize(picture->getContentSize());
    return caption;
}

void DialogLayer::attachNumber(Node* caption, Label* number, Vec2 position) {
    if (!caption || !number) return;
    number->setPosition(position);
    caption->addChild(number);
    const Size size = caption->getContentSize();
    caption->setContentSize(Size(number->getBoundingBox().getMaxX(), size.height));
}

void DialogLayer::leaveRunForHome() {
    click();
    GameData::getInstance()->saveHighScore();
    engine::Stage* stage = engine::Stage::getInstance();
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
