// An asset folder that is missing altogether, or is not a folder: every loader reports the file
// it could not find, the silent paths (sprites by frame name, sounds) carry on without it, and
// nothing crashes.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "AssetFixtures.h"
#include "QuadRecorder.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/FileUtils.h"
#include "engine/scene/BitmapFont.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

using namespace assetfixtures;

namespace {

// The caches, search paths, autorelease pool and audio are process-wide singletons, so the fixture
// empties them both before and after a test: neither leftovers from an earlier suite nor this
// one's can turn a missing file into a cached hit.
class DamagedAssetFolderTest : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override {
        clear();
        // clear() leaves audio alone, so the backend the test installed is taken out here.
        engine::Audio::getInstance()->setBackend(nullptr);
    }
    void clear() {
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::BitmapFont::purgeCache();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::FileUtils::getInstance()->setSearchPaths({});
        engine::AutoreleasePool::getInstance()->drain();
    }
    TempDir dir;
};

TEST_F(DamagedAssetFolderTest, LoadersNameTheFileTheyCannotFindAndTheRestCarriesOn) {
    const struct { const char* name; std::function<std::string()> folder; } folders[] = {
        {"missing folder", [this] { return dir.file("missing"); }},
        {"a file where the folder should be", [this] { return dir.write("file", "not a folder"); }},
        {"an empty folder", [this] {
             // Writing a file no loader asks for is what brings the folder into being.
             dir.write("empty/.keep", "");
             return dir.file("empty");
         }},
    };
    for (const auto& f : folders) {
        SCOPED_TRACE(f.name);
        // Must come before setSearchPaths, since clear() also empties the search paths.
        clear();
        engine::FileUtils::getInstance()->setSearchPaths({f.folder()});

        // One string serves three loaders, and each comparison is of the whole text, so a loader
        // has to replace the previous message rather than append to it.
        std::string error;
        EXPECT_FALSE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui.plist", &error));
        EXPECT_EQ(error, "ui.plist: file not found");
        EXPECT_EQ(engine::BitmapFont::getOrLoad("pandafont.fnt", &error), nullptr);
        EXPECT_EQ(error, "pandafont.fnt: file not found");
        EXPECT_EQ(engine::TextureCache::getInstance()->addImage("background.png", &error), nullptr);
        EXPECT_EQ(error, "background.png: file not found");
        EXPECT_FALSE(engine::FileUtils::getInstance()->getContents("store.txt"));

        EXPECT_EQ(engine::Label::createWithBMFont("pandafont.fnt", "0"), nullptr);
        EXPECT_EQ(engine::Sprite::create("background.png"), nullptr);
        // A sprite by frame name is the game's silent fallback: it exists and draws nothing.
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("panda_jump1.png");
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getSpriteFrame(), nullptr);
        QuadRecorder recorder;
        sprite->draw(recorder, engine::AffineTransform(), 1.0f);
        EXPECT_TRUE(recorder.quads.empty());
        // Switching to another unknown frame name has to leave the frame null as well.
        sprite->setSpriteFrame("panda_jump2.png");
        EXPECT_EQ(sprite->getSpriteFrame(), nullptr);

        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        // The raw pointer is taken before the move, because Audio owns the backend afterwards; it
        // is used only while that backend is installed.
        engine::RecordingAudioBackend* recording = backend.get();
        engine::Audio::getInstance()->setBackend(std::move(backend));
        engine::Audio::getInstance()->preloadBackgroundMusic("background.mp3");
        engine::Audio::getInstance()->playEffect("jump.mp3");
        // One entry per call: both requests reach the backend although neither file exists. A new
        // backend each round starts the log empty.
        EXPECT_EQ(recording->getLog().size(), 2u);
    }
}

}  // namespace
