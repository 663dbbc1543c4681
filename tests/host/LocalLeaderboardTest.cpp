/*
 * Drives the saved score list through its public calls: scores go in through submit, rest in the
 * shared Store, and come back from load, best first. The fixture opens the process-wide Store on a
 * new temporary folder for each test and removes that folder afterwards, so tests do not see each
 * other's scores. The tests build on this with ordering, repeats, the limit of six entries, a
 * reopened folder, slots written by hand and the number of file renames one submission costs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/Store.h"
#include "host/desktop/LocalLeaderboard.h"

namespace {

using Entry = LocalLeaderboard::Entry;

class LocalLeaderboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/twinstalks-leaderboard-XXXXXX";
        // mkdtemp writes the generated name over the X's, so the pattern has to be a writable
        // array and not a string literal.
        const char* made = mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        dir = made;
        // The Store outlives a test, so it is cleared before the new folder is opened; otherwise
        // old values could mix with the new ones.
        engine::Store::getInstance()->clearInMemory();
        engine::Store::getInstance()->open(dir);
    }
    void TearDown() override {
        engine::Store::getInstance()->clearInMemory();
        // With an error_code, remove_all reports trouble without throwing, so a failed clean-up
        // does not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    std::string dir;
};

struct Submissions {
    const char* name;
    std::vector<Entry> submitted;  // in order
    std::vector<Entry> expected;
};

TEST_F(LocalLeaderboardTest, KeepsTheBestScoresBestFirstWithTheirDates) {
    const Submissions cases[] = {
        {"empty", {}, {}},
        {"rising bests", {{100, 20240101}, {250, 20240102}, {900, 20240203}},
         {{900, 20240203}, {250, 20240102}, {100, 20240101}}},
        {"a lower score goes below", {{500, 20240101}, {300, 20240105}}, {{500, 20240101}, {300, 20240105}}},
        // The game submits its stored best again whenever the leaderboard opens.
        {"a repeated score keeps its first date", {{500, 20240101}, {500, 20240309}}, {{500, 20240101}}},
        {"nothing at or below zero", {{0, 20240101}, {-20, 20240101}, {40, 20240102}}, {{40, 20240102}}},
        {"a full list drops its lowest",
         {{10, 1}, {20, 2}, {30, 3}, {40, 4}, {50, 5}, {60, 6}, {70, 7}},
         {{70, 7}, {60, 6}, {50, 5}, {40, 4}, {30, 3}, {20, 2}}},
        {"a full list ignores a score below it",
         {{10, 1}, {20, 2}, {30, 3}, {40, 4}, {50, 5}, {60, 6}, {5, 7}},
         {{60, 6}, {50, 5}, {40, 4}, {30, 3}, {20, 2}, {10, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so each must start from an emptied store or the scores of
        // the case before would count too.
        engine::Store::getInstance()->clearInMemory();
        for (const Entry& e : c.submitted) LocalLeaderboard::submit(e.score, e.date);
        EXPECT_EQ(LocalLeaderboard::load(), c.expected);
    }
}

TEST_F(LocalLeaderboardTest, SurvivesARestart) {
    LocalLeaderboard::submit(1200, 20240510);
    LocalLeaderboard::submit(800, 20240401);
    engine::Store::getInstance()->clearInMemory();
    engine::Store::getInstance()->open(dir);
    EXPECT_EQ(LocalLeaderboard::load(), (std::vector<Entry>{{1200, 20240510}, {800, 20240401}}));
}

TEST_F(LocalLeaderboardTest, AHandEditedStoreIsReadSensibly) {
    engine::Store* store = engine::Store::getInstance();
    store->setIntegerForKey(LocalLeaderboard::scoreKey(0), 300);  // out of order
    store->setIntegerForKey(LocalLeaderboard::dateKey(0), 20240103);
    store->setIntegerForKey(LocalLeaderboard::scoreKey(1), 0);  // unusable
    store->setIntegerForKey(LocalLeaderboard::scoreKey(3), 700);  // after a gap, no date
    store->setIntegerForKey(LocalLeaderboard::scoreKey(4), 300);  // a duplicate
    store->setIntegerForKey(LocalLeaderboard::dateKey(4), 20240104);
    // Slot 1 falls out for its zero score and slot 2 was never written, yet slot 3 is still found.
    // 700 moves ahead of 300 with 0 for its missing date, and of the two 300s the one in the lower
    // slot keeps its date.
    EXPECT_EQ(LocalLeaderboard::load(), (std::vector<Entry>{{700, 0}, {300, 20240103}}));

    // The next submission writes the list back clean.
    EXPECT_TRUE(LocalLeaderboard::submit(500, 20240105));
    // The list is now 700, 500, 300 in slots 0 to 2, so the old slots 3 and 4 must be erased.
    EXPECT_EQ(store->getIntegerForKey(LocalLeaderboard::scoreKey(1), 0), 500);
    EXPECT_FALSE(store->hasKey(LocalLeaderboard::scoreKey(3)));
    EXPECT_FALSE(store->hasKey(LocalLeaderboard::scoreKey(4)));
}

TEST(LocalLeaderboardDateTest, FormatsDays) {
    EXPECT_EQ(LocalLeaderboard::formatDate(20240501), "2024-05-01");
    EXPECT_EQ(LocalLeaderboard::formatDate(0), "");
    const int today = LocalLeaderboard::today();
    EXPECT_GT(today, 20240000);
    EXPECT_LE(today % 100, 31);
}

// A new entry shifts the whole list down; it is saved as one write (one rename), so a crash at
// any instant leaves the old list or the new one.
TEST_F(LocalLeaderboardTest, ANewEntryIsOneStoreWrite) {
    // Five entries leave one of the six places free, and 60 beats them all, so the next submission
    // moves each of them down a slot.
    for (int score = 10; score <= 50; score += 10) LocalLeaderboard::submit(score, score);
    int renames = 0;
    // Installed after the first five scores so that they are not counted. It holds a reference to
    // a local, so it must be taken off before the test returns.
    engine::AtomicFile::setStepHook([&](engine::AtomicFile::Step step) {
        renames += step == engine::AtomicFile::Step::Rename;
    });
    EXPECT_TRUE(LocalLeaderboard::submit(60, 60));
    engine::AtomicFile::setStepHook(nullptr);
    EXPECT_EQ(renames, 1);
    EXPECT_FALSE(engine::Store::getInstance()->isDirty());
}

}  // namespace
