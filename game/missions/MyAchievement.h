#pragma once

#include <map>

#include "engine/core/RefPtr.h"
#include "game/missions/Achievement.h"

// The ladder of thirty missions: exactly one is active (the first not completed); progress
// events reach only that one; completion is stored under "key_achievement".
class MyAchievement {
public:
    static constexpr const char* KEY = "key_achievement";
    static constexpr int COUNT = 30;
    static constexpr int NO_KILL_MISSION = 6;

    MyAchievement();

    int restore();
    void save();
    void save(int id);
    void reset();

    Achievement* getAchievementCurrent() const;
    void setAchievementCurrent(int id) { achievementCurrent = id; }
    int getAchievementCurrentId() const { return achievementCurrent; }
    int getLastCompleted() const { return lastCompleted; }
    Achievement* getAchievementById(int id) const;
    std::map<int, engine::RefPtr<Achievement>> getAchievement() const { return achievements; }

    void increaseProgress(int id, int amount);
    void checkProgress(int score);
    void resetProgress(int score);
    void setListener(const Achievement::ShowListener& listener);

    // The points missions compare the run's total score instead of counting events.
    static bool isPointsMission(int id) { return id >= 4 && id <= 29 && id % 5 == 4; }

private:
    int achievementCurrent = 0;
    int lastCompleted = -1;
    std::map<int, engine::RefPtr<Achievement>> achievements;
};
