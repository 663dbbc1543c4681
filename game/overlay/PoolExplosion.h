#pragma once

#include <cstddef>
#include <string>

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// Bursts, the streak trail and the high-score fireworks, made of small self-moving fragment
// sprites that fly, spin, shrink, fade and remove themselves. Nothing is kept or recycled: the
// name follows the other pools, whose singleton shape it shares.
class PoolExplosion {
public:
    static constexpr int SMALL_BURST = 15;
    static constexpr int LARGE_BURST = 40;
    static constexpr int SHIELD_BURST = 20;
    // What shed a fragment (its tag), so that readers can tell a burst from a trail.
    enum class Effect { Burst = 1, ShieldBurst = 2, Trail = 3 };

    static PoolExplosion* newInstance(engine::Node* parent);
    static PoolExplosion* getInstance();
    static void deleteInstance();

    explicit PoolExplosion(engine::Node* parent) : parent(parent) {}

    // Small and large bursts of an enemy kind (0..5, 6 for a watermelon).
    void obtain(float x, float y, int kind);
    void obtainKill(float x, float y, int kind);
    void obtainShield(float x, float y);
    void createExplosion(float x, float y, bool large, const std::string& frame, float speed);
    void createExplosionShield(float x, float y);
    // A large burst of a random kind 0..4.
    void createExplosionHighScore(float x, float y);
    // Sheds at most one fragment of the streak `kind` behind the panda; `level` is the streak's
    // length (1 sheds on about seven frames in ten, 2 and 3 on every frame).
    void createTrail(int kind, int level, float x, float y);
    void free(engine::Sprite* sprite);
    void freeAll() {}

    // The burst picture of a kind (`first` picks one of its two) and its launch speed.
    static const char* getFragmentFrame(int kind, bool first);
    static float getFragmentSpeed(int kind);
    // The trail picture of a streak kind, or none.
    static const char* getTrailFrame(int kind);

    engine::Node* getParent() const { return parent; }
    // Fragments still flying (every child of the parent is one).
    size_t getLiveCount() const;
    size_t getLiveCount(Effect effect) const;

private:
    void burst(float x, float y, bool large, int kind);

    engine::Node* parent;
};
