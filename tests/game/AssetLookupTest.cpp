// Every picture, font and sound the game asks for by name is there: the title, each dialog, a
// run in each season with every kind of enemy, the pack, the bonus forms and the effects, with
// a listener on the lookups that find nothing (a misspelt name draws or plays nothing, silently,
// so only the lookup itself can tell).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTest.h"
#include "engine/core/AssetMiss.h"
#include "engine/core/Stage.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/HomeScene.h"
#include "game/dialogs/CreditScene.h"
#include "game/dialogs/GameOverScene.h"
#include "game/dialogs/HelpScene.h"
#include "game/dialogs/HighscoreScene.h"
#include "game/dialogs/OptionScene.h"
#include "game/dialogs/PauseScene.h"
#include "game/overlay/PoolExplosion.h"
#include "game/panda/PandaSprite.h"
#include "game/play/GameScene.h"
#include "game/spawn/EnemySprite.h"
#include "game/spawn/PoolEnemy.h"
#include "game/spawn/SpawnHandler.h"

using namespace engine;

namespace {

// Each failed lookup is kept as one described line in misses, so a test can play a long stretch of
// the game and judge all its lookups at the end.
class AssetLookupTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The skip returns from SetUp at once, before the listener is set, and gtest still calls
        // TearDown afterwards.
        if (!assetsAvailable()) GTEST_SKIP() << "built assets missing in " TWINSTALKS_ASSET_DIR;
        AssetMiss::setListener([this](AssetMiss::Kind kind, const std::string& name, SourcePlace where) {
            misses.push_back(AssetMiss::describe(kind, name, where));
        });
    }
    void TearDown() override {
        // The listener captures this fixture, so it must be gone before the fixture is destroyed;
        // a later miss would otherwise write into a dead vector.
        AssetMiss::setListener(nullptr);
        GameTest::TearDown();
    }
    std::string missed() const {
        std::string text;
        for (const std::string& line : misses) text += "\n  " + line;
        return text;
    }
    std::vector<std::string> misses;
};

TEST_F(AssetLookupTest, AMissedLookupIsToldWithItsNameAndPlace) {
    auto* cache = SpriteFrameCache::getInstance();
    // This lookup and the __LINE__ after it must stay on neighbouring lines, without even a
    // comment between them, because the expected place is worked out as the line before __LINE__.
    EXPECT_EQ(cache->getSpriteFrameByName("shieldpak.png"), nullptr);
    const int line = __LINE__ - 1;
    ASSERT_EQ(misses.size(), 1u);
    EXPECT_EQ(misses[0], "tests/game/AssetLookupTest.cpp:" + std::to_string(line) + ": no frame 'shieldpak.png'");
    EXPECT_NE(cache->getSpriteFrameByName("shieldpack.png"), nullptr);
    EXPECT_EQ(misses.size(), 1u) << "a frame that is there is not reported";
}

TEST_F(AssetLookupTest, EveryNameTheGameAsksForIsThere) {
    Stage* stage = Stage::getInstance();
    stage->runWithScene(HomeScene::createScene());
    runFrames(2);
    for (int season = 0; season < 8; ++season) {
        SCOPED_TRACE("season " + std::to_string(season));
        GameScene* scene = startRun(season == 0);
        SpawnHandler* director = scene->getSpawnHandler();
        // The director is set to Spawning for the change of season and stopped right after it, so
        // that the loops below bring down a known set of enemies.
        director->setState(SpawnHandler::State::Spawning);
        scene->changeSeason(season, false);
        director->setState(SpawnHandler::State::Stopped);
        for (int code = 0; code < SpawnHandler::CODE_COUNT; ++code) {
            for (int side : {0, 1}) director->spawn(code, side);
        }
        PoolEnemy::getInstance()->obtain(EnemySprite::KIND_ORANGUTAN, 100)->setSide(1);  // a kong
        runFrames(150);  // birds dive, monkeys throw
        // The bound is inclusive: the watermelon is a kind with a kill effect and a trail of its
        // own.
        for (int kind = 0; kind <= EnemySprite::KIND_WATERMELON; ++kind) {
            PoolExplosion::getInstance()->obtainKill(240, 400, kind);
            PoolExplosion::getInstance()->createTrail(kind, 2, 240, 400);
        }
        PoolExplosion::getInstance()->obtainShield(240, 400);
        scene->clearAllObstacts();
        PandaSprite* panda = scene->getPanda();
        // Each form is set three frames into a jump and then gets 120 frames to ask for its
        // pictures.
        for (int form : {PandaSprite::STATE_GHOST, PandaSprite::STATE_SAVAGE, PandaSprite::STATE_STORM}) {
            panda->jump();
            runFrames(3);
            panda->setBonus(form);
            runFrames(120);
        }
        // The dialogs are pushed over the run and popped again, so the same run goes on below
        // them. The list compiles only while the five functions share one signature.
        for (auto* make : {&PauseScene::createScene, &OptionScene::createScene, &HighscoreScene::createScene,
                           &HelpScene::createScene, &CreditScene::createScene}) {
            stage->pushScene(make(scene));
            runFrames(30);
            stage->popScene();
            runFrames(1);
        }
        panda->fall(PandaSprite::STATE_FALL_LEFT);
        scene->onGameOver(0);
        runFrames(240);
        EXPECT_EQ(stage->getSceneStack().size(), 2u) << "the game-over dialog";
    }
    // The misses are not cleared between seasons, so one failure lists those of all eight.
    EXPECT_TRUE(misses.empty()) << "lookups that found nothing:" << missed();
}

}  // namespace
