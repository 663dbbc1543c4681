// Decoding ahead: after the title has been up a moment, a run's first frames, its help page and
// its season changes decode no picture on the frame thread. Without the preload the same
// session does, which shows what the test would catch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Random.h"
#include "engine/core/Stage.h"
#include "engine/core/Store.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/BitmapFont.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "game/app/AppDelegate.h"
#include "game/play/GameScene.h"

using namespace engine;

namespace {

// Each case starts and ends here, so no picture cached by one case can spare the other a decode.
// The pool is drained last, so that autoreleased objects left over from the earlier steps go too.
void cleanEngine() {
    Stage::getInstance()->reset();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    BitmapFont::purgeCache();
    TextureCache::getInstance()->removeAllTextures();
    AutoreleasePool::getInstance()->drain();
}

TEST(PreloadTest, ARunItsHelpAndItsSeasonsDecodeNothingOnTheFrameThread) {
    if (!std::filesystem::exists(std::filesystem::path(TWINSTALKS_ASSET_DIR) / "chars.plist"))
        GTEST_SKIP() << "no assets built";
    struct Case { bool preload; };
    // The same session runs twice. The second pass is the control: a count of zero in the first
    // means something only if the count rises once the preload is taken away.
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.preload ? "preloaded" : "not preloaded");
        cleanEngine();
        // mkdtemp fills in the X characters in place and returns a pointer into this array, so it
        // has to be writable and to live until the folder is removed at the end of the pass.
        char pattern[] = "/tmp/twinstalks-preload-XXXXXX";
        const char* dir = mkdtemp(pattern);
        ASSERT_TRUE(dir);
        Store::getInstance()->clearInMemory();
        Store::getInstance()->open(dir);
        auto backend = std::make_unique<RecordingAudioBackend>();
        // The raw pointer is taken before the move hands the backend to Audio. It is good only
        // until the next setBackend, so the log is read before that call.
        RecordingAudioBackend* audio = backend.get();
        Audio::getInstance()->setBackend(std::move(backend));
        FileUtils::getInstance()->setSearchPaths({TWINSTALKS_ASSET_DIR});
        // The same seed in both passes keeps the two sessions comparable.
        Random::seed(7);
        GameScene::setFirstPlay(true);  // the help page comes up over the first run
        {
            // The platform is declared before the app, so the app is destroyed first, and both are
            // gone before the engine is cleaned below.
            HeadlessPlatform platform;
            AppDelegate app;
            HeadlessPlatform::Options screen;
            screen.pixelsWide = 1080;
            screen.pixelsHigh = 1920;
            screen.drawing = true;
            std::string error;
            ASSERT_TRUE(platform.launch(app, screen, &error)) << error;
            if (c.preload) {
                // Waiting here keeps the result from depending on how far the decoding has got
                // when the first frame runs.
                TextureCache::getInstance()->waitForPreload();
            } else {
                TextureCache::getInstance()->cancelPreload();
            }
            platform.runFrames(30);  // the title
            // The decode count keeps growing over the session, so the value after the title is the
            // base line that is subtracted below.
            const long atTitle = platform.getSdlRenderer()->getFrameDecodeCount();
            // (The title's own first frame may decode what has not been handed over yet: that
            // is start-up.)
            if (c.preload) {
                EXPECT_EQ(TextureCache::getInstance()->getDecodedWaiting(), 0u) << "all handed over";
            }

            Stage* stage = Stage::getInstance();
            stage->replaceScene(GameScene::createScene());
            platform.runFrames(10);
            EXPECT_EQ(stage->getSceneStack().size(), 2u) << "the help page is up";
            // Removing the help page leaves the run's own scene on the stack, and the season
            // changes below act on that run.
            stage->popScene();
            platform.runFrames(10);
            for (int season = 1; season <= 4; ++season) {
                ASSERT_TRUE(GameScene::getCurrent());
                // Five frames after each change give the new season's pictures time to be drawn,
                // and so to be decoded if they were not ready.
                GameScene::getCurrent()->changeSeason(season, false);
                platform.runFrames(5);
            }
            const long midRun = platform.getSdlRenderer()->getFrameDecodeCount() - atTitle;
            if (c.preload) {
                EXPECT_EQ(midRun, 0) << "pictures decoded on the frame thread mid-run";
            } else {
                EXPECT_GT(midRun, 0) << "without the preload the run decodes its pictures itself";
            }
            const auto& log = audio->getLog();
            // rfind with position 0 matches only at the start of the call's text, while the file
            // name may stand anywhere after it. Both passes check this, so it must hold without
            // the picture preload too.
            EXPECT_NE(std::find_if(log.begin(), log.end(),
                                   [](const std::string& call) {
                                       return call.rfind("preloadEffect", 0) == 0 &&
                                              call.find("mission_complete.mp3") != std::string::npos;
                                   }),
                      log.end())
                << "the mission banner's sound is loaded at start-up, not mid-run";
        }
        cleanEngine();
        Audio::getInstance()->setBackend(std::make_unique<RecordingAudioBackend>());
        // With an error code remove_all reports a failure instead of throwing, so a folder that
        // cannot be deleted does not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
}

}  // namespace
