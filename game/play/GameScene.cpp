/*
 * Builds one run of the game and steers it through callbacks. Each frame's update feeds time to
 * the run data; the distance that comes back through onChangeDistance goes to the HUD and may
 * advance the season, while the panda's reports arrive in onCheckBonus and onGameOver. A new
 * season and a new best score both clear the enemies under slow motion, and update alone turns the
 * motion flags into the shared scheduler's time scale. The pools and the HUD are singletons that
 * init creates and the destructor deletes, so handlers look them up again and mostly test for
 * null. onGameOver works in two parts: reason 0 starts the fall, and another value opens the
 * closing dialog.
 */
#include "game/play/GameScene.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/core/Create.h"
#include "engine/core/Stage.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/TextureCache.h"
#include "game/app/Language.h"
#include "game/app/SoundManager.h"
#include "game/dialogs/GameOverScene.h"
#include "game/dialogs/HelpScene.h"
#include "game/dialogs/PauseScene.h"
#include "game/missions/MyAchievement.h"
#include "game/overlay/HUD.h"
#include "game/overlay/HighscoreFlag.h"
#include "game/overlay/PoolExplosion.h"
#include "game/overlay/PoolShadow.h"
#include "game/overlay/PoolTextAlert.h"
#include "game/overlay/UnlockAchievementFlag.h"
#include "game/panda/PandaSprite.h"
#include "game/play/BambooParallax.h"
#include "game/play/GameData.h"
#include "game/play/PlayerStats.h"
#include "game/play/RunListener.h"
#include "game/play/Weather.h"
#include "game/spawn/EnemySprite.h"
#include "game/spawn/ItemSprite.h"
#include "game/spawn/KNotSprite.h"
#include "game/spawn/LaundrySprite.h"
#include "game/spawn/PoolBulletEnemy.h"
#include "game/spawn/PoolEnemy.h"
#include "game/spawn/PoolItem.h"
#include "game/spawn/PoolKNot.h"
#include "game/spawn/PoolLaundry.h"
#include "game/spawn/SpawnHandler.h"
#include "game/spawn/WatermelonSprite.h"
#include "game/sprites/RSprite.h"

using namespace engine;

namespace {

// Set by init and cleared by the destructor only if it still names the scene being destroyed, so
// an old scene that goes late doesn't wipe out its successor.
GameScene* gCurrent = nullptr;
bool gFirstPlay = true;
// Not owned: nothing here deletes it, and every use tests for null first.
RunListener* gRunListener = nullptr;

// Action tags of what the play scene runs on itself.
constexpr int kPausePendingTag = 1;
constexpr int kHighscorePauseTag = 2;
constexpr float kBackDelay = 0.1f;
constexpr float kHighscorePause = 1.5f;
// Flash timing in seconds of action time: opaque at 0.3, slow motion off at 0.8, hidden at 1.8.
constexpr float kFlashIn = 0.3f;
constexpr float kFlashHold = 0.5f;
constexpr float kFlashOut = 1.0f;
constexpr float kPlayMusicVolume = 0.25f;

// The first three names are loaded as they stand, while the banner goes through Language::frame.
// The weather code is handed to Weather::load; season 0 uses the same -1 that init loads.
struct SeasonArt {
    const char* left;
    const char* right;
    const char* backdrop;
    const char* banner;
    int weather;
};
// Codes 4 to 7 repeat the art of 0 to 3.
constexpr SeasonArt kSeasonArt[4] = {
    {"bamboo_left.png", "bamboo_right.png", "background.png", "new_high_score0.png", -1},
    {"peach_left.png", "peach_right.png", "background1.png", "new_high_score1.png", 0},
    {"chestnut_left.png", "chestnut_right.png", "background2.png", "new_high_score2.png", 1},
    {"phong_left.png", "phong_right.png", "background3.png", "new_high_score3.png", 2},
};

// A row applies when the season equals `from` and the distance is strictly greater than `above`:
// in season 0, 2000 changes nothing and 2001 leads to season 3. No two rows share a `from`, so at
// most one can match. The whole path is 0, 3, 2, 1, 4, 7, 6, 5.
struct SeasonStep {
    int from;
    int above;
    int to;
};
// Tested in this order; season 5 is final.
constexpr SeasonStep kSeasonSchedule[] = {{0, 2000, 3},  {3, 5000, 2},   {2, 9000, 1},  {1, 14000, 4},
                                          {4, 20000, 7}, {7, 27000, 6}, {6, 35000, 5}};

// The parent holds the new layer; the pointer returned is for passing on to a pool or the HUD,
// which puts its sprites at that depth.
Node* addLayer(Node* parent, int z) {
    Node* layer = Node::create();
    parent->addChild(layer, z);
    return layer;
}

}  // namespace

