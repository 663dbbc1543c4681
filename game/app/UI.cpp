/*
 * Puts sprites together for the screens: buttons with up to three pictures, and frame animations.
 * Button pictures go through Language, which swaps in the player's version of a frame where there
 * is one, while animation frames are looked up in the cache by their plain names.
 */
#include "game/app/UI.h"

#include <cstdio>

#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/Language.h"
#include "game/sprites/AnimatedSprite.h"

using engine::Sprite;

engine::MenuItemSprite* UI::CreateButtonScaleState(const std::string& normal,
                                                   const std::string& selected,
                                                   const std::string& disabled, float scale,
                                                   const engine::MenuItem::Callback& callback) {
    // Buttons with words show them in the player's language.
    Sprite* normalSprite = normal.empty() ? nullptr : Language::sprite(normal);
    Sprite* selectedSprite = selected.empty() ? nullptr : Language::sprite(selected);
    Sprite* disabledSprite = disabled.empty() ? nullptr : Language::sprite(disabled);
    if (selectedSprite) selectedSprite->setScale(scale);
    auto* item = engine::MenuItemSprite::create(normalSprite, selectedSprite, disabledSprite, callback);
    if (selectedSprite && normalSprite) {
        // Centred on the item, so it grows about the button's centre instead of its corner.
        selectedSprite->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        // Half the normal picture's size is the item's centre. For pictures of 100 by 40 that is
        // (50, 20), and at scale 1.1 the selected one stands out 5 units at each side and 2 above
        // and below.
        const auto& size = normalSprite->getContentSize();
        selectedSprite->setPosition(size.width * 0.5f, size.height * 0.5f);
    }
    return item;
}

engine::MenuItemSprite* UI::CreateButtonScaleState(const std::string& frame,
                                                   const engine::MenuItem::Callback& callback) {
    // One frame serves both states, merely enlarged while pressed, and there is no disabled
    // picture.
    return CreateButtonScaleState(frame, frame, "", PRESSED_SCALE, callback);
}

AnimatedSprite* UI::createAnimatedSprite(const std::string& prefix, int count) {
    AnimatedSprite::FrameList frames;
    auto* cache = engine::SpriteFrameCache::getInstance();
    for (int i = 1; i <= count; ++i) {
        char name[256];
        std::snprintf(name, sizeof name, "%s%d.png", prefix.c_str(), i);
        // Missing numbers are left out and the rest close up, so the animation can have fewer than
        // count frames, or none.
        if (auto* frame = cache->getSpriteFrameByName(name)) frames.push_back(frame);
    }
    return AnimatedSprite::create(frames);
}
