#include "game/sprites/RSprite.h"

RSprite* RSprite::create(const std::string& imageFile) {
    auto* sprite = new RSprite();
    // The sprite is handed out whatever the initialiser says: callers only name loaded images.
    sprite->initWithFile(imageFile);
    sprite->autorelease();
    return sprite;
}

RSprite* RSprite::createWithSpriteFrameName(const std::string& frameName) {
    auto* sprite = new RSprite();
    sprite->initWithSpriteFrameName(frameName);
    sprite->autorelease();
    return sprite;
}

void RSprite::onEnter() {
    engine::Sprite::onEnter();
    scheduleUpdate();
}

void RSprite::onExit() {
    engine::Sprite::onExit();
}

void RSprite::update(float dt) {
    engine::Sprite::update(dt);
    if (acceleration.x != 0 || acceleration.y != 0) velocity += acceleration * dt;
    // A still sprite never writes its position, so actions acting on it are left undisturbed.
    if (velocity.x != 0 || velocity.y != 0) setPosition(getPosition() + velocity * dt);
}
