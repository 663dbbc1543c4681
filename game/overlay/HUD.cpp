/*
 * Builds and updates the display over the play scene: a score panel on the left, a panel with the
 * pause button on the right, and a row of streak icons above the left panel. The constructor
 * creates every icon up front and hides it, and showBonus later only switches icons on and off.
 * Panels and icons are added to the given parent, while the button and score text are children of
 * their panels. One shared instance is reached through getInstance, so newInstance has to come
 * first.
 */
#include "game/overlay/HUD.h"

#include <algorithm>
#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/core/Stage.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "game/app/SoundManager.h"
#include "game/app/UI.h"
#include "game/spawn/EnemySprite.h"
#include "game/sprites/AnimatedSprite.h"

using namespace engine;

namespace {

// Null before newInstance and again after deleteInstance, so users of getInstance have to allow
// for that.
HUD* gInstance = nullptr;

constexpr const char* kPanelFrame = "hud_score.png";
constexpr const char* kPauseFrame = "b_pause.png";
constexpr const char* kFont = "pandafont.fnt";
constexpr float kPauseBelowCentre = 18;
constexpr float kLabelScale = 0.5f;
constexpr Vec2 kLabelPosition{75, 25};

constexpr float kIconScale = 0.6f;
constexpr float kIconAbovePanel = 2;
constexpr int kBirdFrames = 6;
constexpr double kBirdFrameTime = 0.045;
constexpr float kBirdLeft = 10, kBirdSpacing = 45;
constexpr int kSquirrelFrames = 7;
constexpr double kSquirrelFrameTime = 0.06;
constexpr float kSquirrelLeft = 5, kSquirrelSpacing = 50;
constexpr float kWatermelonLeft = 10, kWatermelonSpacing = 55;
constexpr float kWatermelonTurn = 0.5f;
constexpr float kWatermelonPulse = 0.7f;

}  // namespace

HUD* HUD::newInstance(Node* parent) {
    gInstance = new HUD(parent);
    return gInstance;
}

HUD* HUD::getInstance() { return gInstance; }

void HUD::deleteInstance() {
    delete gInstance;
    // Cleared so that getInstance does not hand out a deleted object; a second call then deletes
    // null, which does nothing.
    gInstance = nullptr;
}

HUD::HUD(Node* parent) {
    const float W = Stage::getInstance()->getVisibleSize().width;

    scorePanelRight = Sprite::createWithSpriteFrameName(kPanelFrame);
    scorePanelRight->setAnchorPoint(Vec2::ANCHOR_TOP_LEFT);
    const Size panel = scorePanelRight->getContentSize();
    // The anchor is the top left corner, so a y equal to the panel's height rests its bottom edge
    // on 0. On a screen 960 wide, a panel 150 wide starts at x = 810.
    scorePanelRight->setPosition(W - panel.width, panel.height);
    if (parent) parent->addChild(scorePanelRight);

    scorePanelLeft = Sprite::createWithSpriteFrameName(kPanelFrame);
    scorePanelLeft->setAnchorPoint(Vec2::ANCHOR_TOP_LEFT);
    scorePanelLeft->setPosition(0, scorePanelLeft->getContentSize().height);
    if (parent) parent->addChild(scorePanelLeft);

    // The callback holds this object's bare pointer, so the button must not be pressed after the
    // HUD has been deleted.
    pauseButton = UI::CreateButtonScaleState(kPauseFrame, [this](Node*) { onPause(); });
    pauseButton->setName("pause");
    // Measured inside the right panel, because the menu is that panel's child and sits at its
    // origin.
    pauseButton->setPosition(panel.width * 0.5f, panel.height * 0.5f - kPauseBelowCentre);
    Menu* menu = Menu::create({pauseButton});
    menu->setPosition(0, 0);
    scorePanelRight->addChild(menu);

    // The digits are only a first text; the constructor's last step replaces them with "0". The
    // label may be null, which is why its later uses check it.
    scoreLabel = Label::createWithBMFont(kFont, "123", TextHAlignment::Left);
    if (scoreLabel) {
        scoreLabel->setColor(Color3B{0, 0, 0});
        scorePanelLeft->addChild(scoreLabel);
        scoreLabel->setScale(kLabelScale);
        scoreLabel->setPosition(kLabelPosition);
    }

    // The panel's top in the parent's coordinates, which the icons need because they are added to
    // the parent and not to the panel.
    const float top = scorePanelLeft->getBoundingBox().getMaxY();
    const float y = top + kIconAbovePanel;
    for (int i = 0; i < SLOTS; ++i) {
        AnimatedSprite* bird = UI::createAnimatedSprite("bird_", kBirdFrames);
        bird->setScale(kIconScale);
        // The box is measured after scaling. A frame 60 wide counts as 36, so the slots stand at
        // 18 + 10 = 28, then 73 and 118. Setting the scale later would shift the row.
        bird->setPosition(bird->getBoundingBox().size.width * 0.5f + kBirdLeft + kBirdSpacing * i, y);
        bird->animate(kBirdFrameTime, true);
        bird->setVisible(false);
        if (parent) parent->addChild(bird);
        birdIcons[i] = bird;

        AnimatedSprite* squirrel = UI::createAnimatedSprite("squirrel_", kSquirrelFrames);
        squirrel->setScale(kIconScale);
        squirrel->setPosition(squirrel->getBoundingBox().size.width * 0.5f + kSquirrelLeft + kSquirrelSpacing * i, y);
        squirrel->animate(kSquirrelFrameTime, true);
        squirrel->setVisible(false);
        if (parent) parent->addChild(squirrel);
        squirrelIcons[i] = squirrel;

        // This row measures the unscaled picture, unlike the two animated rows.
        Sprite* watermelon = Sprite::createWithSpriteFrameName("watermelon.png");
        watermelon->setScale(kIconScale);
        // For a picture 60 wide the slots stand at 30 + 10 = 40, then 95 and 150, whatever the
        // icon scale is.
        watermelon->setPosition(watermelon->getContentSize().width * 0.5f + kWatermelonLeft + kWatermelonSpacing * i, y);
        // Two endless actions run side by side, one turning the icon fully every half second, the
        // other growing it to full size and back in 1.4 seconds. They are started once here;
        // showBonus does not restart them as it does the animated icons.
        watermelon->runAction(RepeatForever::create(RotateBy::create(kWatermelonTurn, 360)));
        watermelon->runAction(RepeatForever::create(Sequence::create({
            EaseQuadraticActionIn::create(ScaleTo::create(kWatermelonPulse, 1.0f)),
            EaseQuadraticActionIn::create(ScaleTo::create(kWatermelonPulse, kIconScale)),
        })));
        watermelon->setVisible(false);
        if (parent) parent->addChild(watermelon);
        watermelonIcons[i] = watermelon;
    }

    setEnable(true);
    if (scoreLabel) scoreLabel->setString("0");
}

