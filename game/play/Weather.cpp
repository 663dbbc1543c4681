#include "game/play/Weather.h"

#include "engine/core/Create.h"
#include "engine/core/Random.h"
#include "engine/core/Stage.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace engine;

namespace {

// The cast drops the fraction: a draw of 0.5 makes drawCount(3, 3) 3 + 1 = 4.
int drawCount(int base, int spread) { return base + static_cast<int>(spread * Random::next()); }

}  // namespace

Weather* Weather::create() {
    return engine::created(new Weather());
}

bool Weather::init() {
    const Size visible = Stage::getInstance()->getVisibleSize();
    const float width = static_cast<float>(static_cast<int>(visible.width));
    const float height = static_cast<float>(static_cast<int>(visible.height));
    // Without a surface the particles still move (the run stays the same run) but show nothing.
    if (!initWithSize(width, height) && !initWithoutTarget(width, height)) return false;
    setPosition(visible.width / 2, visible.height / 2);
    frameName = "flower.png";
    kind = NONE;
    return true;
}

void Weather::onEnter() {
    RenderTexture::onEnter();
    scheduleUpdate();
}

void Weather::onExit() {
    RenderTexture::onExit();
}

void Weather::load(int k) {
    kind = k;
    // Without weather the surface is all transparent: hidden, it shows the same and spares the
    // screen a full-screen blend every frame.
    if (_sprite) _sprite->setVisible(k >= 0);
    if (k < 0) {
        // The old particles are kept but no longer drawn. A surface never drawn into is clear
        // already, and clearing it would make its pixels (a whole screen's) for nothing.
        if (getRenderCount() > 0) clear(0, 0, 0, 0);
        return;
    }
    itemCount = 0;
    switch (k) {
        case FLOWERS:
            frameName = "flower.png";
            itemCount = drawCount(3, 3);
            break;
        case SNOW:
            frameName = "snow.png";
            itemCount = drawCount(10, 5);
            break;
        case LEAVES:
            leafFrames[0] = "leaf0.png";
            leafFrames[1] = "leaf1.png";
            itemCount = drawCount(4, 3);
            break;
        default:
            break;
    }
    items.clear();
    for (int i = 0; i < itemCount; ++i) {
        WeatherItem* item = WeatherItem::create();
        if (!item) continue;
        item->setKind(k);
        item->init(k);
        if (k != LEAVES) item->setSpriteFrame(frameName);
        items.emplace_back(item);
    }
}

void Weather::update(float dt) {
    if (kind < 0 || itemCount < 1) return;
    const bool drawing = getTexture() != nullptr;  // else only moved, never drawn on the screen
    if (drawing) beginWithClear(0, 0, 0, 0);
    for (size_t i = 0; i < items.size(); ++i) {
        WeatherItem* item = items[i].get();
        item->update(dt);
        if (kind == LEAVES) item->setSpriteFrame(leafFrames[i % 2]);
        if (drawing) item->visit();
    }
    end();
}

std::string Weather::getItemFrameName(size_t index) const {
    if (index >= items.size()) return "";
    const SpriteFrame* shown = items[index]->getSpriteFrame();
    if (!shown) return "";
    auto* cache = SpriteFrameCache::getInstance();
    for (const char* name : {"flower.png", "snow.png", "leaf0.png", "leaf1.png"}) {
        // Frames are matched by pointer, so a name is found only while the cache hands out the
        // very frame the particle holds.
        if (cache->getSpriteFrameByName(name) == shown) return name;
    }
    return "";
}
