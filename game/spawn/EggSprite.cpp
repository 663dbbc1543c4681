#include "game/spawn/EggSprite.h"

#include "engine/core/Create.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

struct EggArt {
    const char* frame;
    float left, top, width, height;
};
// Codes 4 to 7 repeat the art of 0 to 3.
constexpr EggArt kEggArt[4] = {
    {"bacony.png", 0, 15, 85, 20},
    {"bacony1.png", 0, 30, 95, 20},
    {"bacony2.png", 0, 35, 95, 20},
    {"bacony3.png", 0, 25, 95, 20},
};

// Shared by every egg: emptied and refilled with the one frame each time an egg is made.
AnimatedSprite::FrameList gEggFrames;

}  // namespace

EggSprite* EggSprite::create(int season) {
    return engine::created(new EggSprite(), [&](EggSprite* egg) { return egg->init(season); });
}

bool EggSprite::init(int season) {
    // Seasons are 0 to 7; anything else shows the first art set rather than reading past it.
    const EggArt& art = kEggArt[season >= 0 ? season % 4 : 0];
    gEggFrames.clear();
    gEggFrames.push_back(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(art.frame));
    setRectCollision(art.left, art.top, art.width, art.height);
    return EnemySprite::init(KIND_EGG, BASE_SCORE, gEggFrames);
}