// The play layer must be a direct child of the scene, because the back key and the focus-loss
// pause look for it among the running scene's children. If the layer can't be made, the scene
// comes back empty.
Scene* GameScene::createScene() {
    Scene* scene = Scene::create();
    if (GameScene* layer = GameScene::create()) scene->addChild(layer);
    return scene;
}

GameScene* GameScene::create() {
    return engine::created(new GameScene());
}

GameScene* GameScene::getCurrent() { return gCurrent; }
void GameScene::setRunListener(RunListener* listener) { gRunListener = listener; }

bool GameScene::isFirstPlay() { return gFirstPlay; }
// Setting it to true makes the next onEnter open the help page again.
void GameScene::setFirstPlay(bool first) { gFirstPlay = first; }

// Depth runs from the backdrop at 4 through stalks 6, knots 8, shared objects 10, shadows 12 and
// the panda 14 to the HUD at 22. The white flash at 15 therefore covers the world and the panda,
// but not the explosions, flags, alerts or HUD.
bool GameScene::init() {
    if (!Layer::init()) return false;
    // Replays: the run's seed goes into the random source before anything draws from it.
    if (gRunListener) gRunListener->beginRun(this);
    setName("GameScene");
    gCurrent = this;
    const Size visible = Stage::getInstance()->getVisibleSize();
    const float W = visible.width;

    background = RSprite::create("background.png");
    addChild(background, 4);
    background->setAnchorPoint(Vec2(0.5f, 0));
    background->setPosition(W * 0.5f, 0);

    bambooLeft = BambooParallax::create("bamboo_left.png", Vec2(0, 0));
    addChild(bambooLeft, 6);
    bambooRight = BambooParallax::create("bamboo_right.png", Vec2(1, 0));
    addChild(bambooRight, 6);
    bambooRight->setPosition(W, 0);

    PoolKNot::newInstance(addLayer(this, 8));
    // Enemies, laundry, watermelons and items share one layer, so they all lie above the knots and
    // below the shadows and the panda.
    Node* objects = addLayer(this, 10);
    PoolEnemy::newInstance(objects);
    PoolLaundry::newInstance(objects);
    PoolBulletEnemy::newInstance(objects);
    PoolItem::newInstance(objects);
    PoolShadow::newInstance(addLayer(this, 12));

    panda = PandaSprite::create();
    addChild(panda, 14);
    // The panda reports and the scene decides what follows. Kills and packs are passed to the run
    // listener alone; streaks come separately through the bonus callback, whose return value the
    // panda gets back.
    panda->setOnChangeSpeedGame([this](int speed) { onChangeSpeedGame(speed); });
    panda->setOnCheckBonus([this](int kind) { return onCheckBonus(kind); });
    panda->setOnGameOver([this](int reason) { onGameOver(reason); });
    panda->setOnKill([this](int kind, bool kong) {
        if (gRunListener) gRunListener->onKill(this, kind, kong);
    });
    panda->setOnPack([this] {
        if (gRunListener) gRunListener->onPack(this);
    });

    flashLayer = ColorLayer::create(Color4B{255, 255, 255, 255});
    addChild(flashLayer, 15);
    flashLayer->setVisible(false);

    PoolExplosion::newInstance(addLayer(this, 17));

    highscoreFlag = HighscoreFlag::create();
    addChild(highscoreFlag, 18);
    highscoreFlag->setPositionX(0);
    highscoreFlag->hide();
    unlockAchievementFlag = UnlockAchievementFlag::create();
    addChild(unlockAchievementFlag, 18);
    unlockAchievementFlag->resetSelf();

    PoolTextAlert::newInstance(addLayer(this, 20));

    spawnHandler = SpawnHandler::create();
    addChild(spawnHandler);
    spawnHandler->setState(SpawnHandler::State::Spawning);
    spawnHandler->setOnGameStageChanged([this](int level) { onGameStageChanged(level); });

    Sprite* foreground = Sprite::create("foreground.png");
    if (foreground) {
        foreground->setAnchorPoint(Vec2(0.5f, 0));
        foreground->setPosition(W * 0.5f, 0);
        addChild(foreground, 20);
    }

    weather = Weather::create();
    if (weather) {
        addChild(weather, 20);
        weather->load(-1);
    }

    HUD* hud = HUD::newInstance(addLayer(this, 22));
    hud->setPauseListener([this] { pushPause(); });

    gameData = GameData::getInstance();
    // The run data outlives the scene, so these setters replace whatever an older scene had bound.
    // They come before resetData, so a change reported from there on reaches this scene.
    gameData->setOnChangeDistance([this](int total) { onChangeDistance(total); });
    gameData->setOnGetHighscore([this] { onGetHighscore(); });
    gameData->getMyAchievement()->setListener([this](Achievement* a) { show(a); });

    running = true;
    slowMotion = false;
    fastMotion = false;
    timeScale = 1.0f;
    slowMotionTime = 0;
    fastMotionTime = 0;
    scheduler = Stage::getInstance()->getScheduler();

    gameData->resetData();
    spawnHandler->reset();

    // Read after resetData, so the scenery starts with the new run's speed and not one left by the
    // last fall. At 400 the stalks move at -400 and the backdrop at -4.
    const float speed = gameData->getSpeedGame();
    bambooLeft->setVelocity(-speed);
    bambooRight->setVelocity(-speed);
    background->setVelocityY(-speed * BACKDROP_DRIFT);

    if (foreground) {
        // Leaves the screen at exactly the stalks' speed.
        const float h = foreground->getContentSize().height;
        // Moving by its own height in height / speed seconds gives the game speed: 800 units at
        // speed 400 take 2 seconds, after which the sprite removes itself.
        foreground->runAction(Sequence::create({MoveBy::create(h / speed, Vec2(0, -h)), RemoveSelf::create()}));
    }

    // Set directly, since changeSeason returns at once when the season is already the one asked
    // for, and the pools would not be told.
    season = 0;
    PoolKNot::getInstance()->setSeason(0);
    PoolLaundry::getInstance()->setSeason(0);
    PoolEnemy::getInstance()->setSeason(0);

    sortAllChildren();
    return true;
}

