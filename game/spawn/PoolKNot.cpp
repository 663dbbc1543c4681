#include "game/spawn/PoolKNot.h"

#include "engine/core/Random.h"

namespace {

PoolKNot* gInstance = nullptr;

struct KnotArt {
    const char* first;
    const char* second;
};
// Codes 4 to 7 repeat the art of 0 to 3.
constexpr KnotArt kKnotArt[4] = {
    {"knot_01.png", "knot_02.png"},
    {"knot_11.png", "knot_12.png"},
    {"knot_21.png", "knot_22.png"},
    {"knot_31.png", "knot_32.png"},
};

}  // namespace

PoolKNot* PoolKNot::newInstance(engine::Node* parent) {
    // An older instance belongs to the scene that made it, which deletes it itself.
    gInstance = new PoolKNot(parent);
    return gInstance;
}

PoolKNot* PoolKNot::getInstance() { return gInstance; }

void PoolKNot::deleteInstance() {
    delete gInstance;
    gInstance = nullptr;
}

KNotSprite* PoolKNot::obtain(bool left) {
    const bool firstVariant = engine::Random::next() < 0.5;
    // The play scene only sets seasons 0 to 7; anything else gets the first art set.
    const KnotArt& art = kKnotArt[season >= 0 && season <= 7 ? season % 4 : 0];
    KNotSprite* knot = KNotSprite::createKnot(firstVariant ? art.first : art.second);
    // The first variant is drawn for the left stalk and the second for the right one.
    knot->setFlippedX(left != firstVariant);
    if (left) {
        knot->setPositionFollowBottomLeft();
    } else {
        knot->setPositionFollowBottomRight();
    }
    listOnLive.add(knot, parent);
    return knot;
}

void PoolKNot::free(KNotSprite* knot) { listOnLive.free(knot); }

void PoolKNot::freeAll() { listOnLive.clear(); }

void PoolKNot::killAll() { listOnLive.freeEach(); }

std::vector<engine::RefPtr<KNotSprite>> PoolKNot::getListOnLive() const { return listOnLive.copy(); }

void PoolKNot::getListOnLive(std::vector<engine::RefPtr<KNotSprite>>& out) const { listOnLive.copyTo(out); }
