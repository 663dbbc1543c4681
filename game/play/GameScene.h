#pragma once

#include "engine/input/TouchListener.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

class Achievement;
class BambooParallax;
class GameData;
class HighscoreFlag;
class PandaSprite;
class RSprite;
class RunListener;
class SpawnHandler;
class UnlockAchievementFlag;
class Weather;
namespace engine { class Scheduler; }

// One run: builds the scenery, the panda, the spawn director, the overlay and every pool, wires
// their callbacks, and drives the run from its per-frame step (stalks, backdrop, run data, and
// the scheduler's time scale with its slow- and fast-motion ramps).
class GameScene : public engine::Layer {
public:
    static constexpr float SLOW_MOTION_RAMP = 0.25f;
    static constexpr float FAST_MOTION_RAMP = 0.5f;
    static constexpr int MAX_LEVEL_FOR_SPEED = 240;
    static constexpr int FAST_SPEED = 800;
    static constexpr float BACKDROP_DRIFT = 0.01f;  // of the game speed

    static engine::Scene* createScene();
    static GameScene* create();
    bool init() override;

    // The play scene alive now (on stage or under a dialog), or none.
    static GameScene* getCurrent();
    // Whether the process has not yet shown a play scene (the first one opens the help).
    static bool isFirstPlay();
    static void setFirstPlay(bool first);
    // Who is told of every run's beginning, taps, frames, suspensions, kills, end (the run
    // recorder; none: nobody). Set once for the process, before the first play scene.
    static void setRunListener(RunListener* listener);

    void onEnter() override;
    void onExit() override;
    using engine::Node::visit;
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform, float parentOpacity) override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch);

    void setSlowMotion(bool on);
    void setFastMotion(bool on);
    void onChangeSpeedGame(int speed);
    int onCheckBonus(int kind);
    void onGameStageChanged(int level);
    void onChangeDistance(int total);
    void show(Achievement* achievement);

    void onGameOver(int reason);
    void onGetHighscore();
    void back();
    // The back key: the shown play scene's back(), otherwise pop the top scene.
    static void dispatchBackKey();
    // The desktop window lost focus: a live run on top pauses as the back key would pause it;
    // anything else stays as it is.
    static void pauseForFocusLoss();

    void changeSeason(int newSeason, bool animated);
    void onChangeSeason(int newSeason);
    void clearAllObstacts();

    PandaSprite* getPanda() const { return panda; }
    BambooParallax* getBambooLeft() const { return bambooLeft; }
    BambooParallax* getBambooRight() const { return bambooRight; }
    RSprite* getBackground() const { return background; }
    SpawnHandler* getSpawnHandler() const { return spawnHandler; }
    HighscoreFlag* getHighscoreFlag() const { return highscoreFlag; }
    UnlockAchievementFlag* getUnlockAchievementFlag() const { return unlockAchievementFlag; }
    Weather* getWeather() const { return weather; }
    engine::ColorLayer* getFlashLayer() const { return flashLayer; }
    float getTimeScale() const { return timeScale; }
    bool isRunning() const { return running; }
    bool isSlowMotion() const { return slowMotion; }
    bool isFastMotion() const { return fastMotion; }
    float getSlowMotionTime() const { return slowMotionTime; }
    float getFastMotionTime() const { return fastMotionTime; }
    int getSeason() const { return season; }

protected:
    GameScene() = default;
    ~GameScene() override;

private:
    void pushPause();

    RSprite* background = nullptr;
    BambooParallax* bambooLeft = nullptr;
    BambooParallax* bambooRight = nullptr;
    HighscoreFlag* highscoreFlag = nullptr;
    PandaSprite* panda = nullptr;
    float timeScale = 1;
    engine::ColorLayer* flashLayer = nullptr;
    SpawnHandler* spawnHandler = nullptr;
    bool running = true;
    bool keepPictureForHelp = false;  // the help page was just asked for: see visit
    bool slowMotion = false;
    bool fastMotion = false;
    float slowMotionTime = 0;
    float fastMotionTime = 0;
    GameData* gameData = nullptr;
    engine::Scheduler* scheduler = nullptr;
    UnlockAchievementFlag* unlockAchievementFlag = nullptr;
    Weather* weather = nullptr;
    int season = 0;
    engine::RefPtr<engine::TouchListener> touchListener;
};
