#pragma once

#include "game/sprites/RSprite.h"

// The new-best-score sign: waits above the top edge, scrolls down with the bamboo (the play
// scene gives it the game speed) while six fireworks go off, then fades. Shown once in its life.
class HighscoreFlag : public RSprite {
public:
    static constexpr int FIREWORKS = 6;
    static constexpr float FADE = 1.5f;

    static HighscoreFlag* create();
    bool init() override;

    // Starts the show; false (and nothing happens) when the flag was already shown.
    bool show();
    void hide();
    void fadeToHide();

    bool isShown() const { return shown; }

protected:
    HighscoreFlag() = default;

private:
    void firework(int i);

    bool shown = false;
};
