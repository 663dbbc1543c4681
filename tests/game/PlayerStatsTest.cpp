// The statistics over every run: counted where the game counts them, added to the store once at
// the end of each run, read back after a restart, and shown on the page behind the records.
#include <climits>
#include <string>

#include "DialogTest.h"
#include "engine/core/Store.h"
#include "game/app/HomeScene.h"
#include "game/dialogs/HighscoreScene.h"
#include "game/dialogs/StatsScene.h"
#include "game/play/PlayerStats.h"
#include "game/spawn/EnemySprite.h"

using namespace engine;

namespace {

// PlayerStats is one shared object, so a test that counts by hand calls beginRun first. The totals
// themselves live in the Store, and PlayerStats::load() reads them from there.
class PlayerStatsTest : public DialogTest {
protected:
    static PlayerStats* stats() { return PlayerStats::getInstance(); }
};

TEST_F(PlayerStatsTest, ARunAddsItsCountsToTheStoredTotalsOnce) {
    stats()->beginRun();
    stats()->countKill(EnemySprite::KIND_BIRD);
    stats()->countKill(EnemySprite::KIND_BIRD);
    stats()->breakStreak();  // the shield took a hit
    stats()->countKill(EnemySprite::KIND_BIRD);
    stats()->countKill(PlayerStats::WATERMELON);
    stats()->countKill(99);  // no such kind: not counted anywhere, the streak not either
    // Seasons are handed in counted from zero and stored counted from one, and the furthest is
    // kept: 2 is stored as 3, and the later 1 does not pull it back.
    stats()->countSeason(2);
    stats()->countSeason(1);
    stats()->countMission();
    stats()->countDoubleKill();
    stats()->countTripleKill();
    stats()->endRun(1234, 61.4f);
    stats()->endRun(1234, 61.4f);  // the end reported twice (game over, then the window closed)

    PlayerStats::Totals t = PlayerStats::load();
    EXPECT_EQ(t.runs, 1);
    EXPECT_EQ(t.seconds, 61);
    EXPECT_EQ(t.totalScore, 1234);
    EXPECT_EQ(t.bestScore, 1234);
    EXPECT_EQ(t.kills[EnemySprite::KIND_BIRD], 3);
    EXPECT_EQ(t.kills[PlayerStats::WATERMELON], 1);
    EXPECT_EQ(t.kills[EnemySprite::KIND_FOX], 0);
    // Two birds before the break, then a bird and a watermelon after it, make two streaks of 2.
    // Without the break this would be 4, and with kind 99 counted it would be 3.
    EXPECT_EQ(t.longestStreak, 2);
    EXPECT_EQ(t.furthestSeason, 3);
    EXPECT_EQ(t.missions, 1);
    EXPECT_EQ(t.doubleKills, 1);
    EXPECT_EQ(t.tripleKills, 1);

    // A shorter second run adds to the sums and leaves the bests.
    stats()->beginRun();
    stats()->countKill(EnemySprite::KIND_BIRD);
    stats()->endRun(100, 10);
    reopenStore();
    t = PlayerStats::load();
    EXPECT_EQ(t.runs, 2);
    EXPECT_EQ(t.seconds, 71);
    EXPECT_EQ(t.totalScore, 1334);
    EXPECT_EQ(t.bestScore, 1234);
    EXPECT_EQ(t.kills[EnemySprite::KIND_BIRD], 4);
    // The first run ended on a streak of 2, so this run's single kill would make 3 if beginRun did
    // not start the streak afresh.
    EXPECT_EQ(t.longestStreak, 2);
    EXPECT_EQ(t.furthestSeason, 3);
}

TEST_F(PlayerStatsTest, DamagedOrMissingValuesReadAsZeroAndSumsStopAtTheTop) {
    Store* store = Store::getInstance();
    // Three ways for a value to be unusable: a negative count, a bool where a number belongs, and
    // the run time, which is not stored at all.
    store->setIntegerForKey(PlayerStats::key("runs"), -5);
    store->setBoolForKey(PlayerStats::key("best"), true);
    store->setIntegerForKey(PlayerStats::key("total"), INT_MAX - 10);
    PlayerStats::Totals t = PlayerStats::load();
    EXPECT_EQ(t.runs, 0);
    EXPECT_EQ(t.bestScore, 0);
    EXPECT_EQ(t.seconds, 0);
    stats()->beginRun();
    stats()->endRun(500, 3);
    t = PlayerStats::load();
    // The damaged -5 counts as 0, so the run makes it 1 and not -4.
    EXPECT_EQ(t.runs, 1);
    EXPECT_EQ(t.bestScore, 500);
    // INT_MAX - 10 plus 500 does not fit an int; the sum stays at INT_MAX instead of wrapping
    // round.
    EXPECT_EQ(t.totalScore, INT_MAX);
}

TEST_F(PlayerStatsTest, TheGameCountsAKillAndStoresTheRunWhenItIsLeft) {
    startRun();
    GameData* data = GameData::getInstance();
    data->increaseTotalEnemyKill(EnemySprite::KIND_FOX);
    data->increaseTotalEnemyKill(EnemySprite::KIND_FOX);
    // Not a plain getter: the call also counts the double kill in the statistics.
    data->getScoreDoubleKill();
    EXPECT_EQ(PlayerStats::load().runs, 0) << "nothing is stored while the run goes on";
    data->saveHighScore();  // what the pause and game-over dialogs' home and retry buttons do
    const PlayerStats::Totals t = PlayerStats::load();
    EXPECT_EQ(t.runs, 1);
    EXPECT_EQ(t.kills[EnemySprite::KIND_FOX], 2);
    EXPECT_EQ(t.longestStreak, 2);
    EXPECT_EQ(t.doubleKills, 1);
    EXPECT_EQ(t.totalScore, data->getScore());
}

TEST_F(PlayerStatsTest, ThePageBehindTheRecordsShowsTheStoredTotals) {
    Store* store = Store::getInstance();
    store->setIntegerForKey(PlayerStats::key("runs"), 7);
    // 3661 seconds are 1 hour, 1 minute and 1 second, which the page writes as 1:01:01.
    store->setIntegerForKey(PlayerStats::key("time"), 3661);
    store->setIntegerForKey(PlayerStats::key("bird"), 12);
    store->setIntegerForKey(PlayerStats::key("watermelon"), 3);
    store->setIntegerForKey(PlayerStats::key("season"), 4);
    show(HomeScene::createScene());
    ASSERT_TRUE(press("record"));
    ASSERT_TRUE(press("stats"));
    auto* page = topLayer<StatsScene>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"HomeScene", "HighscoreScene", "StatsScene"}));
    auto shown = [page](const char* key) {
        const Label* label = page->getValueLabel(key);
        return label ? label->getString() : std::string("<none>");
    };
    EXPECT_EQ(shown("stats.runs"), "7");
    EXPECT_EQ(shown("stats.time"), "1:01:01");
    EXPECT_EQ(shown("stats.kills"), "15") << "the sum of the kinds";
    EXPECT_EQ(shown("stats.bird"), "12");
    EXPECT_EQ(shown("stats.season"), "4");
    // No triple kills were stored; the page shows 0 for them and not an empty field.
    EXPECT_EQ(shown("stats.triple"), "0");
    ASSERT_TRUE(press("close"));
    EXPECT_NE(topLayer<HighscoreScene>(), nullptr) << "closing goes back to the records";
}

}  // namespace
