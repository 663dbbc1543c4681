/*
 * Checks the audio front end against a backend that records calls instead of playing sound. A call
 * passes through the front end, which resolves the file name, limits volumes and drops empty
 * names, and the tests then read the backend's log or its music state. The front end is one shared
 * instance, so the fixture gives it a new recorder before each test and removes it afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "AssetFixtures.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/FileUtils.h"

using engine::Audio;
using engine::RecordingAudioBackend;
using Log = std::vector<std::string>;

namespace {

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Three bytes are no playable sound, but they are enough here, where only names and calls
        // are checked.
        dir.write("sounds/click.mp3", "ID3");
        dir.write("sounds/theme.mp3", "ID3");
        engine::FileUtils::getInstance()->setSearchPaths({dir.path()});
        auto backend = std::make_unique<RecordingAudioBackend>();
        // Taken before the move, because the front end owns the backend from then on. The pointer
        // is good only until another backend is set.
        recorder = backend.get();
        audio->setBackend(std::move(backend));
    }
    void TearDown() override {
        // The backend and the search paths belong to shared instances and would otherwise carry
        // over into later tests.
        audio->setBackend(nullptr);
        engine::FileUtils::getInstance()->setSearchPaths({});
    }
    assetfixtures::TempDir dir;
    Audio* audio = Audio::getInstance();
    RecordingAudioBackend* recorder = nullptr;
};

TEST_F(AudioTest, CallsReachTheBackendWithResolvedFilesAndAreLoggedByBaseName) {
    const struct { const char* name; std::function<void(Audio&)> calls; Log log; } cases[] = {
        {"effect", [](Audio& a) { a.playEffect("sounds/click.mp3"); }, {"playEffect click.mp3"}},
        {"preloads",
         [](Audio& a) {
             a.preloadEffect("sounds/click.mp3");
             a.preloadBackgroundMusic("sounds/theme.mp3");
         },
         {"preloadEffect click.mp3", "preloadMusic theme.mp3"}},
        {"music session",
         [](Audio& a) {
             a.playBackgroundMusic("sounds/theme.mp3", true);
             a.pauseBackgroundMusic();
             a.resumeBackgroundMusic();
             a.stopBackgroundMusic();
         },
         {"playMusic theme.mp3", "pauseMusic", "resumeMusic", "stopMusic"}},
        {"a name that does not resolve still reaches the backend",
         [](Audio& a) { a.playEffect("sounds/absent.mp3"); }, {"playEffect absent.mp3"}},
        {"empty names are dropped",
         [](Audio& a) {
             a.playEffect("");
             a.playBackgroundMusic("", false);
             a.preloadEffect("");
         },
         {}},
        {"volumes clamped, NaN ignored",
         [](Audio& a) {
             a.setBackgroundMusicVolume(1.5f);
             a.setEffectsVolume(-2);
             a.setEffectsVolume(0.25f);
             a.setEffectsVolume(std::nanf(""));
             a.stopAllEffects();
         },
         {"setMusicVolume 1", "setEffectsVolume 0", "setEffectsVolume 0.25", "stopAllEffects"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one recorder, so without this a log would also hold the calls of the rows
        // before.
        recorder->clearLog();
        c.calls(*audio);
        EXPECT_EQ(recorder->getLog(), c.log);
    }
    // The values left by the last row: effects stay at 0.25 because the NaN after it was ignored,
    // and music is at 1, limited from 1.5.
    EXPECT_EQ(audio->getEffectsVolume(), 0.25f);
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
}

TEST_F(AudioTest, MusicStateFollowsTheCalls) {
    using Step = std::pair<std::function<void(Audio&)>, bool>;  // call, then playing?
    // The steps of a row run in order on one backend. Pause and stop both read as not playing, so
    // it is the resume after them that tells the two apart.
    const struct { const char* name; std::vector<Step> steps; } cases[] = {
        {"play, pause, resume, stop",
         {{[](Audio& a) { a.playBackgroundMusic("sounds/theme.mp3", true); }, true},
          {[](Audio& a) { a.pauseBackgroundMusic(); }, false},
          {[](Audio& a) { a.resumeBackgroundMusic(); }, true},
          {[](Audio& a) { a.stopBackgroundMusic(); }, false}}},
        {"resume without music plays nothing",
         {{[](Audio& a) { a.pauseBackgroundMusic(); }, false},
          {[](Audio& a) { a.resumeBackgroundMusic(); }, false}}},
        {"resume after stop plays nothing",
         {{[](Audio& a) { a.playBackgroundMusic("sounds/theme.mp3", false); }, true},
          {[](Audio& a) { a.pauseBackgroundMusic(); }, false},
          {[](Audio& a) { a.stopBackgroundMusic(); }, false},
          {[](Audio& a) { a.resumeBackgroundMusic(); }, false}}},
        {"playing again while paused restarts",
         {{[](Audio& a) { a.playBackgroundMusic("sounds/theme.mp3", true); }, true},
          {[](Audio& a) { a.pauseBackgroundMusic(); }, false},
          {[](Audio& a) { a.playBackgroundMusic("sounds/click.mp3", false); }, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This also ends the life of the backend `recorder` points to, so the rest of this test
        // must go through getBackend().
        audio->setBackend(nullptr);  // a fresh recording backend
        for (size_t i = 0; i < c.steps.size(); ++i) {
            c.steps[i].first(*audio);
            EXPECT_EQ(audio->isBackgroundMusicPlaying(), c.steps[i].second) << "after step " << i;
        }
    }
    // Still the backend of the last row, whose final call played click.mp3 without looping over
    // the paused theme.mp3.
    auto* fresh = dynamic_cast<RecordingAudioBackend*>(audio->getBackend());
    ASSERT_NE(fresh, nullptr) << "no backend given: a recording one";
    EXPECT_EQ(fresh->getMusicFile(), "click.mp3");
    EXPECT_FALSE(fresh->isMusicLooping());
}

TEST_F(AudioTest, LastEffectsAreTheNewestOldestFirst) {
    // There is no file behind a.mp3 or b.mp3, yet they are recorded in their place in the order.
    for (const char* name : {"a.mp3", "sounds/click.mp3", "b.mp3"}) audio->playEffect(name);
    // Takes the newest two of a, click, b and keeps their playing order. A count larger than the
    // list gives the whole list, and 0 gives an empty one.
    EXPECT_EQ(recorder->lastEffects(2), Log({"click.mp3", "b.mp3"}));
    EXPECT_EQ(recorder->lastEffects(10), Log({"a.mp3", "click.mp3", "b.mp3"}));
    EXPECT_TRUE(recorder->lastEffects(0).empty());
}

}  // namespace
