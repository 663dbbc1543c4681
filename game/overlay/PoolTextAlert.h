#pragma once

#include <cstddef>

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// Score pop-ups: a "+points" label, or a double- or triple-kill banner with its bonus under it.
// Each grows from a tenth of its size, rises while fading, and removes itself after a second.
// Asking for a double or triple pop-up is what credits its bonus to the run, so each such kill
// must ask exactly once.
class PoolTextAlert {
public:
    static constexpr int KIND_POINTS = 0;
    static constexpr int KIND_DOUBLE_KILL = 1;
    static constexpr int KIND_TRIPLE_KILL = 2;
    static constexpr float LIFE = 1.0f;

    static PoolTextAlert* newInstance(engine::Node* parent);
    static PoolTextAlert* getInstance();
    static void deleteInstance();

    explicit PoolTextAlert(engine::Node* parent) : parent(parent) {}

    // A pop-up centred at (x, y) in the parent's space; other kinds show and credit nothing.
    void obtain(int points, float x, float y, int kind);
    void free(engine::Sprite* sprite);
    void freeAll() {}

    engine::Node* getParent() const { return parent; }
    size_t getLiveCount() const;

private:
    engine::Node* parent;
};