// The listener hears of the end first, while the pools, the HUD and the run data can still be
// read. The singletons are deleted after that.
GameScene::~GameScene() {
    if (gRunListener) gRunListener->endRun(this);  // replays: a run left before its end
    PoolEnemy::deleteInstance();
    PoolBulletEnemy::deleteInstance();
    PoolExplosion::deleteInstance();
    PoolKNot::deleteInstance();
    PoolLaundry::deleteInstance();
    PoolShadow::deleteInstance();
    PoolTextAlert::deleteInstance();
    PoolItem::deleteInstance();
    HUD::deleteInstance();
    if (gCurrent == this) {
        // Unless a newer play scene has already bound them, the run data's and the ladder's
        // callbacks must not outlive this scene.
        gCurrent = nullptr;
        GameData* data = GameData::getInstance();
        data->setOnChangeDistance(nullptr);
        data->setOnGetHighscore(nullptr);
        data->getMyAchievement()->setListener(nullptr);
    }
}

void GameScene::onEnter() {
    Layer::onEnter();
    scheduleUpdate();
    SoundManager::sharedSoundManager()->setVolumeMusic(kPlayMusicVolume);
    // Made anew on every entry because onExit drops the old one. The pair keeps the listener
    // registered only while the scene is on stage, so taps meant for a dialog don't make the panda
    // jump.
    touchListener = TouchListener::create();
    touchListener->onTouchBegan = [this](Touch* touch) { return onTouchBegan(touch); };
    TouchDispatcher::getInstance()->addListenerWithSceneGraphPriority(touchListener, this);
    if (gFirstPlay) {
        // Cleared before the help is pushed: onEnter runs again when the run comes back, and would
        // otherwise open the help a second time.
        gFirstPlay = false;
        Stage::getInstance()->pushScene(HelpScene::createScene(this));
        keepPictureForHelp = true;
    }
}

