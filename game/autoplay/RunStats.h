#pragma once

#include <array>

// What a run came to, by kind: kills and shield packs as the panda reports them (so enemies
// cleared at a season change or leaving the screen are not kills), the level, the seasons and
// the missions completed (read once a frame).
class RunStats {
public:
    // Kill kinds: the enemy kind codes 0 to 5, then the kong (kind 3 in its large form) and the
    // watermelon.
    static constexpr int KONG = 6;
    static constexpr int WATERMELON = 7;
    static constexpr int KINDS = 8;
    static const char* kindName(int kind);  // "bird", "fox", ..., "kong", "watermelon"

    void begin(int lastMission);
    // A kill by the panda: an enemy kind, or EnemySprite::KIND_WATERMELON.
    void onKill(int kind, bool kong);
    void onPack() { ++packs; }
    // Reads the level, the season, the score and the missions.
    void observe();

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
};
