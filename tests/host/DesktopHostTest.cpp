/*
 * Drives the desktop host through the game's own buttons and bridge calls, then checks what
 * reaches the screen, the store and the browser launcher. SetUp() installs the host and swaps the
 * launcher for one that records command lines; TearDown() takes both away again. Most scene tests
 * go from the title to the records dialog with openRecords(), press a button there and read the
 * new scene's name from the scene stack. The store-write and web page tests need no scene and call
 * the game code directly.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "GameTest.h"
#include "engine/core/Stage.h"
#include "engine/core/Store.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "game/app/HomeScene.h"
#include "game/app/JNIConnector.h"
#include "game/missions/MyAchievement.h"
#include "game/play/GameData.h"
#include "host/desktop/AchievementListScene.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/DesktopTransport.h"
#include "engine/core/AtomicFile.h"
#include "host/desktop/LocalLeaderboard.h"
#include "host/desktop/UrlOpener.h"

using namespace engine;

namespace {

// Depth-first search that tests a node before its children and returns the first match, so with
// repeated names the earliest one in child order wins. A null root gives null, which lets callers
// pass a running scene that may not exist.
Node* findByName(Node* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    for (const auto& child : root->getChildren()) {
        if (Node* found = findByName(child.get(), name)) return found;
    }
    return nullptr;
}

// The title screen with the records dialog open, and the desktop host answering the bridge.
class DesktopHostTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        if (!assetsAvailable()) GTEST_SKIP() << "no built assets in " << TWINSTALKS_ASSET_DIR;
        // GameData is a singleton that outlives a single test, so unlocked flags from an earlier
        // one are cleared here.
        for (int id = 0; id < MyAchievement::COUNT; ++id) missions()->getAchievementById(id)->setUnlocked(false);
        installDesktopHost();
        // Records the command instead of starting a browser, and reports success.
        UrlOpener::setLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
        // Addresses set in the developer's own environment would otherwise change the results.
        unsetenv(DesktopTransport::RATE_URL_VARIABLE);
        unsetenv(DesktopTransport::LIKE_URL_VARIABLE);
    }
    void TearDown() override {
        // The launcher captures this fixture, which is destroyed after the test, so it must not
        // stay installed.
        UrlOpener::setLauncher(nullptr);
        JNIConnector::getInstance()->setTransport(nullptr);
        unsetenv(DesktopTransport::RATE_URL_VARIABLE);
        unsetenv(DesktopTransport::LIKE_URL_VARIABLE);
        GameTest::TearDown();
    }

    static MyAchievement* missions() { return GameData::getInstance()->getMyAchievement(); }

    void openRecords() {
        Stage::getInstance()->runWithScene(HomeScene::createScene());
        runFrames(1);
        press("record");
        ASSERT_EQ(topName(), "HighscoreScene");
    }

    // Taps the middle of the button named `name` on the shown scene, then lets a scene the
    // button pushed or popped come on stage.
    void press(const std::string& name) {
        // The button is looked up in the running scene, while topName() reads the top of the scene
        // stack. A failed assertion ends only this helper, so tests check the resulting scene
        // themselves.
        Node* button = findByName(Stage::getInstance()->getRunningScene(), name);
        ASSERT_NE(button, nullptr) << "no button " << name;
        const Size size = button->getContentSize();
        tap(button->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
        runFrames(1);
    }

    // A scene is known by the name of its first child, the layer. Gives an empty string when there
    // is no scene or the scene has no children.
    static std::string topName() {
        const auto& stack = Stage::getInstance()->getSceneStack();
        if (stack.empty() || stack.back()->getChildren().empty()) return "";
        return stack.back()->getChildren().front()->getName();
    }

    std::vector<std::vector<std::string>> launched;
};

// The end of a run saves the best score and the leaderboard entry it makes as one write.
TEST_F(DesktopHostTest, AFinishedRunsBestAndLeaderboardAreOneStoreWrite) {
    for (int score = 100; score <= 500; score += 100) LocalLeaderboard::submit(score, 20240101);
    GameData* data = GameData::getInstance();
    data->resetData();
    data->increaseScore(900);
    int renames = 0;
    // Set after the submits above, so only the writes of saveHighScore() count. The comparison
    // adds 1 for a rename step and 0 for the others, and one rename stands for one finished file
    // write.
    engine::AtomicFile::setStepHook([&](engine::AtomicFile::Step step) {
        renames += step == engine::AtomicFile::Step::Rename;
    });
    data->saveHighScore();
    // The hook refers to the local `renames`, so it has to go before this function returns.
    engine::AtomicFile::setStepHook(nullptr);
    EXPECT_EQ(renames, 1);
    EXPECT_EQ(Store::getInstance()->getIntegerForKey(GameData::KEY_HIGH_SCORE), 900);
    EXPECT_EQ(LocalLeaderboard::load().front().score, 900);
}

TEST_F(DesktopHostTest, LeaderboardButtonShowsTheLocalBestScores) {
    Store::getInstance()->setIntegerForKey(GameData::KEY_HIGH_SCORE, 5120);
    GameData::getInstance()->resetData();
    LocalLeaderboard::submit(3000, 20240101);
    openRecords();

    // The day is read before and after the press, so the date check still holds when midnight
    // passes in between.
    const int before = LocalLeaderboard::today();
    press("leaderboard");
    ASSERT_EQ(topName(), "LeaderboardScene");
    const auto entries = LocalLeaderboard::load();
    // The test submits only 3000; the 5120 entry has to come from the saved high score. Entries
    // run from best to worst.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].score, 5120);
    EXPECT_TRUE(entries[0].date == before || entries[0].date == LocalLeaderboard::today());

    // Several rows may carry this name; the search returns the first, which has to be the best
    // score.
    auto* top = dynamic_cast<Label*>(findByName(Stage::getInstance()->getRunningScene(), "score"));
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->getString(), "5120");
    EXPECT_EQ(top->getColor(), Color3B::BLACK);

    // Drops the sounds of the earlier presses, so the click found below belongs to the close
    // button.
    audio()->clearLog();
    press("close");
    EXPECT_TRUE(playedEffect("click.mp3"));
    EXPECT_EQ(topName(), "HighscoreScene");
}

TEST_F(DesktopHostTest, AchievementsButtonDeliversUnlockedMissionsAndListsThem) {
    std::vector<int> hosted;
    // Only missions with a Google id are listed. Three are needed: two to unlock and one that
    // stays locked.
    for (const auto& [id, record] : missions()->getAchievement())
        if (!record->getGoogleId().empty()) hosted.push_back(id);
    ASSERT_GE(hosted.size(), 3u);
    missions()->getAchievementById(hosted[0])->setUnlocked(true);
    missions()->getAchievementById(hosted[1])->setUnlocked(true);
    openRecords();

    press("achievement");
    ASSERT_EQ(topName(), "AchievementListScene");
    Store* store = Store::getInstance();
    // The Google id itself is the store key. A delivered mission is stored as true, while a locked
    // one leaves no key at all, not even false.
    EXPECT_TRUE(store->getBoolForKey(missions()->getAchievementById(hosted[0])->getGoogleId()));
    EXPECT_TRUE(store->getBoolForKey(missions()->getAchievementById(hosted[1])->getGoogleId()));
    EXPECT_FALSE(store->hasKey(missions()->getAchievementById(hosted[2])->getGoogleId()));

    const auto rows = AchievementListScene::rows();
    ASSERT_EQ(rows.size(), hosted.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].missionId);
        EXPECT_EQ(rows[i].missionId, hosted[i]);
        // Rows keep the order of `hosted`, so the two unlocked missions are rows 0 and 1.
        EXPECT_EQ(rows[i].delivered, i < 2);
    }

    press("close");
    EXPECT_EQ(topName(), "HighscoreScene");
}

TEST_F(DesktopHostTest, PagesOpenOnlyFromConfiguredWebAddresses) {
    const struct {
        const char* rate;  // nullptr: unset
        const char* like;
        // Full command lines in call order, rate before like. An unset, empty or non-web address
        // adds no entry.
        std::vector<std::vector<std::string>> expected;
    } cases[] = {
        {nullptr, nullptr, {}},
        {"", "", {}},
        {"https://example.org/rate", nullptr, {{"xdg-open", "https://example.org/rate"}}},
        {nullptr, "http://example.org/like", {{"xdg-open", "http://example.org/like"}}},
        {"file:///etc/passwd", "javascript:alert(1)", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rate ? c.rate : "(unset)") + " / " + (c.like ? c.like : "(unset)"));
        launched.clear();
        // Both variables are set or removed for each case, so no value carries over from the
        // previous one.
        if (c.rate) setenv(DesktopTransport::RATE_URL_VARIABLE, c.rate, 1);
        else unsetenv(DesktopTransport::RATE_URL_VARIABLE);
        if (c.like) setenv(DesktopTransport::LIKE_URL_VARIABLE, c.like, 1);
        else unsetenv(DesktopTransport::LIKE_URL_VARIABLE);
        JNIConnector::getInstance()->rateUs();
        JNIConnector::getInstance()->likeUs();
        EXPECT_EQ(launched, c.expected);
    }
}

}  // namespace