void GameScene::visit(Renderer& renderer, const AffineTransform& parentTransform, float parentOpacity) {
    // The help page comes over the first run at the next frame: until it is whole, the screen
    // keeps the title rather than showing the run bare for a moment.
    if (keepPictureForHelp) {
        // Cleared at once, so the old picture is kept for a single frame.
        keepPictureForHelp = false;
        Stage::getInstance()->keepPicture();
    }
    Layer::visit(renderer, parentTransform, parentOpacity);
}

void GameScene::onExit() {
    Layer::onExit();
    // A dialog covers the run, whichever way it was opened: a pause the back key asked for
    // just before must not open a second one when the run comes back.
    stopAllActionsByTag(kPausePendingTag);
    // Replays cover the scene at the same frame too (the frames under a dialog do not count).
    if (gRunListener) gRunListener->onSuspend(this);
    if (touchListener) {
        TouchDispatcher::getInstance()->removeListener(touchListener);
        touchListener = nullptr;
    }
    // The scheduler is shared with whatever comes on stage next, which must not run at this run's
    // slow or fast rate. The first update after the return sets the scale again.
    Stage::getInstance()->getScheduler()->setTimeScale(1.0f);
}

// Returns true for an ignored tap as well, so the caller can't tell it from a jump.
bool GameScene::onTouchBegan(Touch* touch) {
    // Replays: the tap is recorded with its frame (and a live finger is ignored during one).
    if (gRunListener && !gRunListener->acceptTap(this, touch)) return true;
    panda->jump();
    return true;
}

void GameScene::update(float dt) {
    bambooLeft->update(dt);
    bambooRight->update(dt);
    const float H = Stage::getInstance()->getVisibleSize().height;
    // The backdrop drifts down until its top edge has sunk below the top of the screen; stopping
    // it there keeps the gap from growing.
    if (background->getVelocity() != Vec2::ZERO && background->getBoundingBox().getMaxY() < H) {
        background->setVelocity(Vec2::ZERO);
    }
    // Distance stops counting as soon as the fall begins, though update itself goes on.
    if (running) gameData->increaseDistance(dt);

    const float current = scheduler->getTimeScale();
    // dt arrives already scaled, so dividing by the scale gives back real time and keeps the ramps
    // from slowing or hurrying themselves: 0.008 at scale 0.5 counts as 0.016. A scale of zero is
    // left undivided.
    const float unscaled = current != 0 ? dt / current : dt;
    // Slow motion wins over fast motion, whose timer stands still meanwhile and goes on from where
    // it was.
    if (slowMotion) {
        // The cap applies on the frame after the timer passes it.
        if (slowMotionTime < SLOW_MOTION_RAMP) {
            slowMotionTime += unscaled;
        } else {
            slowMotionTime = SLOW_MOTION_RAMP;
        }
        // At the full ramp of 0.25 the factor is 1 - 0.5, half speed. A timer that overshoots to
        // 0.256 gives 0.488 for one frame before the cap brings it back to 0.5.
        scheduler->setTimeScale((1 - 2 * slowMotionTime) * timeScale);
    } else if (fastMotion) {
        if (fastMotionTime < FAST_MOTION_RAMP) {
            fastMotionTime += unscaled;
        } else {
            fastMotionTime = FAST_MOTION_RAMP;
        }
        // The full ramp of 0.5 doubles the speed. With the highest base scale of 1.5, the run then
        // goes at 3 times real time.
        scheduler->setTimeScale((1 + 2 * fastMotionTime) * timeScale);
    } else {
        // Leaving either motion has no ramp: the base scale returns on the next update.
        scheduler->setTimeScale(timeScale);
    }
    if (gRunListener) gRunListener->onFrame(this);  // replays: counts the run's frames
}

