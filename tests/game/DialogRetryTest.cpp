/*
 * Opens the pause or the game-over dialog over a started run, presses retry, and checks that the
 * old run is destroyed before its replacement is built and that the replacement has its own
 * overlay and enemy pool. A sentinel node placed in the old run's tree reports the destruction
 * through a flag and notes which run was current at that moment. Both notes are read after the
 * press, so they are reset before each case.
 */
#include <string>

#include "DialogTest.h"
#include "engine/core/Store.h"
#include "game/overlay/HUD.h"
#include "game/play/GameData.h"
#include "game/play/GameScene.h"
#include "game/spawn/PoolEnemy.h"
#include "game/spawn/SpawnHandler.h"

using namespace engine;

namespace {

// Tells when the node it is attached to goes away.
class Sentinel : public Node {
public:
    static Sentinel* create(bool* gone) {
        auto* sentinel = new Sentinel();
        sentinel->init();
        // The node keeps a bare pointer and writes through it when it dies, so the flag has to
        // outlive the node.
        sentinel->gone = gone;
        sentinel->autorelease();
        return sentinel;
    }

protected:
    ~Sentinel() override {
        *gone = true;
        // The old run's teardown deletes whatever pools and overlay are current: no new run
        // may exist yet.
        runAtDeath = GameScene::getCurrent();
    }

public:
    // Static because the sentinel is already destroyed when the test reads it.
    static inline GameScene* runAtDeath = nullptr;

private:
    bool* gone = nullptr;
};

// Climbs the parent links; a node counts as its own descendant, and a null node gives false.
bool isDescendant(const Node* node, const Node* ancestor) {
    for (; node; node = node->getParent()) {
        if (node == ancestor) return true;
    }
    return false;
}

class DialogRetryTest : public DialogTest {};

TEST_F(DialogRetryTest, RetryLeavesExactlyOneNewRunWithItsOwnOverlayAndPools) {
    struct Case {
        const char* name;
        void (*open)(GameScene*);
    };
    const Case cases[] = {
        {"from the pause dialog", [](GameScene*) { HUD::getInstance()->getPauseListener()(); }},
        {"from the game-over dialog",
         [](GameScene* run) {
             run->onGameOver(0);
             run->onGameOver(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearStage();
        // The 300 points added below beat this 50, so the store must hold the run's score after
        // the retry.
        Store::getInstance()->setIntegerForKey(GameData::KEY_HIGH_SCORE, 50);
        GameScene* old = startRun();
        old->getSpawnHandler()->setState(SpawnHandler::State::Stopped);
        bool oldGone = false;
        old->addChild(Sentinel::create(&oldGone));
        Sentinel::runAtDeath = nullptr;
        GameData::getInstance()->increaseScore(300);
        const int score = GameData::getInstance()->getScore();
        c.open(old);
        runFrames(1);
        // press() searches the running scene, so the dialog has to be on top before the button is
        // looked up.
        ASSERT_EQ(stackNames().size(), 2u);

        ASSERT_TRUE(press("retry"));
        EXPECT_TRUE(oldGone);
        EXPECT_EQ(Sentinel::runAtDeath, nullptr) << "the new run was built before the old one was gone";
        EXPECT_EQ(stackNames(), std::vector<std::string>{"GameScene"});
        GameScene* run = GameScene::getCurrent();
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(Stage::getInstance()->getRunningScene()->getChildren().front().get(), run);
        ASSERT_NE(HUD::getInstance(), nullptr);
        EXPECT_TRUE(isDescendant(HUD::getInstance()->getPauseButton(), run));
        EXPECT_NE(PoolEnemy::getInstance(), nullptr);
        EXPECT_EQ(Store::getInstance()->getIntegerForKey(GameData::KEY_HIGH_SCORE, -1), score);
        // The new run is live: it scores and its overlay opens the pause dialog.
        runFrames(30);
        EXPECT_GT(GameData::getInstance()->getScore(), 0);
        HUD::getInstance()->getPauseListener()();
        runFrames(1);
        EXPECT_EQ(stackNames(), (std::vector<std::string>{"GameScene", "PauseScene"}));
    }
}

}  // namespace
