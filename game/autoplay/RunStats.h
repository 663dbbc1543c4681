#pragma once

#include <array>
#include <vector>

#include "engine/core/RefPtr.h"
#include "game/spawn/EnemySprite.h"
#include "game/spawn/ItemSprite.h"
#include "game/spawn/WatermelonSprite.h"

// What a run came to, by kind: kills (told apart from enemies that merely left the screen by
// where they were when they went, with the game's own rule), shield packs picked up, the level,
// the seasons and the missions completed. Fed once a frame with the live pool lists.
class RunStats {
public:
    // Kill kinds: the enemy kind codes 0 to 5, then the kong (kind 3 in its large form) and the
    // watermelon.
    static constexpr int KONG = 6;
    static constexpr int WATERMELON = 7;
    static constexpr int KINDS = 8;
    static const char* kindName(int kind);  // "bird", "fox", ..., "kong", "watermelon"

    void begin(int lastMission);
    // Compares the live lists with the last frame's.
    void observe();
    // Everything still held is let go (the play scene is about to go).
    void finish();

    const std::array<int, KINDS>& getKills() const { return kills; }
    int getPacks() const { return packs; }
    int getLevel() const { return level; }
    int getSeason() const { return season; }
    int getSeasonChanges() const { return seasonChanges; }
    int getMissionsCompleted() const { return missionsCompleted; }
    int getScore() const { return score; }

private:
    std::array<int, KINDS> kills{};
    int packs = 0;
    int level = 0;
    int season = 0;
    int seasonChanges = 0;
    int firstMission = -1;
    int missionsCompleted = 0;
    int score = 0;
    // Last frame's lists, and this frame's (kept to reuse their capacity).
    std::vector<engine::RefPtr<EnemySprite>> enemies, enemiesNow;
    std::vector<engine::RefPtr<WatermelonSprite>> melons, melonsNow;
    std::vector<engine::RefPtr<ItemSprite>> items, itemsNow;
};
