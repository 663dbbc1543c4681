#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"

// One mission of the ladder: a goal, its progress within the current run, and whether it has
// been completed for good.
class Achievement : public engine::Ref {
public:
    using ShowListener = std::function<void(Achievement*)>;

    // Autoreleased; `unlocked` starts as (current == target).
    static Achievement* create(int id, const std::string& title, const std::string& description,
                               int target, int current);
    static Achievement* create(int id, const std::string& googleId, const std::string& title,
                               const std::string& description, int target, int current);

    int getId() const { return id; }
    const std::string& getGoogleId() const { return googleId; }
    const std::string& getTitle() const { return title; }
    const std::string& getDescription() const { return description; }
    int getTarget() const { return target; }
    int getCurrent() const { return unlocked ? target : current; }
    void setCurrent(int value) { current = value; }
    bool isUnlocked() const { return unlocked; }
    void setUnlocked(bool value) { unlocked = value; }

    // Both return `id` when the mission is (or already was) completed, `id` - 1 otherwise.
    int increaseProgress(int amount);
    int checkProgress(int value);
    void reset();
    void reset(int value);

    virtual ShowListener getShowListener() const { return showListener; }
    virtual void setShowListener(const ShowListener& listener) { showListener = listener; }

private:
    Achievement(int id, std::string googleId, std::string title, std::string description,
                int target, int current);
    int complete();

    int id;
    std::string googleId;
    std::string title;
    std::string description;
    int target;
    int current;
    bool unlocked;
    ShowListener showListener;
};
