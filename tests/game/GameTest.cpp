/*
 * Builds a repeatable game world around each test and gives the tests the means to drive it frame
 * by frame. The stage, store, audio, random source and caches are shared by the whole process, so
 * SetUp and TearDown put them back by hand and anything they leave out carries over to the next
 * test. Taps and the back key are only queued on the stage, and the frame that follows delivers
 * them.
 */
#include "GameTest.h"

#include <algorithm>
#include <cstdlib>

#include "engine/audio/Audio.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Random.h"
#include "engine/core/Stage.h"
#include "engine/core/Store.h"
#include "engine/core/View.h"
#include "engine/scene/BitmapFont.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "game/app/AppDelegate.h"
#include "game/app/Language.h"
#include "game/app/SoundManager.h"
#include "game/autoplay/RunRecorder.h"
#include "game/play/GameData.h"
#include "game/play/GameScene.h"

using namespace engine;

// Looks for one file only and takes it as a sign that the whole asset build is there.
bool GameTest::assetsAvailable() {
    return std::filesystem::exists(std::filesystem::path(TWINSTALKS_ASSET_DIR) / "chars.plist");
}

void GameTest::SetUp() {
    Stage* stage = Stage::getInstance();
    stage->reset();
    stage->setView(View::createWithRect("test", Rect(0, 0, 480, 800)));
    stage->getView()->setFrameSize(480, 800);
    stage->getView()->setDesignResolutionSize(AppDelegate::DESIGN_WIDTH, AppDelegate::DESIGN_HEIGHT,
                                              ResolutionPolicy::FixedWidth);
    stage->setAnimationInterval(AppDelegate::FRAME_INTERVAL);
    stage->setBackKeyHandler([] { GameScene::dispatchBackKey(); });
    GameScene::setRunListener(RunRecorder::getInstance());  // as the app delegate does
    stage->setFocusHandler([](bool focused) {
        // Made on the first focus change and then kept for the rest of the process.
        static AppDelegate app;  // only its lifecycle handlers are used here
        if (focused) {
            app.applicationWillEnterForeground();
        } else {
            app.applicationDidEnterBackground();
        }
    });

    // mkdtemp writes the final name into this array, so it cannot be a string literal. On failure
    // it returns null, and storePath stays empty.
    char pattern[] = "/tmp/twinstalks-test-XXXXXX";
    const char* dir = mkdtemp(pattern);
    storePath = dir ? dir : "";
    // The store outlives a test, so the values of the last one are dropped before the new folder
    // is opened.
    Store::getInstance()->clearInMemory();
    Store::getInstance()->open(storePath);

    auto backend = std::make_unique<RecordingAudioBackend>();
    // Taken before the move, because Audio owns the backend from then on. The pointer is good only
    // until another backend is set.
    recorder = backend.get();
    Audio::getInstance()->setBackend(std::move(backend));
    SoundManager::sharedSoundManager()->reload();

    Random::seed(12345);
    FileUtils::getInstance()->setSearchPaths({TWINSTALKS_ASSET_DIR});
    // The sheets are loaded by the first test and shared by the later ones.
    if (SpriteFrameCache::getInstance()->size() == 0) {
        for (const char* sheet : AppDelegate::SHEETS) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    }
    GameData::getInstance()->resetData();
    AutoreleasePool::getInstance()->drain();
}

void GameTest::TearDown() {
    Stage::getInstance()->reset();
    // Undoes any language a test has chosen, which would otherwise reach the next one.
    Language::getInstance()->setForced("");
    Language::getInstance()->use(Language::ENGLISH);
    AutoreleasePool::getInstance()->drain();
    std::error_code ignored;
    // The error code overload reports a failed removal instead of throwing, and the empty path
    // left by a failed mkdtemp is passed over.
    if (!storePath.empty()) std::filesystem::remove_all(storePath, ignored);
}

void GameTest::reopenStore() {
    Store::getInstance()->clearInMemory();
    Store::getInstance()->open(storePath);
}

void GameTest::runFrames(int count) {
    Stage* stage = Stage::getInstance();
    // Each frame gets the fixed interval and not the clock, so the same count always advances the
    // game by the same time.
    for (int i = 0; i < count; ++i) stage->mainLoop(stage->getAnimationInterval());
}

void GameTest::runSeconds(double seconds) {
    const double interval = Stage::getInstance()->getAnimationInterval();
    // Rounds to the nearest frame: 0.34 s at 1/60 s is 20.4 and runs 20 frames.
    runFrames(static_cast<int>(seconds / interval + 0.5));
}

void GameTest::tap(Vec2 point) {
    Stage* stage = Stage::getInstance();
    // Both halves are posted before any frame runs, so the press and the release arrive within the
    // same one.
    stage->postTouch(TouchPhase::Began, 0, point);
    stage->postTouch(TouchPhase::Ended, 0, point);
    runFrames(1);
}

void GameTest::pressBack() {
    Stage::getInstance()->postBackKey();
    runFrames(1);
}

GameScene* GameTest::startRun(bool withHelp) {
    // This has to be set before the scene is created. With help wanted, the flag is left as it is.
    if (!withHelp) GameScene::setFirstPlay(false);
    Stage* stage = Stage::getInstance();
    // As the game's own buttons do: the old run goes before the new one is built, since a play
    // scene's teardown deletes whatever pools and overlay are current.
    if (!stage->getSceneStack().empty()) {
        while (stage->getSceneStack().size() > 1) stage->popScene();
        stage->replaceScene(Scene::create());
    }
    Scene* scene = GameScene::createScene();
    if (stage->getSceneStack().empty()) {
        stage->runWithScene(scene);
    } else {
        stage->replaceScene(scene);
    }
    runFrames(1);
    return GameScene::getCurrent();
}

bool GameTest::playedEffect(const std::string& name) const {
    const auto& log = recorder->getLog();
    // Matches a whole log entry, so part of a name does not count. The recorder is new for each
    // test, so a match comes from this one.
    return std::find(log.begin(), log.end(), "playEffect " + name) != log.end();
}
