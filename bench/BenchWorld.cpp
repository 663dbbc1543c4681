/*
 * Sets up the engine's and game's shared objects for a benchmark and takes them down again. open()
 * looks for the sheet files first, so unbuilt assets fail before anything is changed; it then
 * makes the store folder and prepares stage, store, audio, random source and art. The view must
 * have its sizes before the art scale is chosen from it. The stage and store are shared by the
 * process, so one world should be closed before the next opens.
 */
#include "BenchWorld.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "SilentAudioBackend.h"
#include "engine/audio/Audio.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Random.h"
#include "engine/core/Stage.h"
#include "engine/core/Store.h"
#include "engine/core/View.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/AppDelegate.h"
#include "game/autoplay/RunRecorder.h"
#include "game/app/SoundManager.h"
#include "game/play/GameData.h"
#include "game/play/GameScene.h"

using namespace engine;

std::string BenchWorld::assetDir() { return TWINSTALKS_ASSET_DIR; }

bool BenchWorld::open(Renderer* renderer, unsigned long long seed, std::string* error, int pixelsWide,
                      int pixelsHigh) {
    const std::filesystem::path assets(assetDir());
    for (const char* sheet : AppDelegate::SHEETS) {
        if (!std::filesystem::exists(assets / sheet)) {
            if (error) *error = (assets / sheet).string() + " is missing (build the assets: cmake --build build --target assets)";
            return false;
        }
    }
    // mkdtemp replaces the X's in place, so this must be a writable array, not a literal.
    char pattern[] = "/tmp/twinstalks-bench-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir) {
        if (error) *error = "cannot make a temporary folder for the store";
        return false;
    }
    storePath = dir;
    // From here there is a folder to remove; after an earlier failure close() has nothing to do.
    opened = true;

    Stage* stage = Stage::getInstance();
    stage->reset();
    const float wide = static_cast<float>(pixelsWide), high = static_cast<float>(pixelsHigh);
    stage->setView(View::createWithRect("bench", Rect(0, 0, wide, high)));
    stage->getView()->setFrameSize(wide, high);
    stage->getView()->setDesignResolutionSize(AppDelegate::DESIGN_WIDTH, AppDelegate::DESIGN_HEIGHT,
                                              ResolutionPolicy::FixedWidth);
    stage->setAnimationInterval(AppDelegate::FRAME_INTERVAL);
    stage->setBackKeyHandler([] { GameScene::dispatchBackKey(); });
    GameScene::setRunListener(RunRecorder::getInstance());  // as the app delegate does
    stage->setRenderer(renderer);

    Store::getInstance()->clearInMemory();
    Store::getInstance()->open(storePath);
    Audio::getInstance()->setBackend(std::make_unique<SilentAudioBackend>());
    SoundManager::sharedSoundManager()->reload();
    Random::seed(seed);
    FileUtils::getInstance()->setSearchPaths({assetDir()});
    FileUtils::getInstance()->selectScaleSet(stage->getView()->getScaleX());
    // close() does not empty the frame cache, so a later open() in the same process finds it
    // filled and skips the loading.
    if (SpriteFrameCache::getInstance()->size() == 0) {
        for (const char* sheet : AppDelegate::SHEETS) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    }
    GameData::getInstance()->resetData();
    // Objects autoreleased by the set-up go now, not during the first measured frame.
    AutoreleasePool::getInstance()->drain();
    return true;
}

void BenchWorld::close() {
    if (!opened) return;
    // Cleared first, so the destructor does nothing after an explicit close().
    opened = false;
    Stage::getInstance()->reset();
    AutoreleasePool::getInstance()->drain();
    // The overload with an error code reports failure without throwing, which matters because the
    // destructor comes through here.
    std::error_code ignored;
    std::filesystem::remove_all(storePath, ignored);
}

BenchWorld::~BenchWorld() { close(); }
