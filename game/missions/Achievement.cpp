/*
 * Keeps one mission's progress and decides when it is completed. Counting missions add up events
 * through increaseProgress, while checkProgress compares a running value with the target; both
 * finish in complete(), which tells the listener. Once unlocked, a record ignores further progress
 * and resets, so the listener is not called again unless setUnlocked reopens it.
 */
#include "game/missions/Achievement.h"

#include <utility>

Achievement::Achievement(int id_, std::string googleId_, std::string title_,
                         std::string description_, int target_, int current_)
    : id(id_),
      googleId(std::move(googleId_)),
      title(std::move(title_)),
      description(std::move(description_)),
      target(target_),
      current(current_),
      unlocked(current_ == target_) {}

Achievement* Achievement::create(int id, const std::string& title, const std::string& description,
                                 int target, int current) {
    return create(id, "", title, description, target, current);
}

Achievement* Achievement::create(int id, const std::string& googleId, const std::string& title,
                                 const std::string& description, int target, int current) {
    auto* record = new Achievement(id, googleId, title, description, target, current);
    // The new record belongs to the autorelease pool, so a caller that keeps it must take its own
    // reference.
    record->autorelease();
    return record;
}

// The flag is set before the listener runs, so the listener already sees getCurrent() equal to the
// target, and progress reported from inside it cannot complete the mission twice.
int Achievement::complete() {
    unlocked = true;
    if (showListener) showListener(this);
    return id;
}

int Achievement::increaseProgress(int amount) {
    if (unlocked) return id;
    current += amount;
    if (current >= target) return complete();
    return id - 1;
}

// Here `current` is the starting mark and is not changed: with target 2000 and mark 0, 1999 is not
// enough and 2000 completes.
int Achievement::checkProgress(int value) {
    if (unlocked) return id;
    if (value - current >= target) return complete();
    return id - 1;
}

void Achievement::reset() { reset(0); }

void Achievement::reset(int value) {
    if (!unlocked) current = value;
}
