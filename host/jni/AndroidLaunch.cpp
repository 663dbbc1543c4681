#include "host/jni/AndroidLaunch.h"

#include <chrono>

#include "engine/core/Application.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Random.h"
#include "engine/core/Stage.h"
#include "engine/core/Store.h"
#include "game/app/SoundManager.h"
#include "game/play/GameData.h"

void AndroidLaunch::startClean(const std::string& storeFolder) {
    engine::Stage* stage = engine::Stage::getInstance();
    // Back on the title, the last launch ended the stage; a stage left ended runs no frame.
    stage->reset();
    // The next window makes the view from its real size.
    stage->setView(nullptr);
    engine::AutoreleasePool::getInstance()->drain();

    engine::Store* store = engine::Store::getInstance();
    if (store->isDirty()) store->flush();  // what the last launch had not written yet
    store->setBackgroundWriting(true);      // saves never wait on the frame thread
    store->open(storeFolder);
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    engine::Random::seed(static_cast<uint64_t>(now));
    // Both read the store: the switches, the best score and the missions as saved.
    SoundManager::sharedSoundManager()->reload();
    GameData::getInstance()->resetData();
}

int AndroidLaunch::run(engine::Application& app, const Settings& settings, std::string* error) {
    const std::filesystem::path assets = settings.internalStorage / "assets";
    AssetUnpacker unpacker(settings.readPacked, assets);
    if (unpacker.unpack() == AssetUnpacker::Result::Failed) {
        if (error) *error = "cannot copy the packed assets to " + assets.string();
        return 1;
    }

    startClean((settings.internalStorage / "store").string());
    engine::FileUtils::getInstance()->setSearchPaths({assets.string()});

    engine::DesktopPlatform platform;
    const auto result = platform.run(app, settings.window, error);
    engine::Store* store = engine::Store::getInstance();
    if (store->isDirty()) store->flush();
    return result == engine::DesktopPlatform::Result::Finished ? 0 : 1;
}
