/*
 * Holds the table of missions and builds one record for each, keyed by its place in the table. A
 * single stored number, the last completed id, determines which missions are unlocked and which is
 * active. Progress events are passed to the active record only, either as counts or as a score to
 * compare. Completing a record does not move the ladder by itself: the id has to be given to
 * save(id), and the next reset() makes the following mission active.
 */
#include "game/missions/MyAchievement.h"

#include <algorithm>

#include <string>

#include "engine/core/Store.h"

namespace {

// A row's position is its mission id, and the saved progress and the id rules depend on it, so
// inserting or moving rows changes what a stored value means.
struct MissionRow {
    const char* description;
    int target;
    const char* hostedId;  // empty: no hosted achievement
};

// The ladder, in order. The hosted identifiers are the game service's achievement ids.
constexpr MissionRow kMissions[MyAchievement::COUNT] = {
    {"Kill 5 birds", 5, ""},
    {"Break 10 watermelons", 10, ""},
    {"Be invincible 2 times", 2, ""},
    {"Eliminate 10 foxes", 10, "twinstalks.mission.foxes10"},
    {"Gain 2000 points", 2000, ""},
    {"Gain shield 3 times", 3, ""},
    {"No kill until 500 points", 500, "twinstalks.mission.pacifist500"},
    {"Kill 15 birds", 15, "twinstalks.mission.birds15"},
    {"Be invincible 5 times", 5, ""},
    {"Gain 5000 points", 5000, ""},
    {"Double kills 5 times", 5, ""},
    {"Break 20 watermelons", 20, "twinstalks.mission.melons20"},
    {"Destroy 10 obstacles", 10, ""},
    {"Eliminate 25 foxes", 25, ""},
    {"Gain 9000 points", 9000, ""},
    {"Double kills 10 times", 10, "twinstalks.mission.double10"},
    {"Gain shield 6 times", 6, ""},
    {"Destroy 20 obstacles", 20, "twinstalks.mission.obstacles20"},
    {"Kill 100 enemies", 100, ""},
    {"Gain 14000 points", 14000, ""},
    {"Be invincible 10 times", 10, "twinstalks.mission.invincible10"},
    {"One triple kill", 1, "twinstalks.mission.triple1"},
    {"Gain shield 10 times", 10, ""},
    {"Kill 150 enemies", 150, ""},
    {"Gain 20000 points", 20000, ""},
    {"Destroy 30 obstacles", 30, ""},
    {"Double kills 15 times", 15, ""},
    {"Kill 200 enemies", 200, "twinstalks.mission.kills200"},
    {"Triple kills 3 times", 3, ""},
    {"Gain 27000 points", 27000, "twinstalks.mission.points27000"},
};

}  // namespace

// Creates all records with no progress, then unlocks those below the active one. A stored 4 makes
// mission 5 active and unlocks ids 0 to 4.
MyAchievement::MyAchievement() {
    for (int id = 0; id < COUNT; ++id) {
        const MissionRow& row = kMissions[id];
        const std::string title = "Mission " + std::to_string(id + 1);
        Achievement* record =
            row.hostedId[0] ? Achievement::create(id, row.hostedId, title, row.description, row.target, 0)
                            : Achievement::create(id, title, row.description, row.target, 0);
        achievements.emplace(id, record);
    }
    // Must come before the loop, which relies on the achievementCurrent it sets.
    restore();
    for (auto& [id, record] : achievements) {
        if (id < achievementCurrent) record->setUnlocked(true);
    }
}

int MyAchievement::restore() {
    // A hand-edited or damaged value is read as the nearest the ladder has (-1: none yet).
    lastCompleted = std::clamp(engine::Store::getInstance()->getIntegerForKey(KEY, -1), -1, COUNT - 1);
    // When the last mission, 29, is done this becomes 30, an id with no record, so
    // getAchievementCurrent() returns null.
    achievementCurrent = lastCompleted + 1;
    return achievementCurrent;
}

void MyAchievement::save() { engine::Store::getInstance()->setIntegerForKey(KEY, lastCompleted); }

// Leaves achievementCurrent alone, so the mission just finished stays the active one until reset()
// or setAchievementCurrent().
void MyAchievement::save(int id) {
    lastCompleted = id;
    save();
}

// Starts a run: unfinished records go back to 0, completed ones ignore the reset, and the mission
// after the last saved one becomes active.
void MyAchievement::reset() {
    for (auto& [id, record] : achievements) record->reset();
    achievementCurrent = lastCompleted + 1;
}

Achievement* MyAchievement::getAchievementCurrent() const {
    return getAchievementById(achievementCurrent);
}

Achievement* MyAchievement::getAchievementById(int id) const {
    auto it = achievements.find(id);
    return it == achievements.end() ? nullptr : it->second.get();
}

// Events for a mission other than the active one are dropped. The meaning of `amount` depends on
// the mission: for id 0 it is added to the count, so five calls with 1 complete it, while for id 4
// it is the whole score, so 2000 completes it at once.
void MyAchievement::increaseProgress(int id, int amount) {
    if (id != achievementCurrent) return;
    Achievement* record = getAchievementById(id);
    if (!record) return;
    if (isPointsMission(achievementCurrent)) {
        record->checkProgress(amount);
    } else {
        record->increaseProgress(amount);
    }
}

// A current of 0 means no kill has been marked yet. After a mark the score is no longer compared,
// and a completed record reports its target here, so it is passed over too.
void MyAchievement::checkProgress(int score) {
    if (achievementCurrent != NO_KILL_MISSION) return;
    Achievement* record = getAchievementById(NO_KILL_MISSION);
    if (record && record->getCurrent() == 0) record->checkProgress(score);
}

// Keeps the first mark only: after a kill at 320, later calls change nothing, and checkProgress()
// stays blocked until reset() clears the mark.
void MyAchievement::resetProgress(int score) {
    if (achievementCurrent != NO_KILL_MISSION) return;
    Achievement* record = getAchievementById(NO_KILL_MISSION);
    if (record && record->getCurrent() == 0) record->setCurrent(score);
}

// Gives each record its own copy of the listener, replacing the former one, so whichever mission
// is active can report its completion.
void MyAchievement::setListener(const Achievement::ShowListener& listener) {
    for (auto& [id, record] : achievements) record->setShowListener(listener);
}
