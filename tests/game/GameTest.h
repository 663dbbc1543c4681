#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Vec2.h"

namespace engine { class Scene; }
class GameScene;

// A fresh game world for each test: the stage reset, an empty store in a temporary folder, the
// real assets loaded from the build, the random source seeded, and audio recorded. Frames run
// at exactly the game's frame interval, as the headless driver runs them.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs `count` frames of 1/60 s each.
    void runFrames(int count);
    // Runs frames until `seconds` of unscaled time have passed.
    void runSeconds(double seconds);
    // A touch that goes down and up at `point` (design units), then one frame.
    void tap(engine::Vec2 point = engine::Vec2(240, 400));
    void pressBack();

    // Builds a play scene and runs it as the only scene (first frame applied). The help dialog
    // the first play scene opens is skipped unless `withHelp`.
    GameScene* startRun(bool withHelp = false);
    engine::RecordingAudioBackend* audio() const { return recorder; }
    bool playedEffect(const std::string& name) const;
    const std::string& storeDir() const { return storePath; }
    // Re-reads the store file as a restarted process would.
    void reopenStore();

    static bool assetsAvailable();

private:
    std::string storePath;
    engine::RecordingAudioBackend* recorder = nullptr;
};