// Asking again for the state already set changes nothing, so a repeated request doesn't restart
// the ramp.
void GameScene::setSlowMotion(bool on) {
    if (on == slowMotion) return;
    slowMotion = on;
    slowMotionTime = 0;
}

void GameScene::setFastMotion(bool on) {
    if (on == fastMotion) return;
    fastMotion = on;
    fastMotionTime = 0;
}

// Exactly 800 turns fast motion on; any other speed turns it off, which also ends the fast motion
// a triple kill began.
void GameScene::onChangeSpeedGame(int speed) { setFastMotion(speed == FAST_SPEED); }

// Birds, foxes and watermelons build a streak, counted by the run data; any other kind breaks it,
// clears the particles and returns 0. The third kill resets the count for the next streak and
// starts the bonus, yet the caller still receives 3.
int GameScene::onCheckBonus(int kind) {
    HUD* hud = HUD::getInstance();
    if (kind == EnemySprite::KIND_BIRD || kind == EnemySprite::KIND_FOX || kind == EnemySprite::KIND_WATERMELON) {
        const int n = gameData->increaseEnemyKill(kind);
        panda->setEnableParticle(true, kind, n);
        if (hud) hud->showBonus(kind, n);
        if (n == 3) {
            gameData->resetKillEnemy();
            panda->setBonus(kind);
            setFastMotion(true);
        }
        return n;
    }
    gameData->resetKillEnemy();
    if (hud) hud->showBonus(kind, 0);
    panda->setEnableParticle(false, 0, 0);
    return 0;
}

void GameScene::onGameStageChanged(int level) {
    // Level 0 gives 1.0, level 120 gives 1.25, and 240 or more stays at 1.5. The next update
    // applies it, multiplied by any slow or fast motion.
    timeScale = 1 + static_cast<float>(std::min(level, MAX_LEVEL_FOR_SPEED)) / 480.0f;
}

void GameScene::onChangeDistance(int total) {
    if (HUD* hud = HUD::getInstance()) hud->onChangeDistance(total);
    for (const SeasonStep& step : kSeasonSchedule) {
        if (step.from == season && total > step.above) {
            changeSeason(step.to, true);
            // One step per call: changeSeason has already altered `season`, so going on could
            // match a later row at once. A jump from season 0 to 6000 reaches season 3 now and
            // season 2 on the next call.
            return;
        }
    }
}

void GameScene::show(Achievement* achievement) {
    unlockAchievementFlag->show(achievement);
    gameData->completeAchievement(achievement);
}

