/*
 * Reduces the state of a run to one 64-bit number, so that two runs can be compared. compute()
 * sends a visitor through the StateFields functions, and each hashed field feeds its bytes into
 * one running FNV-1a hash. Every step builds on the one before, so the order of sections and
 * fields is part of the result: moving, adding or dropping one gives hashes that no longer match
 * those kept earlier.
 */
#include "game/autoplay/StateHash.h"

#include <bit>
#include <cstdio>

#include "engine/core/Random.h"
#include "game/autoplay/StateFields.h"
#include "game/spawn/PoolBulletEnemy.h"
#include "game/spawn/PoolEnemy.h"
#include "game/spawn/PoolItem.h"
#include "game/spawn/PoolKNot.h"
#include "game/spawn/PoolLaundry.h"

using namespace engine;

namespace {

class Fnv {
public:
    // Takes the lowest byte first by shifting, so the result does not depend on the machine's byte
    // order: 0x0102 over two bytes feeds 02, then 01.
    void bytes(uint64_t value, int count) {
        for (int i = 0; i < count; ++i) {
            hash ^= (value >> (8 * i)) & 0xff;
            hash *= 0x100000001b3ull;
        }
    }
    void add(int value) { bytes(static_cast<uint32_t>(value), 4); }
    void add(uint64_t value) { bytes(value, 8); }
    void add(bool value) { bytes(value ? 1 : 0, 1); }
    // -0 and 0 play the same; anything else by its exact bits.
    void add(float value) { bytes(value == 0 ? 0u : std::bit_cast<uint32_t>(value), 4); }
    void add(const Vec2& v) {
        add(v.x);
        add(v.y);
    }
    uint64_t get() const { return hash; }

private:
    uint64_t hash = 0xcbf29ce484222325ull;
};

// The state fields' visitor that hashes them: every field's value (not its name), the length
// of every list, -1 for a section that is not there; the fields only shown are left out.
class HashVisitor {
public:
    explicit HashVisitor(Fnv& h) : h(h) {}
    void open(const char*) {}
    void close() {}
    // Without the length, an entry moving from the end of one list to the start of the next could
    // leave the bytes unchanged.
    void openList(const char*, size_t count) { h.add(static_cast<int>(count)); }
    void closeList() {}
    template <class T>
    void field(const char*, const T& value) {
        h.add(value);
    }
    template <class F>
    void shown(const char*, F&&) {}
    // No list has length -1, so a missing pool differs from an empty one, which adds 0.
    void absent() { h.add(-1); }

private:
    Fnv& h;
};

template <class Pool, class Write>
void section(HashVisitor& v, Pool* pool, Write write) {
    if (!pool) return v.absent();
    write(v, pool->getListOnLive());
}

}  // namespace

uint64_t StateHash::compute() {
    GameScene* play = GameScene::getCurrent();
    // The scene's parts are dereferenced below, so without a scene the result is 0.
    if (!play) return 0;
    Fnv h;
    HashVisitor v(h);
    StateFields::runData(v, *GameData::getInstance());
    StateFields::playScene(v, *play);
    StateFields::stalk(v, *play->getBambooLeft());
    StateFields::stalk(v, *play->getBambooRight());
    StateFields::panda(v, *play->getPanda());
    StateFields::spawnDirector(v, *play->getSpawnHandler());
    section(v, PoolEnemy::getInstance(), [](auto& w, const auto& live) { StateFields::enemies(w, live); });
    section(v, PoolBulletEnemy::getInstance(), [](auto& w, const auto& live) { StateFields::watermelons(w, live); });
    section(v, PoolItem::getInstance(), [](auto& w, const auto& live) { StateFields::scenery(w, live); });
    section(v, PoolKNot::getInstance(), [](auto& w, const auto& live) { StateFields::scenery(w, live); });
    section(v, PoolLaundry::getInstance(), [](auto& w, const auto& live) { StateFields::scenery(w, live); });
    // Runs that look alike but have drawn a different number of random values would part later, so
    // the count is hashed too.
    h.add(static_cast<uint64_t>(Random::getDrawCount()));
    return h.get();
}

std::string StateHash::toHex(uint64_t hash) {
    // Sixteen digits and the terminator; short values are padded with zeros, so 0x2a ends in 2a
    // after fourteen zeros.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}
