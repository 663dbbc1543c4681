// The bot plays runs back to back (retry after each game over) for a stretch of game time:
// TWINSTALKS_SOAK_FRAMES frames, the full hour (216000) unless set. At the early checkpoint (a
// twelfth of the way: minute 5 of the hour) and at the end the run in progress is left for a
// fresh one, whose first frame must hold as many nodes and running actions both times (within
// 2) and at most 3 more textures (later seasons' backdrops); no frame may hold more than a
// busy screen does; and nothing may stay allocated once the stage is reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "GameTest.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Ref.h"
#include "engine/core/Stage.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/RunRecorder.h"
#include "game/play/GameData.h"
#include "game/play/GameScene.h"

using namespace engine;

namespace {

constexpr long kDefaultFrames = 216000;
// The checkpoints compare fresh runs (the soak leaves the run in progress for a new one there),
// so the screen's contents do not count: the same scene is built both times.
constexpr long kFreshRunSlack = 2;
// Later seasons load their backdrops once (three beyond the first season's).
constexpr long kTextureSlack = 3;
// Between the checkpoints the screen holds up to about 400 nodes and 1000 running actions at
// its busiest (bursts and pop-ups); a leak of one per frame, kill or leap passes these within
// minutes.
constexpr long kMostNodes = 1200;
constexpr long kMostActions = 3500;

long soakFrames() {
    const char* text = std::getenv("TWINSTALKS_SOAK_FRAMES");
    if (!text || !*text) return kDefaultFrames;
    char* end = nullptr;
    const long frames = std::strtol(text, &end, 10);
    return (end && *end == 0 && frames > 0) ? frames : kDefaultFrames;
}

struct Counts {
    long frame = 0;
    long nodes = 0;
    long actions = 0;
    long textures = 0;
};

Counts countsAt(long frame) {
    Counts c;
    c.frame = frame;
    c.nodes = Node::liveNodeCount();
    c.actions = static_cast<long>(Stage::getInstance()->getActionManager()->getNumberOfRunningActions());
    c.textures = static_cast<long>(TextureCache::getInstance()->size());
    return c;
}

std::ostream& operator<<(std::ostream& out, const Counts& c) {
    return out << "frame " << c.frame << ": " << c.nodes << " nodes, " << c.actions << " actions, " << c.textures
               << " textures";
}

MenuItem* findButton(Node* node, const std::string& name) {
    for (const auto& child : node->getChildren()) {
        if (auto* item = dynamic_cast<MenuItem*>(child.get()); item && item->getName() == name) return item;
        if (MenuItem* found = findButton(child.get(), name)) return found;
    }
    return nullptr;
}

std::string topName() {
    Scene* scene = Stage::getInstance()->getRunningScene();
    if (!scene || scene->getChildren().empty()) return "";
    return scene->getChildren().front()->getName();
}

class SoakTest : public GameTest {
protected:
    void press(const std::string& name) {
        if (MenuItem* button = findButton(Stage::getInstance()->getRunningScene(), name)) {
            const Size size = button->getContentSize();
            const Vec2 centre = button->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
            Stage::getInstance()->postTouch(TouchPhase::Began, 0, centre);
            Stage::getInstance()->postTouch(TouchPhase::Ended, 0, centre);
        }
    }

    // One frame of play: the bot's tap when it wants one, retry after a game over.
    void playFrame() {
        const std::string top = topName();
        if (top == "GameOverScene") {
            press("retry");
        } else if (top == "GameScene" && bot.wantsTap()) {
            Stage::getInstance()->postTouch(TouchPhase::Began, 0, Vec2(240, 400));
            Stage::getInstance()->postTouch(TouchPhase::Ended, 0, Vec2(240, 400));
        }
        runFrames(1);
        ++frame;
    }