// Reason 0 means the fall begins: counting, spawning, the HUD and the back key stop, but the scene
// keeps moving. Any other reason ends the run and opens the dialog. The best is stored there only
// when the listener says the run is the player's own, so a replay can't set a record.
void GameScene::onGameOver(int reason) {
    if (reason != 0) {
        // The run has ended: its best is kept now, whatever happens to the program next.
        if (gRunListener && gRunListener->isPlayersRun()) gameData->storeBestScore();
        if (gRunListener) gRunListener->onGameOver(this);  // replays: the run's end
        Stage::getInstance()->pushScene(GameOverScene::createScene(this));
        return;
    }
    running = false;
    if (HUD* hud = HUD::getInstance()) hud->setEnable(false);
    spawnHandler->setState(SpawnHandler::State::Stopped);
    const float v = -gameData->setVelocityWhenFall();
    bambooLeft->setVelocity(v);
    bambooRight->setVelocity(v);
    background->setVelocityY(-v * BACKDROP_DRIFT);
    // The whole world moves up with the stalks; watermelons in flight keep their own motion.
    if (PoolItem* items = PoolItem::getInstance()) {
        for (auto& item : items->getListOnLive()) item->setVelocityY(v);
    }
    if (PoolKNot* knots = PoolKNot::getInstance()) {
        for (auto& knot : knots->getListOnLive()) knot->setVelocityY(v);
    }
    if (PoolLaundry* laundry = PoolLaundry::getInstance()) {
        for (auto& line : laundry->getListOnLive()) line->setVelocityY(v);
    }
    if (PoolEnemy* enemies = PoolEnemy::getInstance()) {
        for (auto& enemy : enemies->getListOnLive()) enemy->setVelocityY(v);
    }
    highscoreFlag->setVelocityY(v);
}

void GameScene::onGetHighscore() {
    // When the flag declines to show, nothing else happens: no pause, no clearing, no slow motion.
    if (!highscoreFlag->show()) return;
    highscoreFlag->setVelocityY(-gameData->getSpeedGame());
    spawnHandler->setState(SpawnHandler::State::Stopped);
    clearAllObstacts();
    auto* end = Sequence::create({DelayTime::create(kHighscorePause), CallFunc::create([this] {
                                      highscoreFlag->fadeToHide();
                                      setSlowMotion(false);
                                      // The panda may have begun to fall during the pause;
                                      // spawning must then stay stopped, as onGameOver left it.
                                      if (running) spawnHandler->setState(SpawnHandler::State::Spawning);
                                  })});
    end->setTag(kHighscorePauseTag);
    runAction(end);
    setSlowMotion(true);
}

void GameScene::pushPause() {
    // The dialog covers the run from the next frame on; a back-key pause due before then
    // must not stack a second dialog on this one.
    stopAllActionsByTag(kPausePendingTag);
    Stage::getInstance()->pushScene(PauseScene::createScene(this));
}

// The pause opens after a short delay, and another press within it restarts the wait instead of
// adding a second dialog. Once the fall has begun the request is ignored.
void GameScene::back() {
    if (!running) return;
    // Only a pause that an earlier press scheduled is cancelled: the end of a best-score pause
    // must still run, or the run would stay in slow motion with spawning off for good.
    stopAllActionsByTag(kPausePendingTag);
    auto* pause = Sequence::create({DelayTime::create(kBackDelay), CallFunc::create([this] { pushPause(); })});
    pause->setTag(kPausePendingTag);
    runAction(pause);
}

void GameScene::dispatchBackKey() {
    Stage* stage = Stage::getInstance();
    if (Scene* scene = stage->getRunningScene()) {
        for (const auto& child : scene->getChildren()) {
            if (auto* play = dynamic_cast<GameScene*>(child.get())) {
                play->back();
                return;
            }
            // Popping the game-over dialog would leave the player on a finished run that
            // ignores the back key: leave it through its home button instead.
            if (auto* over = dynamic_cast<GameOverScene*>(child.get())) {
                over->home();
                return;
            }
        }
    }
    // Any other scene on top is popped, so a dialog opened over a run gives the run back.
    stage->popScene();
}

void GameScene::pauseForFocusLoss() {
    // A replay's pauses are its recording's; one of the viewer's own would change the run.
    if (gRunListener && gRunListener->isPlayingBack()) return;
    if (Scene* scene = Stage::getInstance()->getRunningScene()) {
        for (const auto& child : scene->getChildren()) {
            if (auto* play = dynamic_cast<GameScene*>(child.get())) {
                // Goes through back() so that a falling panda isn't paused and repeated focus
                // losses don't stack dialogs.
                play->back();
                return;
            }
        }
    }
}

