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

// The alpha of the fill is the only thing dim sets; a false result must end the dialog's init, as
// wrapInScene then drops the layer.
bool DialogLayer::initDialog(uint8_t dim) {
    const Size visible = Stage::getInstance()->getVisibleSize();
    return initWithColor(Color4B{0, 0, 0, dim}, visible.width, visible.height);
}

void DialogLayer::visit(Renderer& renderer, const AffineTransform& parentTransform, float parentOpacity) {
    if (!isVisible()) return;
    if (isMakingPicture()) {
        // Until the picture is whole the screen keeps what it shows (the title the player
        // left), so the page appears at once, dim and all. Where the picture on screen cannot
        // be kept (the window was exposed), the scene below is drawn (a scene is drawn from
        // the identity).
        if (Stage::getInstance()->keepPicture()) return;
        if (belowScene) belowScene->visit(renderer, AffineTransform::IDENTITY, 1.0f);
        return;
    }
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

std::vector<Node*> DialogLayer::stillParts() {
    sortAllChildren();
    std::vector<Node*> parts;
    for (const auto& child : getChildren()) {
        if (child->getLocalZOrder() < 0) continue;
        if (!isStill(child.get())) break;
        parts.push_back(child.get());
    }
    return parts;
}

bool DialogLayer::bakeIntoPicture(bool fill, bool parts) {
    RenderTexture* picture = stillPicture();
    // Only over a picture of what lies below: baked into a blank one, the fill would hide it.
    if (!picture || picture->getRenderCount() == 0 || !isVisible()) return false;
    std::vector<Node*> drawn = parts ? stillParts() : std::vector<Node*>{};
    const int before = picture->getRenderCount();
    const AffineTransform transform = getNodeToWorldTransform();
    picture->begin();
    if (Renderer* renderer = Stage::getInstance()->getRenderer()) {
        if (renderer->isDrawing()) {
            if (fill) draw(*renderer, transform, getOpacity() / 255.0f);
            for (Node* part : drawn) part->visit(*renderer, transform, 1.0f);
        }
    }
    picture->end();
    if (picture->getRenderCount() == before) return false;  // nothing drew: all stays live
    if (fill) fillBaked = true;
    if (parts) baked = std::move(drawn);
    return true;
}

void DialogLayer::bakeStillParts() {
    if (fillBaked || isMakingPicture()) return;  // the picture holds the fill already, or will
    bakeIntoPicture(true, true);
}

void DialogLayer::makePictureOverFrames(Node* node) {
    if (!node || !stillPicture()) return;
    below = node;
    Node* root = node;
    while (root->getParent()) root = root->getParent();
    belowScene = root;
    nextPart = Part::Capture;
    lastPartFrame = -1;
}

bool DialogLayer::makeNextPart() {
    bool drew = false;
    switch (nextPart) {
        case Part::None:
            return false;
        case Part::Capture: {
            RenderTexture* picture = stillPicture();
            const int before = picture ? picture->getRenderCount() : 0;
            capture(picture, below.get());
            drew = picture && picture->getRenderCount() > before;
            nextPart = Part::Fill;
            break;
        }
        case Part::Fill:
            drew = bakeIntoPicture(true, false);
            nextPart = Part::StillParts;
            break;
        case Part::StillParts:
            drew = bakeIntoPicture(false, true);
            nextPart = Part::None;
            break;
    }
    if (!drew) {
        // Nothing draws (no renderer, or one that draws nothing): what is not baked by now
        // stays live. A fill baked without the parts over it is fine: they draw over it.
        nextPart = Part::None;
    }
    if (nextPart == Part::None) {
        below = nullptr;
        belowScene = nullptr;
    }
    return nextPart != Part::None;
}

void DialogLayer::onEnter() {
    ColorLayer::onEnter();
    if (isMakingPicture()) scheduleUpdate();
}

void DialogLayer::update(float) {
    if (!isMakingPicture()) {
        unscheduleUpdate();
        return;
    }
    // One part a drawn frame: a frame that catches up on several steps makes only one.
    Stage* stage = Stage::getInstance();
    const long frame = static_cast<long>(stage->getDrawnFrames() + stage->getStillFrames());
    if (frame == lastPartFrame) return;
    lastPartFrame = frame;
    if (!makeNextPart()) unscheduleUpdate();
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