    // Leaves the run in progress (pause, retry; or retry after its game over) and returns the
    // counts at the new run's first frame.
    Counts freshRun() {
        RunRecorder* recorder = RunRecorder::getInstance();
        const uint64_t before = recorder->getRunCount();
        bool asked = false;
        for (int spare = 0; spare < 1000; ++spare) {
            if (recorder->getRunCount() != before && topName() == "GameScene" && recorder->getRunFrame() >= 1) break;
            const std::string top = topName();
            if (top == "GameScene" && recorder->getRunCount() == before && !asked &&
                GameScene::getCurrent()->isRunning()) {
                Stage::getInstance()->postBackKey();
                asked = true;
            } else if (top == "PauseScene" || top == "GameOverScene") {
                press("retry");
            }
            runFrames(1);
            ++frame;
        }
        return countsAt(frame);
    }

    AutoPlayer bot;
    long frame = 0;
};

TEST_F(SoakTest, BotPlaysRunsBackToBackWithoutGrowthOrLeftovers) {
    if (!assetsAvailable()) GTEST_SKIP() << "no built assets in " << TWINSTALKS_ASSET_DIR;
    const long frames = soakFrames();
    RunRecorder* recorder = RunRecorder::getInstance();
    recorder->reset();

    // A first run fills the caches (fonts, frame lists, the first season's textures): what
    // stays after it is the baseline.
    startRun();
    for (int f = 0; f < 600; ++f) playFrame();
    Stage::getInstance()->reset();
    AutoreleasePool::getInstance()->drain();
    const long baseline = Ref::liveObjectCount();
    const long baselineTextures = static_cast<long>(TextureCache::getInstance()->size());
    Stage::getInstance()->setBackKeyHandler([] { GameScene::dispatchBackKey(); });  // the reset dropped it

    const auto started = std::chrono::steady_clock::now();
    frame = 0;
    startRun();
    const uint64_t firstRun = recorder->getRunCount();
    Counts early, most;
    long bestScore = 0;
    while (frame < frames) {
        if (frame == frames / 12) early = freshRun();
        playFrame();
        ASSERT_FALSE(Stage::getInstance()->isEnded()) << "the program ended at frame " << frame;
        bestScore = std::max<long>(bestScore, GameData::getInstance()->getScore());
        const Counts now = countsAt(frame);
        most.nodes = std::max(most.nodes, now.nodes);
        most.actions = std::max(most.actions, now.actions);
        most.textures = std::max(most.textures, now.textures);
    }
    const Counts late = freshRun();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const uint64_t runs = recorder->getRunCount() - firstRun;  // the last one only begun

    std::cout << "soak: " << frames << " frames (" << frames / 3600.0 << " min of game time) in " << seconds << " s, "
              << runs << " runs, best score " << bestScore << "\n  fresh run at the early checkpoint, " << early
              << "\n  fresh run at the end, " << late << "\n  most at any frame: " << most.nodes << " nodes, "
              << most.actions << " actions, " << most.textures << " textures\n";
    RecordProperty("soakFrames", std::to_string(frames));
    RecordProperty("soakRuns", std::to_string(runs));

    EXPECT_LE(std::abs(late.nodes - early.nodes), kFreshRunSlack) << late;
    EXPECT_LE(std::abs(late.actions - early.actions), kFreshRunSlack) << late;
    EXPECT_LE(late.textures, early.textures + kTextureSlack) << late;
    EXPECT_LE(most.nodes, kMostNodes);
    EXPECT_LE(most.actions, kMostActions);

    recorder->reset();
    Stage::getInstance()->reset();
    AutoreleasePool::getInstance()->drain();
    // Textures loaded for later seasons stay cached (one object each); nothing else may stay.
    const long textures = static_cast<long>(TextureCache::getInstance()->size());
    EXPECT_EQ(Ref::liveObjectCount() - textures, baseline - baselineTextures)
        << "objects left after the stage reset (" << textures - baselineTextures << " new textures)";
}

}  // namespace
