/*
 * Builds the title screen and moves between it, the player's run, the two pushed dialogs and the
 * run that plays itself. An idle clock, advanced by update and zeroed by touches and by onEnter,
 * starts the attract run once it reaches the set delay. startAttract puts the player's store,
 * first-play flag and recorder setting aside in file-level variables, and endAttract, called from
 * onEnter, puts them back. They live outside the class because the layer that starts the run is
 * replaced, and a newly built one does the restoring.
 */
#include "game/app/HomeScene.h"

#include "engine/core/Create.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/core/Stage.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "game/app/SoundManager.h"
#include "game/app/UI.h"
#include "game/autoplay/AttractOverlay.h"
#include "game/autoplay/RunRecorder.h"
#include "game/autoplay/ScratchStore.h"
#include "game/dialogs/SaveFailedNotice.h"
#include "game/dialogs/HighscoreScene.h"
#include "game/dialogs/OptionScene.h"
#include "game/play/GameScene.h"

using namespace engine;

namespace {

constexpr const char* kClick = "click.mp3";
constexpr float kTitleMusicVolume = 1.0f;
constexpr float kStripY = 10;

// In seconds. The setter turns negative values and NaN into 0, which switches the idle start off.
float gAttractDelay = 0;
// While the attract run plays: the player's store waits here, and so does the first-play flag
// (the attract run shows no help page, the player's first run still does).
ScratchStore gAttractStore;
bool gPlayerFirstPlay = true;
// The recorder's setting from before the attract run; it means something only while gAttractStore
// is active.
bool gKeepingRuns = true;

}  // namespace

void HomeScene::setAttractDelay(float seconds) { gAttractDelay = seconds > 0 ? seconds : 0; }
float HomeScene::getAttractDelay() { return gAttractDelay; }
// The active store doubles as the flag for the whole attract state, so there is no separate bool
// to keep in step with it.
bool HomeScene::isAttractRunning() { return gAttractStore.isActive(); }

Scene* HomeScene::createScene() {
    Scene* scene = Scene::create();
    // When create gives null the caller still gets a scene, only an empty one.
    if (HomeScene* layer = HomeScene::create()) scene->addChild(layer);
    return scene;
}

HomeScene* HomeScene::create() {
    return engine::created(new HomeScene());
}

bool HomeScene::init() {
    if (!Layer::init()) return false;
    setName("HomeScene");
    const Size visible = Stage::getInstance()->getVisibleSize();
    const float W = visible.width, H = visible.height;

    if (Sprite* poster = Sprite::create("poster.png")) {
        addChild(poster);
        poster->setPosition(W * 0.5f, H * 0.5f);
    }

    Sprite* left = Sprite::createWithSpriteFrameName("menu_left_hud.png");
    left->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    left->setPosition(0, kStripY);
    addChild(left);
    Sprite* right = Sprite::createWithSpriteFrameName("menu_right_hud.png");
    right->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    // Anchored at its left corner, so its own width is taken off to bring its right edge to the
    // screen's.
    right->setPosition(W - right->getContentSize().width, kStripY);
    addChild(right);

    MenuItemSprite* play = UI::CreateButtonScaleState("b_play.png", [this](Node*) { onPlay(); });
    play->setName("play");
    play->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    // Keeps 5 units clear of the right edge: on a screen 640 wide, a button 100 wide starts at
    // 535.
    play->setPosition(W - play->getContentSize().width - 5, 35);
    MenuItemSprite* record = UI::CreateButtonScaleState("b_record.png", [this](Node*) { onRecord(); });
    record->setName("record");
    record->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    record->setPosition(128, 25);
    MenuItemSprite* options = UI::CreateButtonScaleState("b_options.png", [this](Node*) { onOptions(); });
    options->setName("options");
    options->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    options->setPosition(32, 27);

    Menu* menu = Menu::create({play, record, options});
    // With the menu at the origin, the buttons' positions count as the layer's own coordinates.
    menu->setPosition(0, 0);
    addChild(menu);
    // Measured from the play button's top edge, so the button must have its final position before
    // this line.
    SaveFailedNotice::addIfNeeded(this, W * 0.5f, play->getBoundingBox().getMaxY() + 14);
    return true;
}

void HomeScene::onEnter() {
    Layer::onEnter();
    // Back from the attract run (its play scene is gone by now): the player's own values again.
    endAttract();
    SoundManager::sharedSoundManager()->setVolumeMusic(kTitleMusicVolume);
    // Each entry starts a fresh wait, whatever the clock showed when the screen was left.
    idleTime = 0;
    scheduleUpdate();
    // Any touch keeps the title screen awake; the buttons still take theirs.
    touchListener = TouchListener::create();
    touchListener->setSwallowTouches(false);
    touchListener->onTouchBegan = [this](Touch*) {
        idleTime = 0;
        // Only the start of a touch matters here; false gives up its later events.
        return false;
    };
    TouchDispatcher::getInstance()->addListenerWithSceneGraphPriority(touchListener, this);
}

void HomeScene::onExit() {
    Layer::onExit();
    // The listener's lambda holds a bare this, so it has to leave the dispatcher before the layer
    // can be destroyed.
    if (touchListener) {
        TouchDispatcher::getInstance()->removeListener(touchListener);
        touchListener = nullptr;
    }
}

void HomeScene::update(float dt) {
    // While the delay is 0 the clock stands still too, so getIdleTime does not grow.
    if (gAttractDelay <= 0) return;
    idleTime += dt;
    // With a delay of 20 and frames of 0.5 s, the fortieth update after a reset starts the run.
    if (idleTime >= gAttractDelay) startAttract();
}

void HomeScene::startAttract() {
    // A second start during the run would save the attract run's settings over the player's own.
    if (gAttractStore.isActive()) return;
    idleTime = 0;
    // Read before the next line overwrites it; endAttract restores this copy.
    gPlayerFirstPlay = GameScene::isFirstPlay();
    GameScene::setFirstPlay(false);
    gAttractStore.begin();
    gKeepingRuns = RunRecorder::getInstance()->isKeeping();
    RunRecorder::getInstance()->setKeeping(false);
    // The callback captures nothing, since this layer is replaced before it runs. The title screen
    // it builds calls endAttract on entering.
    Stage::getInstance()->replaceScene(
        AttractOverlay::createScene([] { Stage::getInstance()->replaceScene(HomeScene::createScene()); }));
}

// Does nothing on an ordinary entry. After an attract run the store goes back first, so the two
// settings are restored with the player's own store in place.
void HomeScene::endAttract() {
    if (!gAttractStore.isActive()) return;
    gAttractStore.end();
    GameScene::setFirstPlay(gPlayerFirstPlay);
    RunRecorder::getInstance()->setKeeping(gKeepingRuns);
}

// Replaces the title screen, whereas records and options are pushed on top and leave it on the
// stack to come back to.
void HomeScene::onPlay() {
    SoundManager::sharedSoundManager()->playSound(kClick);
    Stage::getInstance()->replaceScene(GameScene::createScene());
}

void HomeScene::onRecord() {
    SoundManager::sharedSoundManager()->playSound(kClick);
    Stage::getInstance()->pushScene(HighscoreScene::createScene(this));
}

void HomeScene::onOptions() {
    SoundManager::sharedSoundManager()->playSound(kClick);
    Stage::getInstance()->pushScene(OptionScene::createScene(this));
}