// Enemies and watermelons burst at once, while knots, laundry and scenery change later in
// onChangeSeason. With animation, that happens behind the opaque flash; without it, immediately.
void GameScene::changeSeason(int newSeason, bool animated) {
    if (newSeason == season) return;
    // Recorded before the flash starts, so distance reports arriving during it no longer match the
    // old season's row and can't start the same change twice.
    season = newSeason;
    PlayerStats::getInstance()->countSeason(newSeason);
    clearAllObstacts();
    spawnHandler->changeSeason(newSeason);
    if (!animated) {
        onChangeSeason(newSeason);
        return;
    }
    flashLayer->setVisible(true);
    flashLayer->setOpacity(0);
    // An earlier flash still fading would otherwise run its Hide in the middle of this one.
    flashLayer->stopAllActions();
    setSlowMotion(true);
    flashLayer->runAction(Sequence::create({FadeIn::create(kFlashIn),
                                            CallFunc::create([this, newSeason] { onChangeSeason(newSeason); }),
                                            DelayTime::create(kFlashHold),
                                            CallFunc::create([this] { setSlowMotion(false); }),
                                            FadeOut::create(kFlashOut), Hide::create()}));
}

// Old knots and laundry are removed before the pools learn the new season, so none in the old
// style remain. A code outside 0 to 7 still reaches the pools but leaves the scenery as it is.
// Season 7 takes row 7 % 4 = 3, the same art as season 3.
void GameScene::onChangeSeason(int newSeason) {
    if (PoolKNot* knots = PoolKNot::getInstance()) knots->killAll();
    if (PoolLaundry* laundry = PoolLaundry::getInstance()) laundry->killAll();
    if (PoolKNot* knots = PoolKNot::getInstance()) knots->setSeason(newSeason);
    if (PoolLaundry* laundry = PoolLaundry::getInstance()) laundry->setSeason(newSeason);
    if (PoolEnemy* enemies = PoolEnemy::getInstance()) enemies->setSeason(newSeason);
    if (newSeason < 0 || newSeason > 7) return;
    const SeasonArt& art = kSeasonArt[newSeason % 4];
    const Size visible = Stage::getInstance()->getVisibleSize();
    bambooLeft->changeTexture(art.left);
    bambooRight->changeTexture(art.right);
    if (Texture* texture = TextureCache::getInstance()->addImage(art.backdrop)) {
        background->setSpriteFrame(SpriteFrame::createWithTexture(texture));
    }
    // The old backdrop may have drifted down or been stopped by update, so the new one starts
    // again from the bottom with its drift restored.
    background->setPosition(visible.width * 0.5f, 0);
    background->setVelocityY(-gameData->getSpeedGame() * BACKDROP_DRIFT);
    highscoreFlag->setSpriteFrame(Language::getInstance()->frame(art.banner));
    if (weather) weather->load(art.weather);
}

// Only enemies and watermelons are cleared; knots, laundry and items stay. Each loop walks a copy
// of the live list, so a kill that changes the pool's own list can't upset the iteration. The box
// is read before getKilled, so the burst appears where the sprite was. Without an explosion pool
// they go without a burst.
void GameScene::clearAllObstacts() {
    PoolExplosion* bursts = PoolExplosion::getInstance();
    if (PoolEnemy* enemies = PoolEnemy::getInstance()) {
        auto live = enemies->getListOnLive();
        for (auto it = live.rbegin(); it != live.rend(); ++it) {
            EnemySprite* enemy = it->get();
            const Rect box = enemy->getBoundingBox();
            if (bursts) bursts->obtainKill(box.getMidX(), box.getMidY(), enemy->getType());
            enemy->getKilled(true);
        }
    }
    if (PoolBulletEnemy* melons = PoolBulletEnemy::getInstance()) {
        auto live = melons->getListOnLive();
        for (auto it = live.rbegin(); it != live.rend(); ++it) {
            WatermelonSprite* melon = it->get();
            const Rect box = melon->getBoundingBox();
            if (bursts) bursts->obtainKill(box.getMidX(), box.getMidY(), EnemySprite::KIND_WATERMELON);
            melon->getKilled(1);
        }
    }
}
