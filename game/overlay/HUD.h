#pragma once

#include <array>
#include <functional>
#include <string>
#include "engine/scene/MenuItemSprite.h"

namespace engine {
class Label;
class MenuItemSprite;
class Node;
class Sprite;
}  // namespace engine
class AnimatedSprite;

// The in-run overlay: two score panels in the lower corners, the running score on the left one,
// the pause button on the right one, and a row of streak icons above the left panel. A plain
// object that puts its sprites on a parent node the play scene hands over; the scene graph owns
// the sprites, the overlay only points at them.
class HUD final {
public:
    static constexpr int SLOTS = 3;

    // Builds an overlay on `parent` and makes it current; an earlier one is left alone.
    static HUD* newInstance(engine::Node* parent);
    static HUD* getInstance();
    // Deletes the current overlay (its sprites stay with the scene graph).
    static void deleteInstance();

    explicit HUD(engine::Node* parent);
    ~HUD() = default;
    HUD(const HUD&) = delete;
    HUD& operator=(const HUD&) = delete;

    virtual std::function<void()> getPauseListener() const { return pauseListener; }
    virtual void setPauseListener(const std::function<void()>& listener) { pauseListener = listener; }

    void setEnable(bool enabled);
    // Receives the run's total score; negative values are ignored.
    void onChangeDistance(int value);
    // Shows the first `count` icons of the streak `kind` (0 bird, 1 fox, 6 watermelon) and hides
    // every other icon; count 0 clears the row.
    void showBonus(int kind, int count);

    // What the overlay shows, for tests and the driver's dump.
    std::string getScoreText() const;
    bool isPauseEnabled() const;
    // How many icons of `kind` are visible (0 for kinds without icons).
    int countShownIcons(int kind) const;
    engine::MenuItemSprite* getPauseButton() const { return pauseButton; }
    engine::Sprite* getScorePanelLeft() const { return scorePanelLeft; }
    engine::Sprite* getScorePanelRight() const { return scorePanelRight; }
    engine::Label* getScoreLabel() const { return scoreLabel; }
    AnimatedSprite* getBirdIcon(int slot) const;
    AnimatedSprite* getSquirrelIcon(int slot) const;
    engine::Sprite* getWatermelonIcon(int slot) const;

private:
    void onPause();

    engine::MenuItemSprite* pauseButton = nullptr;
    engine::Sprite* scorePanelRight = nullptr;
    engine::Sprite* scorePanelLeft = nullptr;
    engine::Label* scoreLabel = nullptr;
    std::array<AnimatedSprite*, SLOTS> birdIcons{};
    std::array<AnimatedSprite*, SLOTS> squirrelIcons{};
    std::array<engine::Sprite*, SLOTS> watermelonIcons{};
    std::function<void()> pauseListener;
};
