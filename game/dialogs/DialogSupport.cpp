/*
 * Static helpers for building a dialog, with no state of their own. createCapture places a texture
 * behind the dialog's content and passes a given parent on to capture, which can also be called
 * later to fill it. createCaption and createNumber make separate nodes that attachNumber joins
 * into one block. Unlike the DialogLayer helpers of the same names, capture here draws close
 * buttons too, and captions take the frame name as given instead of going through Language.
 */
#include "game/dialogs/DialogSupport.h"

#include "engine/core/Stage.h"
#include "engine/scene/Sprite.h"
#include "game/app/SoundManager.h"

using namespace engine;

RenderTexture* DialogSupport::createCapture(Node* dialog, Node* parent) {
    Stage* stage = Stage::getInstance();
    const Size visible = stage->getVisibleSize();
    const Vec2 origin = stage->getVisibleOrigin();
    // Fractions are cut off to give whole pixel sizes, while the position below still uses the
    // uncut visible size.
    RenderTexture* texture = RenderTexture::create(static_cast<float>(static_cast<int>(visible.width)),
                                                   static_cast<float>(static_cast<int>(visible.height)));
    if (!texture) return nullptr;
    texture->setPosition(visible.width / 2 + origin.x, visible.height / 2 + origin.y);
    dialog->addChild(texture, -1);
    if (parent) capture(texture, parent);
    return texture;
}

void DialogSupport::capture(RenderTexture* texture, Node* node) {
    // A missing texture or node makes this a no-op, so the result of a failed createCapture can be
    // passed in.
    if (!texture || !node) return;
    // A fresh target holds no defined pixels, so clear it rather than draw over it.
    texture->beginWithClear(0, 0, 0, 0);
    node->visit();
    texture->end();
}

void DialogSupport::click() { SoundManager::sharedSoundManager()->playSound(CLICK); }

Label* DialogSupport::createNumber(int value, float scale) {
    Label* label = Label::createWithBMFont(FONT, std::to_string(value));
    if (!label) return nullptr;
    label->setColor(Color3B::BLACK);
    label->setScale(scale);
    return label;
}

Node* DialogSupport::createCaption(const std::string& frame) {
    Node* caption = Node::create();
    Sprite* picture = Sprite::createWithSpriteFrameName(frame);
    picture->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    picture->setPosition(0, 0);
    caption->addChild(picture);
    caption->setContentSize(picture->getContentSize());
    return caption;
}

void DialogSupport::attachNumber(Node* caption, Label* number, Vec2 position) {
    if (!caption || !number) return;
    number->setPosition(position);
    caption->addChild(number);
    const Size size = caption->getContentSize();
    // Replaces the width rather than adding to it: a number whose right edge is at 90 makes the
    // caption 90 wide, whatever it was before.
    caption->setContentSize(Size(number->getBoundingBox().getMaxX(), size.height));
}
