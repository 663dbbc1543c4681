#include "game/spawn/PoolLaundry.h"

namespace {

PoolLaundry* gInstance = nullptr;

// By season code 0 to 7. The file numbers of the last two art sets do not follow the seasons.
constexpr const char* kLaundryFrames[8] = {"laundry0.png", "laundry1.png", "laundry3.png", "laundry2.png",
                                           "laundry0.png", "laundry1.png", "laundry3.png", "laundry2.png"};

}  // namespace

PoolLaundry* PoolLaundry::newInstance(engine::Node* parent) {
    // An older instance belongs to the scene that made it, which deletes it itself.
    gInstance = new PoolLaundry(parent);
    return gInstance;
}

PoolLaundry* PoolLaundry::getInstance() { return gInstance; }

void PoolLaundry::deleteInstance() {
    delete gInstance;
    gInstance = nullptr;
}

LaundrySprite* PoolLaundry::obtain() {
    const char* frame = season >= 0 && season <= 7 ? kLaundryFrames[season] : kLaundryFrames[0];
    LaundrySprite* line = LaundrySprite::createWithSpriteFrameName(frame);
    listOnLive.add(line, parent);
    return line;
}

void PoolLaundry::free(LaundrySprite* line) { listOnLive.free(line); }

void PoolLaundry::freeAll() { listOnLive.clear(); }

void PoolLaundry::killAll() { listOnLive.freeEach(); }

std::vector<engine::RefPtr<LaundrySprite>> PoolLaundry::getListOnLive() const { return listOnLive.copy(); }

void PoolLaundry::getListOnLive(std::vector<engine::RefPtr<LaundrySprite>>& out) const { listOnLive.copyTo(out); }