void HUD::onPause() {
    // The click sounds even when no listener is set, and comes before the listener has a chance to
    // leave the scene.
    SoundManager::sharedSoundManager()->playSound("click.mp3");
    // A copy: the listener may replace itself.
    if (std::function<void()> listener = pauseListener) listener();
}

// Affects the pause button alone; the score and icons go on updating.
void HUD::setEnable(bool enabled) { pauseButton->setEnabled(enabled); }

// A negative value leaves the last score standing. The largest int has 10 digits, so with its end
// mark it fits the 16 bytes.
void HUD::onChangeDistance(int value) {
    if (value < 0 || !scoreLabel) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    scoreLabel->setString(text);
}

// Shows `count` icons of one kind from the left. Every row is hidden first, because the three rows
// share the same place and a shorter or different streak would otherwise leave old icons behind.
void HUD::showBonus(int kind, int count) {
    for (int i = 0; i < SLOTS; ++i) {
        birdIcons[i]->setVisible(false);
        squirrelIcons[i]->setVisible(false);
        watermelonIcons[i]->setVisible(false);
    }
    // A streak never exceeds three; anything outside 0..3 is kept inside the row.
    const int shown = std::clamp(count, 0, SLOTS);
    // A count of 2 lights slots 0 and 1, a count of 5 is cut to the whole row, and 0 leaves
    // everything hidden.
    for (int i = 0; i < shown; ++i) {
        switch (kind) {
            case EnemySprite::KIND_BIRD:
                // Showing first: hiding an animated sprite stops its animation.
                birdIcons[i]->setVisible(true);
                birdIcons[i]->animate(kBirdFrameTime, true);
                break;
            case EnemySprite::KIND_FOX:
                squirrelIcons[i]->setVisible(true);
                squirrelIcons[i]->animate(kSquirrelFrameTime, true);
                break;
            case EnemySprite::KIND_WATERMELON:
                watermelonIcons[i]->setVisible(true);
                break;
            default:
                // An unknown kind has no icons, and since all rows were hidden above, the display
                // stays empty.
                return;
        }
    }
}

// Gives an empty string when the label could not be created.
std::string HUD::getScoreText() const { return scoreLabel ? scoreLabel->getString() : std::string(); }

bool HUD::isPauseEnabled() const { return pauseButton->isEnabled(); }

// Counts from the icons' own visibility and not from a stored number, so after showBonus with two
// foxes it gives 2 for foxes and 0 for the other kinds.
int HUD::countShownIcons(int kind) const {
    int count = 0;
    for (int i = 0; i < SLOTS; ++i) {
        // The casts give all branches one pointer type. An unknown kind yields null, which the
        // check below skips, so its count is 0.
        const Node* icon = kind == EnemySprite::KIND_BIRD ? static_cast<const Node*>(birdIcons[i])
                           : kind == EnemySprite::KIND_FOX ? static_cast<const Node*>(squirrelIcons[i])
                           : kind == EnemySprite::KIND_WATERMELON ? static_cast<const Node*>(watermelonIcons[i])
                                                      : nullptr;
        if (icon && icon->isVisible()) ++count;
    }
    return count;
}

// A slot outside the row gives null instead of reading past the array; the other two icon getters
// keep the same rule.
AnimatedSprite* HUD::getBirdIcon(int slot) const {
    return slot >= 0 && slot < SLOTS ? birdIcons[slot] : nullptr;
}

AnimatedSprite* HUD::getSquirrelIcon(int slot) const {
    return slot >= 0 && slot < SLOTS ? squirrelIcons[slot] : nullptr;
}

Sprite* HUD::getWatermelonIcon(int slot) const {
    return slot >= 0 && slot < SLOTS ? watermelonIcons[slot] : nullptr;
}
