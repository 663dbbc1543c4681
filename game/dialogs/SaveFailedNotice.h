#pragma once

namespace engine {
class Node;
class Label;
}  // namespace engine

// A small line on the title screen or the game-over dialog when the game could not save
// (a full or read-only disk): shown once for each run of failed saves, so the player knows a
// new best may be lost, without a dialog in the way. Saving is tried again at every change.
class SaveFailedNotice {
public:
    static constexpr const char* NAME = "saveFailedNotice";
    // Its text in the tables, in the player's language.
    static constexpr const char* TEXT_KEY = "notice.save_failed";

    // Adds the line to `parent`, centred at (x, y), when there is something new to tell; null
    // otherwise.
    static engine::Label* addIfNeeded(engine::Node* parent, float x, float y);
    // Forgets what was shown (tests).
    static void reset();
};
