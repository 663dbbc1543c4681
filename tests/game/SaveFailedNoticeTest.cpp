// A failed save is told to the player once, in the game's own style, on the title screen or the
// game-over dialog; the save is tried again at the next change.
#include <filesystem>
#include <string>

#include "DialogTest.h"
#include "engine/core/Store.h"
#include "engine/scene/Label.h"
#include "game/app/HomeScene.h"
#include "game/app/Language.h"
#include "game/dialogs/GameOverScene.h"
#include "game/dialogs/SaveFailedNotice.h"
#include "game/play/GameData.h"
#include "game/play/GameScene.h"
#include "game/spawn/SpawnHandler.h"

using namespace engine;

namespace {

class SaveFailedNoticeTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        SaveFailedNotice::reset();
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(blocker(), ignored);
        DialogTest::TearDown();
    }
    // A folder where the store's file goes makes every save fail until it is gone.
    std::string blocker() const { return Store::getInstance()->getFilePath(); }
    void breakSaving() {
        std::filesystem::remove(blocker());
        std::filesystem::create_directory(blocker());
    }
    void mendSaving() { std::filesystem::remove_all(blocker()); }

    Label* noticeOn(Node* root) { return dynamic_cast<Label*>(findByName(root, SaveFailedNotice::NAME)); }
    Label* titleNotice() {
        Scene* title = HomeScene::createScene();
        Stage::getInstance()->replaceScene(title);
        runFrames(1);
        return noticeOn(title);
    }
    Label* gameOverNotice() {
        GameScene* run = startRun();
        run->getSpawnHandler()->setState(SpawnHandler::State::Stopped);
        runFrames(10);
        run->onGameOver(0);
        runFrames(10);
        run->onGameOver(1);
        runFrames(1);
        GameOverScene* over = topLayer<GameOverScene>();
        return over ? noticeOn(over) : nullptr;
    }
};

// The notice speaks the player's language, as everything else on the screen does.
TEST_F(SaveFailedNoticeTest, SaysItInThePlayersLanguage) {
    if (!assetsAvailable()) GTEST_SKIP() << "no built assets in " << TWINSTALKS_ASSET_DIR;
    const struct { const char* code; const char* text; } languages[] = {
        {"en", "Your progress could not be saved"},
        {"de", "Dein Fortschritt konnte nicht gespeichert werden"},
        {"ru", "Не удалось сохранить прогресс"},
    };
    Store* store = Store::getInstance();
    for (const auto& language : languages) {
        SCOPED_TRACE(language.code);
        Language::getInstance()->use(language.code);
        breakSaving();
        store->setIntegerForKey(GameData::KEY_HIGH_SCORE, 1);
        Label* shown = titleNotice();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->getString(), language.text);
        mendSaving();
        store->setIntegerForKey(GameData::KEY_HIGH_SCORE, 2);
        ASSERT_FALSE(store->isSaveFailing());
    }
    Language::getInstance()->use(Language::ENGLISH);
}

TEST_F(SaveFailedNoticeTest, ShownOncePerRunOfFailuresAndSavedAtTheNextChangeOnceMended) {
    if (!assetsAvailable()) GTEST_SKIP() << "no built assets in " << TWINSTALKS_ASSET_DIR;
    Store* store = Store::getInstance();
    EXPECT_EQ(titleNotice(), nullptr) << "nothing failed yet";

    breakSaving();
    store->setIntegerForKey("vorka_sound_opt", 0);
    ASSERT_TRUE(store->isSaveFailing());
    Label* shown = titleNotice();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getString(), "Your progress could not be saved");
    store->setIntegerForKey(GameData::KEY_HIGH_SCORE, 77);  // fails again: the same run of failures
    EXPECT_EQ(titleNotice(), nullptr) << "told twice";
    EXPECT_EQ(gameOverNotice(), nullptr) << "told twice";

    mendSaving();
    store->setIntegerForKey(GameData::KEY_HIGH_SCORE, 78);  // the next change saves everything
    EXPECT_FALSE(store->isSaveFailing());
    reopenStore();
    EXPECT_EQ(store->getIntegerForKey(GameData::KEY_HIGH_SCORE), 78);
    EXPECT_TRUE(store->hasKey("vorka_sound_opt")) << "what failed before was not saved with it";

    breakSaving();  // a new run of failures is told again, here at the game over
    store->setIntegerForKey(GameData::KEY_HIGH_SCORE, 79);
    EXPECT_NE(gameOverNotice(), nullptr);
}

}  // namespace
