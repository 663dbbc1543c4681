/*
 * Opens the records dialog from the title and checks its numbers, its layout and its buttons.
 * openRecords prepares the mission ladder and the stored best first, since the dialog shows both,
 * and then presses the title's button. Positions are measured downwards from the top of the board,
 * which is centred on the visible area, so they hold for different screen sizes.
 */
#include <string>

#include "DialogTest.h"
#include "engine/core/Store.h"
#include "game/app/HomeScene.h"
#include "game/dialogs/HighscoreScene.h"
#include "game/missions/MyAchievement.h"
#include "game/play/GameData.h"

using namespace engine;

namespace {

class DialogHighscoreTest : public DialogTest {
protected:
    // A negative storedBest writes nothing and so counts on no best being stored yet. Returns null
    // if the title has no record button to press; callers assert on that before using the dialog.
    HighscoreScene* openRecords(int lastCompleted, int storedBest) {
        restartLadder(lastCompleted);
        if (storedBest >= 0) Store::getInstance()->setIntegerForKey(GameData::KEY_HIGH_SCORE, storedBest);
        // Comes after the ladder and the best are in place and before the title exists, so the
        // dialog is built on the data of this case.
        GameData::getInstance()->resetData();
        show(HomeScene::createScene());
        if (!press("record")) return nullptr;
        return topLayer<HighscoreScene>();
    }
    static std::string text(const Label* label) { return label ? label->getString() : "<none>"; }
};

TEST_F(DialogHighscoreTest, LayoutWithAndWithoutAnActiveMission) {
    struct Case {
        const char* name;
        int lastCompleted;
        int storedBest;  // -1: none
        const char* best;
        const char* multiplier;
        // Ids count from 0. With lastCompleted 3, four missions are done, so the multiplier is 4
        // and the active id is 4, shown to the player as number 5.
        int missionId;  // -1: none shown
        float bestBelowTop, multiplierBelowTop;
    };
    const Case cases[] = {
        {"first start", -1, -1, "0", "0", 0, 160, 255},
        {"four missions done", 3, 1234, "1234", "4", 4, 160, 255},
        {"every mission done", 29, 99999, "99999", "30", -1, 220, 370},
    };
    const Size visible = Stage::getInstance()->getVisibleSize();
    const float W = visible.width;
    // On a visible height of 800 this is 700, so a best label 160 below the top has its upper edge
    // at 540.
    const float T = visible.height / 2 + 300;  // top of the big board
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearStage();
        HighscoreScene* records = openRecords(c.lastCompleted, c.storedBest);
        ASSERT_NE(records, nullptr);
        EXPECT_EQ(text(records->getBestLabel()), c.best);
        EXPECT_EQ(text(records->getMultiplierLabel()), c.multiplier);
        EXPECT_EQ(records->getMissionId(), c.missionId);
        const Rect best = records->getBestLabel()->getBoundingBox();
        EXPECT_NEAR(best.getMaxY(), T - c.bestBelowTop, 0.01f);
        EXPECT_NEAR(best.getMidX(), W / 2, 0.01f);
        // Caption and number form one block, centred.
        const Rect block = records->getMultiplierBlock()->getBoundingBox();
        EXPECT_NEAR(block.getMaxY(), T - c.multiplierBelowTop, 0.01f);
        EXPECT_NEAR(block.getMidX(), W / 2, 0.01f);
        // The number's box is in the block's own coordinates, so the block's left edge is added to
        // compare them. Equality means that the block ends exactly where the number does.
        EXPECT_NEAR(block.getMaxX(), block.getMinX() + records->getMultiplierLabel()->getBoundingBox().getMaxX(), 0.01f);
        // With all 30 missions done there is no caption or picture to measure, and the rows above
        // sit lower, at 220 and 370.
        if (c.missionId < 0) {
            EXPECT_EQ(records->getMissionCaption(), nullptr);
            EXPECT_EQ(records->getMissionPicture(), nullptr);
            continue;
        }
        EXPECT_EQ(text(records->getMissionNumberLabel()), std::to_string(c.missionId + 1));
        ASSERT_NE(records->getMissionPicture(), nullptr);
        const Rect caption = records->getMissionCaption()->getBoundingBox();
        const Rect picture = records->getMissionPicture()->getBoundingBox();
        EXPECT_NEAR(caption.getMaxY(), T - 330, 0.01f);
        EXPECT_NEAR(caption.getMidX(), W / 2 + 10, 0.01f);
        // The picture hangs 15 below the caption, so it follows the caption's height rather than a
        // fixed place on the board.
        EXPECT_NEAR(picture.getMaxY(), caption.getMinY() - 15, 0.01f);
        EXPECT_LE(picture.size.width, 260.01f);  // wider plaques are scaled down to 260
    }
}

TEST_F(DialogHighscoreTest, ButtonsReachTheHostAndCloseReturnsToTheTitle) {
    recordHost();
    ASSERT_NE(openRecords(2, 800), nullptr);
    audio()->clearLog();
    ASSERT_TRUE(press("leaderboard"));
    ASSERT_TRUE(press("achievement"));
    // The stored best is pushed before the leaderboard opens, so the order of this list matters.
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"pushScore 800", "showLeaderboard", "showAchievement"}));
    EXPECT_EQ(effectsSinceClear(), (std::vector<std::string>{"click.mp3", "click.mp3"}));
    // Calling the host leaves the dialog open; only close takes it away.
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"HomeScene", "HighscoreScene"}));
    ASSERT_TRUE(press("close"));
    EXPECT_EQ(stackNames(), std::vector<std::string>{"HomeScene"});
}

}  // namespace
