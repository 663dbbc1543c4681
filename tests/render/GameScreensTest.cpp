// The game's screens as a player sees them: the program plays a script headless, and its
// screenshots (kept in build/tests/render/out/screens/) are checked where the screens put
// their boards, buttons and numbers, against what the dump says. Every script runs twice and
// must give the same screenshots byte for byte.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramText.h"
#include "ScreenCheck.h"

namespace fs = std::filesystem;
using namespace screencheck;

namespace {

constexpr float W = 480, H = 800;
// The two boards, centred on the screen: "dialog.png" 440 x 430, "dialog_big.png" 420 x 600.
constexpr Area kBoard{20, 185, 460, 615};
constexpr Area kBigBoard{30, 100, 450, 700};
// Above the boards, where the dimmed still picture shows through.
constexpr Area kAboveBoard{50, 630, 430, 790};
constexpr Area kAboveBigBoard{50, 710, 430, 790};
// The cream inside the big board's left margin, left of the help pictures.
constexpr Area kBigBoardMargin{62, 300, 112, 500};
// The round buttons of pause and game over (68 x 68) around their centres.
constexpr Area kHomeButton{140, 235, 200, 295};
constexpr Area kRetryButton{280, 235, 340, 295};
// The dialogs dim what is behind them: by opacity 100 over a run, 170 over anything else.
constexpr double kRunDim = 1 - 100.0 / 255, kOtherDim = 1 - 170.0 / 255;

using program_text::quoted;
using program_text::readAll;

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::string repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// One session of the program: its dump lines, its screenshots by file name, its store folder.
struct Session {
    std::vector<std::string> dumps;
    std::map<std::string, Shot> shots;
    fs::path store;

    const std::string& dump(size_t index) const {
        static const std::string none;
        return index < dumps.size() ? dumps[index] : none;
    }
    const Shot& shot(const std::string& name) const {
        static const Shot none;
        const auto found = shots.find(name);
        return found == shots.end() ? none : found->second;
    }
};

class GameScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("twinstalks-screens-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        kept = fs::path(RENDER_OUT_DIR) / "screens";
        fs::create_directories(kept);
    }
    void TearDown() override { fs::remove_all(folder); }

    static std::string scriptFile(const std::string& name) {
        return readAll(fs::path(TWINSTALKS_SOURCE_DIR) / "tests/render/scripts" / (name + ".txt"));
    }

    // Plays `script` (named `name`) twice with seed 1, each time over a copy of `storeFrom` (an
    // empty store when not given); the two runs must print the same dumps and write the same
    // screenshots. The first run's screenshots are kept for people to look at.
    Session play(const std::string& name, const std::string& script, const fs::path& storeFrom = {},
                 const std::string& options = "") {
        Session session;
        std::vector<std::string> screenshots;
        for (const std::string& line : lines(script))
            if (line.rfind("screenshot ", 0) == 0) screenshots.push_back(line.substr(11));

        std::string firstOut;
        for (int run = 1; run <= 2; ++run) {
            const fs::path dir = folder / (name + "-" + std::to_string(run));
            fs::create_directories(dir);
            if (storeFrom.empty()) {
                fs::create_directories(dir / "store");
            } else {
                fs::copy(storeFrom, dir / "store", fs::copy_options::recursive);
            }
            std::ofstream(dir / "script.txt", std::ios::binary) << script;
            const std::string command = "cd " + quoted(dir.string()) + " && " + quoted(TWINSTALKS_PROGRAM) +
                                        " --headless --seed 1 --store store --script script.txt " + options + " --assets " +
                                        quoted(TWINSTALKS_ASSET_DIR) + " > stdout.txt 2> stderr.txt";
            const int raw = std::system(command.c_str());
            const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
            EXPECT_EQ(status, 0) << name << ": " << readAll(dir / "stderr.txt");
            if (status != 0) return session;
            const std::string out = readAll(dir / "stdout.txt");
            if (run == 1) {
                firstOut = out;
                session.dumps = lines(out);
                session.store = dir / "store";
                continue;
            }
            EXPECT_EQ(out, firstOut) << name << ": the same script and seed printed other dumps";
            for (const std::string& file : screenshots) {
                const std::string first = readAll(folder / (name + "-1") / file);
                EXPECT_FALSE(first.empty()) << file;
                EXPECT_TRUE(first == readAll(dir / file)) << file << " differs between two runs of " << name;
            }
        }
        for (const std::string& file : screenshots) {
            // Read from this test's own folder: tests that share a script may be copying the
            // same file into the kept folder at the same time.
            const fs::path own = folder / (name + "-1") / file;
            std::error_code ignored;
            fs::copy_file(own, kept / file, fs::copy_options::overwrite_existing, ignored);
            Shot shot(own.string());
            EXPECT_TRUE(shot.loaded()) << shot.error();
            EXPECT_EQ(shot.width(), 480) << file;
            EXPECT_EQ(shot.height(), 800) << file;
            session.shots.emplace(file, std::move(shot));
        }
        return session;
    }

    Session playFile(const std::string& name, const fs::path& storeFrom = {}) {
        return play(name, scriptFile(name), storeFrom);
    }

    // The dialog dims `area` of what it was opened over by `dim` (of the light that was there).
    static void expectDimmed(const Shot& before, const Shot& dialog, const Area& area, double dim,
                             const std::string& what) {
        const double was = before.brightness(area), is = dialog.brightness(area);
        EXPECT_GT(was, 60) << what << ": the screen before the dialog is too dark to compare";
        EXPECT_NEAR(is / was, dim, 0.05) << what << ": brightness " << is << " over " << was;
    }

    // The area holds exactly the characters of `text` in black.
    static void expectNumber(const Shot& shot, const Area& area, const std::string& text, const std::string& what) {
        EXPECT_FALSE(text.empty()) << what << ": the dump has no text to compare";
        EXPECT_EQ(shot.columnRuns(area, ink()), static_cast<int>(text.size())) << what << " should read " << text;
    }

    fs::path folder, kept;
};

bool hasButton(const std::string& dump, const std::string& name) {
    return jsonAt(dump, {"dialog", "buttons"}).find("\"name\":\"" + name + "\",\"enabled\":true") !=
           std::string::npos;
}

}  // namespace

TEST_F(GameScreensTest, TitleShowsThePosterAndItsThreeButtons) {
    const Session s = playFile("title");
    ASSERT_EQ(s.dumps.size(), 1u);
    EXPECT_EQ(jsonAt(s.dump(0), {"scenes"}), R"(["HomeScene"])");
    for (const char* button : {"play", "record", "options"}) EXPECT_TRUE(hasButton(s.dump(0), button)) << button;

    const Shot& title = s.shot("title.png");
    // The poster fills the screen: nothing is left black.
    EXPECT_LT(title.share({0, 0, W, H}, [](const Colour& c) { return c.r + c.g + c.b < 20; }), 0.01);
    // Play (136 wide, 5 from the right edge, 35 up), records and options on the left strip.
    EXPECT_GT(title.share({349, 45, 465, 161}, green()), 0.5) << "the green play button";
    EXPECT_GT(title.share({138, 35, 204, 101}, gold()), 0.4) << "the gold records button";
    EXPECT_GT(title.share({42, 37, 108, 103}, purple()), 0.4) << "the purple options button";
}

TEST_F(GameScreensTest, FirstRunShowsHelpThenTheRunWithScorePandaAndStalks) {
    const Session s = playFile("run");
    ASSERT_GE(s.dumps.size(), 2u);
    EXPECT_EQ(jsonAt(s.dump(0), {"scenes"}), R"(["GameScene","HelpScene"])");
    EXPECT_EQ(jsonAt(s.dump(1), {"scenes"}), R"(["GameScene"])") << "a tap closes the help page";

    const Shot& help = s.shot("run-help.png");
    const Shot& playing = s.shot("run-playing.png");
    expectDimmed(playing, help, kAboveBigBoard, kOtherDim, "the run behind the help page");
    EXPECT_GT(help.share(kBigBoardMargin, cream()), 0.8) << "the help board";
    for (int row = 0; row < 4; ++row) {
        // The illustrations, 120 x 92, at 95 from the board's left and 165 + 100 k below its top.
        const float top = kBigBoard.top - 165 - 100.0f * row;
        EXPECT_LT(help.share({kBigBoard.left + 100, top - 87, kBigBoard.left + 210, top - 5}, cream()), 0.3)
            << "help picture " << row + 1;
    }

    const std::string& run = s.dump(1);
    EXPECT_EQ(jsonAt(run, {"panda", "x"}), "72");
    EXPECT_EQ(jsonAt(run, {"panda", "y"}), "150");
    EXPECT_EQ(jsonAt(run, {"hud", "pauseEnabled"}), "true");
    // The panda climbing the left stalk: white fur and black patches around its point.
    const Area panda{45, 115, 100, 205};
    EXPECT_GT(playing.share(panda, nearWhite()), 0.1) << "the panda's fur";
    EXPECT_GT(playing.share(panda, ink()), 0.1) << "the panda's patches";
    for (float y : {250.0f, 400.0f, 550.0f, 700.0f}) {
        EXPECT_GT(playing.share({4, y - 10, 34, y + 10}, green()), 0.5) << "left stalk at y " << y;
        EXPECT_GT(playing.share({446, y - 10, 476, y + 10}, green()), 0.5) << "right stalk at y " << y;
    }
    // The left score panel's inset around the label's point (75, 25); the pause button on the
    // right panel's inset around (405, 22).
    expectNumber(playing, {28, 10, 122, 42}, jsonAt(run, {"hud", "scoreLabel"}), "the score label");
    EXPECT_EQ(jsonAt(run, {"hud", "scoreLabel"}), jsonAt(run, {"gameData", "score"}));
    EXPECT_GT(playing.share({390, 7, 420, 37}, orange()), 0.4) << "the orange pause button";
}

TEST_F(GameScreensTest, PauseShowsTheMissionOverTheDimmedStillRun) {
    const Session s = playFile("run");
    ASSERT_GE(s.dumps.size(), 4u);
    const std::string& paused = s.dump(3);
    EXPECT_EQ(jsonAt(paused, {"scenes"}), R"(["GameScene","PauseScene"])");
    for (const char* button : {"resume", "home", "retry"}) EXPECT_TRUE(hasButton(paused, button)) << button;
    // The bird killed before the pause counts for the first mission.
    EXPECT_EQ(jsonAt(paused, {"myAchievement", "achievementCurrent"}), "0");
    const std::string progress =
        jsonAt(paused, {"myAchievement", "current"}) + "/" + jsonAt(paused, {"myAchievement", "target"});
    EXPECT_EQ(progress, "1/5");

    const Shot& before = s.shot("run-before-pause.png");
    const Shot& pause = s.shot("run-pause.png");
    expectDimmed(before, pause, kAboveBoard, kRunDim, "the run above the pause board");
    expectDimmed(before, pause, {0, 0, W, 175}, kRunDim, "the run below the pause board");
    EXPECT_GT(pause.share({55, 300, 115, 350}, cream()), 0.8) << "the pause board";
    // Around the middle M = (240, 400): the mission picture at M + (0, -5), the progress pair
    // at M + (0, -40), resume at M - (0, 85), home and retry at M + (-+70, -135).
    EXPECT_GT(pause.share({100, 382, 380, 408}, orange()), 0.4) << "the mission picture";
    expectNumber(pause, {180, 348, 300, 374}, progress, "the mission progress");
    EXPECT_GT(pause.share({210, 285, 270, 345}, green()), 0.4) << "the green resume button";
    EXPECT_GT(pause.share(kHomeButton, blue()), 0.4) << "the blue home button";
    EXPECT_GT(pause.share(kRetryButton, orange()), 0.4) << "the orange retry button";
}

TEST_F(GameScreensTest, GameOverShowsKillsScoreAndBestOverTheDimmedRun) {
    const Session s = playFile("run");
    ASSERT_GE(s.dumps.size(), 6u);
    const std::string& over = s.dump(5);
    EXPECT_EQ(jsonAt(over, {"scenes"}), R"(["GameScene","GameOverScene"])");
    for (const char* button : {"home", "retry"}) EXPECT_TRUE(hasButton(over, button)) << button;
    EXPECT_EQ(jsonAt(over, {"gameData", "totalEnemyKill"}), "1");

    const Shot& before = s.shot("run-before-fall.png");
    const Shot& dialog = s.shot("run-gameover.png");
    expectDimmed(before, dialog, kAboveBoard, kRunDim, "the run above the game-over board");
    EXPECT_GT(dialog.share({350, 300, 420, 340}, cream()), 0.8) << "the game-over board";
    EXPECT_GT(dialog.share({120, 420, 360, 470}, red()), 0.3) << "the red game-over heading";
    // Rows 40 apart, kills on top; captions from x 146, numbers right-aligned at x 334.
    const struct {
        const char* row;
        std::string value;
        float y;
    } rows[] = {
        {"kills", jsonAt(over, {"gameData", "totalEnemyKill"}), 397.5f},
        {"score", jsonAt(over, {"gameData", "score"}), 357.5f},
        {"best", jsonAt(over, {"gameData", "highScoreReturned"}), 317.5f},
    };
    for (const auto& row : rows) {
        EXPECT_GT(dialog.share({146, row.y - 12, 236, row.y + 12}, orange()), 0.15) << row.row << " caption";
        expectNumber(dialog, {250, row.y - 5, 338, row.y + 21}, row.value, std::string(row.row) + " row");
    }
    EXPECT_GT(dialog.share(kHomeButton, blue()), 0.4) << "the blue home button";
    EXPECT_GT(dialog.share(kRetryButton, orange()), 0.4) << "the orange retry button";
}

TEST_F(GameScreensTest, OptionsSwitchTurnsSoundOffAndKeepsItForTheNextStart) {
    const Session s = playFile("options");
    ASSERT_EQ(s.dumps.size(), 5u);
    EXPECT_EQ(jsonAt(s.dump(1), {"scenes"}), R"(["HomeScene","OptionScene"])");
    EXPECT_EQ(jsonAt(s.dump(1), {"dialog", "sound"}), "on");
    EXPECT_EQ(jsonAt(s.dump(1), {"dialog", "music"}), "on");
    EXPECT_EQ(jsonAt(s.dump(2), {"dialog", "sound"}), "off");
    EXPECT_EQ(jsonAt(s.dump(2), {"dialog", "music"}), "on");
    EXPECT_EQ(jsonAt(s.dump(2), {"store", "vorka_sound_opt"}), "false");

    // The switches, 88 x 40, top-left at the board's (268, -169) and (268, -214).
    const Area soundSwitch{kBoard.left + 272, kBoard.top - 205, kBoard.left + 352, kBoard.top - 173};
    const Area musicSwitch{kBoard.left + 272, kBoard.top - 250, kBoard.left + 352, kBoard.top - 218};
    const Shot& options = s.shot("options.png");
    const Shot& off = s.shot("options-sound-off.png");
    expectDimmed(s.shot("options-title.png"), options, kAboveBoard, kOtherDim, "the title behind the options");
    EXPECT_GT(options.share({55, 290, 105, 330}, cream()), 0.8) << "the options board";
    EXPECT_GT(options.share(soundSwitch, green()), 0.3) << "the sound switch shows on";
    EXPECT_GT(options.share(musicSwitch, green()), 0.3) << "the music switch shows on";
    EXPECT_LT(off.share(soundSwitch, green()), 0.03) << "the sound switch shows off";
    EXPECT_GT(off.share(musicSwitch, green()), 0.3) << "the music switch still shows on";
    EXPECT_GT(options.share({kBoard.left + 370, kBoard.top - 100, kBoard.left + 414, kBoard.top - 56}, red()), 0.4)
        << "the red close button";

    const Session again = playFile("options-again", s.store);
    ASSERT_EQ(again.dumps.size(), 1u);
    EXPECT_EQ(jsonAt(again.dump(0), {"dialog", "sound"}), "off");
    EXPECT_EQ(jsonAt(again.dump(0), {"dialog", "music"}), "on");
    const Shot& reopened = again.shot("options-again.png");
    EXPECT_LT(reopened.share(soundSwitch, green()), 0.03) << "the kept setting shows off";
    EXPECT_GT(reopened.share(musicSwitch, green()), 0.3);
}

TEST_F(GameScreensTest, CreditsReplaceTheOptionsOverTheTitle) {
    const Session s = playFile("options");
    ASSERT_EQ(s.dumps.size(), 5u);
    EXPECT_EQ(jsonAt(s.dump(3), {"scenes"}), R"(["HomeScene","CreditScene"])");
    EXPECT_TRUE(hasButton(s.dump(3), "close"));
    EXPECT_EQ(jsonAt(s.dump(4), {"scenes"}), R"(["HomeScene"])") << "closing the credits goes back to the title";

    const Shot& credits = s.shot("credits.png");
    expectDimmed(s.shot("options-title.png"), credits, kAboveBigBoard, kOtherDim, "the title behind the credits");
    EXPECT_GT(credits.share({kBigBoard.left + 35, 200, kBigBoard.left + 80, 500}, cream()), 0.8) << "the board";
    // The close button, 54 x 54, top-left at the board's (340, -5), on its corner.
    EXPECT_GT(credits.share({kBigBoard.left + 350, kBigBoard.top - 49, kBigBoard.left + 384, kBigBoard.top - 15}, red()),
              0.4)
        << "the red close button";
    // The five credit pictures are drawn on the board, centred at x 240.
    for (float y : {620.0f, 485.0f, 420.0f, 350.0f, 220.0f})
        EXPECT_LT(credits.share({140, y - 20, 340, y + 20}, cream()), 0.9) << "credit picture at y " << y;
}

TEST_F(GameScreensTest, RecordsShowTheStoredBestMultiplierMissionAndTheTwoLists) {
    const Session setup = playFile("records-setup");
    ASSERT_FALSE(setup.store.empty());
    const Session s = playFile("records", setup.store);
    ASSERT_EQ(s.dumps.size(), 4u);
    const std::string& records = s.dump(0);
    EXPECT_EQ(jsonAt(records, {"scenes"}), R"(["HomeScene","HighscoreScene"])");
    for (const char* button : {"close", "achievement", "leaderboard"})
        EXPECT_TRUE(hasButton(records, button)) << button;
    EXPECT_EQ(jsonAt(records, {"gameData", "highScoreReturned"}), "1234");
    EXPECT_EQ(jsonAt(records, {"gameData", "bonusHs"}), "4");
    EXPECT_EQ(jsonAt(records, {"myAchievement", "achievementCurrent"}), "4");

    const Shot& shot = s.shot("records.png");
    const float T = kBigBoard.top;
    expectDimmed(s.shot("records-title.png"), shot, kAboveBigBoard, kOtherDim, "the title behind the records");
    // The best score hangs from (240, T - 160); the multiplier block's top is at T - 255, the
    // mission caption's at T - 330, each with its number right of the picture.
    expectNumber(shot, {120, T - 230, 360, T - 158}, "1234", "the best score");
    expectNumber(shot, {308, T - 292, 370, T - 255}, "4", "the multiplier");
    expectNumber(shot, {300, T - 367, 345, T - 330}, "5", "the mission number");
    EXPECT_GT(shot.share({120, T - 400, 360, T - 375}, orange()), 0.4) << "the mission picture";
    EXPECT_GT(shot.share({145, T - 492, 335, T - 456}, orange()), 0.4) << "the orange achievements button";
    EXPECT_GT(shot.share({145, T - 552, 335, T - 516}, purple()), 0.4) << "the purple leaderboard button";

    const std::string& leaderboard = s.dump(1);
    EXPECT_EQ(jsonAt(leaderboard, {"scenes"}), R"(["HomeScene","HighscoreScene","LeaderboardScene"])");
    const Shot& list = s.shot("records-leaderboard.png");
    expectDimmed(shot, list, kAboveBoard, kOtherDim, "the records behind the leaderboard");
    // Rows from 150 below the board's top, 38 apart: rank, score from x 112, date.
    expectNumber(list, {108, kBoard.top - 180, 215, kBoard.top - 150}, "1234", "the first score");
    expectNumber(list, {108, kBoard.top - 218, 215, kBoard.top - 188}, "987", "the second score");
    EXPECT_EQ(list.columnRuns({108, kBoard.top - 256, 420, kBoard.top - 226}, ink()), 0) << "two rows only";

    const std::string& achievements = s.dump(2);
    EXPECT_EQ(jsonAt(achievements, {"scenes"}), R"(["HomeScene","HighscoreScene","AchievementListScene"])");
    EXPECT_EQ(jsonAt(achievements, {"store", "twinstalks.mission.foxes10"}), "true")
        << "opening the list delivers the completed mission";
    const Shot& missions = s.shot("records-achievements.png");
    // Ten plaques from 128 below the board's top, 26 apart; only the delivered one (the first,
    // mission 4) is drawn in full colour, the others greyed yet there to read (not washed out
    // into the board's cream).
    const auto plaque = [&](int row) {
        const float top = kBoard.top - 128 - 26.0f * row;
        return Area{130, top - 20, 290, top - 5};
    };
    const double delivered = missions.share(plaque(0), orange());
    EXPECT_GT(delivered, 0.4) << "the delivered mission's plaque";
    for (int row = 1; row < 10; ++row) {
        const double wood = missions.share(plaque(row), orange());
        EXPECT_LT(wood, delivered / 2) << "plaque " << row << " is shown locked";
        EXPECT_LT(missions.share(plaque(row), cream()), 0.2) << "plaque " << row << " is legible";
    }
    EXPECT_EQ(jsonAt(s.dump(3), {"scenes"}), R"(["HomeScene","HighscoreScene"])");
}

TEST_F(GameScreensTest, RecordsOnAFirstStartShowNothingYet) {
    const Session s = playFile("records-first");
    ASSERT_EQ(s.dumps.size(), 2u);
    EXPECT_EQ(jsonAt(s.dump(0), {"gameData", "highScoreReturned"}), "0");
    EXPECT_EQ(jsonAt(s.dump(0), {"gameData", "bonusHs"}), "0");
    const Shot& records = s.shot("records-first.png");
    const float T = kBigBoard.top;
    expectNumber(records, {120, T - 230, 360, T - 158}, "0", "the best score");
    expectNumber(records, {300, T - 367, 345, T - 330}, "1", "the mission number");

    EXPECT_EQ(jsonAt(s.dump(1), {"scenes"}), R"(["HomeScene","HighscoreScene","LeaderboardScene"])");
    const Shot& list = s.shot("records-first-leaderboard.png");
    EXPECT_GT(list.share({60, kBoard.top - 180, 420, kBoard.top - 150}, ink()), 0.02) << "one line of text";
    EXPECT_EQ(list.columnRuns({60, kBoard.top - 218, 420, kBoard.top - 188}, ink()), 0) << "no score rows";
}

// A bot-free run with every mission completed (the multiplier makes the distance count four
// times) at the top speed reaches 2001 points and the first season change: the screen goes
// white, the art is swapped under the white, and the run comes back in the new season.
TEST_F(GameScreensTest, SeasonChangeFlashesWhiteAndComesBackInNewArt) {
    const std::string start =
        "frames 2\nstore set key_achievement 29\npress play\nframes 5\ntap\n"
        "spawner off\nlevel 240\nfastmotion on\n";
    const int startFrames = 9;  // frames 2, press, frames 5, tap

    // Where the change falls, from a run that does not draw: the first frame of full white,
    // and the first frame after it when the white has gone.
    const Session probe = play("season-probe", start + repeat("frames 5\ndump\n", 800));
    ASSERT_FALSE(probe.dumps.empty());
    int white = 0, gone = 0;
    for (const std::string& dump : probe.dumps) {
        const int frame = std::atoi(jsonAt(dump, {"frame"}).c_str());
        const bool visible = jsonAt(dump, {"gameScene", "flashLayer", "visible"}) == "true";
        if (!white && visible && jsonAt(dump, {"gameScene", "flashLayer", "opacity"}) == "255") white = frame;
        if (white && !gone && !visible) gone = frame;
    }
    ASSERT_GT(white, 120) << "no full white flash within " << probe.dumps.size() * 5 << " frames";
    ASSERT_GT(gone, white);

    const std::string script = start + "frames " + std::to_string(white - 90 - startFrames) +
                               "\nscreenshot season-before.png\ndump\nframes 90\nscreenshot season-flash.png\ndump\n"
                               "frames " + std::to_string(gone - white + 60) +
                               "\nscreenshot season-after.png\ndump\n";
    const Session s = play("season", script);
    ASSERT_EQ(s.dumps.size(), 3u);
    EXPECT_EQ(jsonAt(s.dump(0), {"gameScene", "season"}), "0");
    EXPECT_EQ(jsonAt(s.dump(0), {"weather", "kind"}), "-1");
    EXPECT_EQ(jsonAt(s.dump(1), {"gameScene", "season"}), "3");
    EXPECT_EQ(jsonAt(s.dump(1), {"gameScene", "flashLayer"}), R"({"visible":true,"opacity":255})");
    EXPECT_GT(std::atoi(jsonAt(s.dump(1), {"gameData", "score"}).c_str()), 2000);
    EXPECT_EQ(jsonAt(s.dump(2), {"gameScene", "flashLayer", "visible"}), "false");
    EXPECT_EQ(jsonAt(s.dump(2), {"weather", "kind"}), "2") << "leaves fall in the new season";

    const Shot& before = s.shot("season-before.png");
    const Shot& flash = s.shot("season-flash.png");
    const Shot& after = s.shot("season-after.png");
    // Everything but the overlay is under the white; the score stays readable.
    EXPECT_GT(flash.share({0, 90, W, H}, nearWhite()), 0.97) << "the white flash";
    expectNumber(flash, {28, 10, 122, 42}, jsonAt(s.dump(1), {"hud", "scoreLabel"}), "the score over the flash");
    // The green bamboo and the blue sky before; other stalks and another sky after.
    const Area leftStalk{4, 100, 34, 700}, rightStalk{446, 100, 476, 700}, sky{80, 600, 400, 790};
    EXPECT_GT(before.share(leftStalk, green()), 0.5);
    EXPECT_GT(before.share(rightStalk, green()), 0.5);
    EXPECT_LT(after.share(leftStalk, green()), 0.05) << "the left stalk has the new season's art";
    EXPECT_LT(after.share(rightStalk, green()), 0.05) << "the right stalk has the new season's art";
    EXPECT_GT(after.share(leftStalk, hue(340, 45, 0.25f)), 0.5) << "the new stalks are warm-coloured";
    EXPECT_GT(before.share(sky, hue(180, 240, 0.1f)), 0.3) << "the blue sky of the first season";
    EXPECT_LT(after.share(sky, hue(180, 240, 0.1f)), 0.05) << "the sky of the new season";
}

// Every language through its lettered screens. The pictures with words differ from the English
// ones where they stand; the screens are otherwise laid out alike, and the run is counted on the
// statistics page.
TEST_F(GameScreensTest, EveryLanguageLettersHelpPauseAndStatistics) {
    const std::string script = scriptFile("languages");
    std::map<std::string, Session> sessions;
    for (const char* code : {"en", "de", "es", "fr", "it", "pt", "ru"}) {
        SCOPED_TRACE(code);
        std::string own = script;
        for (size_t at; (at = own.find("LANG")) != std::string::npos;) own.replace(at, 4, code);
        Session s = play(std::string("languages-") + code, own, {}, std::string("--lang ") + code);
        ASSERT_EQ(s.dumps.size(), 4u);
        for (const std::string& dump : s.dumps) EXPECT_EQ(jsonAt(dump, {"language"}), code);
        EXPECT_EQ(jsonAt(s.dump(0), {"scenes"}), R"(["GameScene","HelpScene"])");
        EXPECT_EQ(jsonAt(s.dump(2), {"scenes"}), R"(["GameScene","PauseScene"])");
        EXPECT_EQ(jsonAt(s.dump(3), {"scenes"}), R"(["HomeScene","HighscoreScene","StatsScene"])");
        EXPECT_EQ(jsonAt(s.dump(3), {"stats", "runs"}), "1");
        EXPECT_EQ(jsonAt(s.dump(3), {"stats", "kills", "bird"}), "1");
        EXPECT_GT(s.shot(std::string(code) + "-help.png").share(kBigBoardMargin, cream()), 0.8) << "the help board";
        EXPECT_GT(s.shot(std::string(code) + "-stats.png").share({62, 140, 100, 560}, cream()), 0.6)
            << "the statistics board, its names starting right of this strip";
        sessions.emplace(code, std::move(s));
    }
    const Session& english = sessions["en"];
    // Where the words are: the help page's heading and first caption, the pause dialog's mission
    // plaque, the statistics heading and names.
    const std::pair<const char*, Area> lettered[] = {
        {"help", {120, 565, 360, 605}},    {"help", {255, 455, 410, 525}},
        {"pause", {100, 382, 380, 408}},
        {"stats", {140, 560, 340, 610}},  {"stats", {72, 140, 300, 540}},
    };
    for (const auto& [code, session] : sessions) {
        if (code == "en") continue;
        for (const auto& [screen, area] : lettered) {
            const std::string file = std::string("-") + screen + ".png";
            const Shot& own = session.shot(code + file);
            const Shot& base = english.shot("en" + file);
            EXPECT_GT(own.difference(base, area), 0.02) << code << file << " shows the English words at "
                                                        << area.left << "," << area.bottom;
        }
    }
}

// The mission card in every language, from a real run: the bot plays seed 1 until the first
// mission ("Kill 5 birds") is completed by its own kills, and the card drops in over the run.
// The run does not depend on the language, so the screens differ only where the card's words are.
TEST_F(GameScreensTest, EveryLanguageLettersTheMissionCompleteCard) {
    // The card's plate (470 x 120) rests with its top-left corner 5 from the left edge and
    // 130 below the top; its heading is 20 above the plate's middle, the mission 18 below.
    constexpr float kCardTop = H - 130;
    const Area card{5, kCardTop - 120, 475, kCardTop};
    const Area heading{90, kCardTop - 60 + 4, 390, kCardTop - 60 + 36};
    const Area mission{100, kCardTop - 60 - 32, 380, kCardTop - 60 - 6};
    const std::string start = "frames 2\nautoplay 40 1\n";
    constexpr int kStartFrames = 40, kStep = 5;

    // Where the card comes to rest, from a run that does not draw.
    const Session probe = play("banner-probe", start + repeat("autoplay 5\ndump\n", 800));
    int settled = 0;
    int step = 0;
    for (const std::string& line : probe.dumps) {
        if (jsonAt(line, {"scenes"}).empty()) continue;  // the bot's own report of each stretch
        ++step;
        if (jsonAt(line, {"unlockAchievementFlag", "shown"}) == "true" &&
            jsonAt(line, {"unlockAchievementFlag", "y"}) == std::to_string(static_cast<int>(kCardTop))) {
            settled = kStartFrames + kStep * step;
            break;
        }
        ASSERT_EQ(jsonAt(line, {"run", "over"}), "false") << "the bot's run ended before the first mission";
    }
    ASSERT_GT(settled, 0) << "the bot completed no mission within " << kStartFrames + kStep * step << " frames";

    std::map<std::string, Session> sessions;
    for (const char* code : {"en", "de", "es", "fr", "it", "pt", "ru"}) {
        SCOPED_TRACE(code);
        const std::string script = start + "autoplay " + std::to_string(settled - kStartFrames + 15) +
                                   "\nscreenshot " + code + "-banner.png\ndump\n";
        Session s = play(std::string("banner-") + code, script, {}, std::string("--lang ") + code);
        ASSERT_EQ(s.dumps.size(), 3u) << "two reports of the bot and a dump";
        const std::string& dump = s.dump(2);
        EXPECT_EQ(jsonAt(dump, {"language"}), code);
        EXPECT_EQ(jsonAt(dump, {"scenes"}), R"(["GameScene"])");
        // Completed through the game's own path: counted, stored and announced.
        EXPECT_EQ(jsonAt(dump, {"myAchievement", "unlocked"}), "[0]");
        EXPECT_EQ(jsonAt(dump, {"store", "key_achievement"}), "0");
        EXPECT_NE(jsonAt(dump, {"sound", "lastEffects"}).find("mission_complete.mp3"), std::string::npos);
        EXPECT_EQ(jsonAt(dump, {"unlockAchievementFlag"}),
                  R"({"shown":true,"visible":true,"x":5,"y":)" + std::to_string(static_cast<int>(kCardTop)) +
                      R"(,"opacity":255})");
        const Shot& shot = s.shot(std::string(code) + "-banner.png");
        EXPECT_GT(shot.share({card.left + 25, card.bottom + 15, card.left + 50, card.top - 15}, cream()), 0.4)
            << "the card's cream left of its words";
        EXPECT_GT(shot.share(heading, orange()), 0.06) << "the heading's letters";
        EXPECT_GT(shot.share(mission, orange()), 0.3) << "the mission's wooden plaque";
        sessions.emplace(code, std::move(s));
    }
    const Shot& english = sessions["en"].shot("en-banner.png");
    for (const auto& [code, session] : sessions) {
        if (code == "en") continue;
        const Shot& own = session.shot(code + "-banner.png");
        EXPECT_GT(own.difference(english, heading), 0.1) << code << ": the heading reads as in English";
        EXPECT_GT(own.difference(english, mission), 0.1) << code << ": the mission reads as in English";
        // Nothing but the card changes with the language.
        EXPECT_EQ(own.difference(english, {0, 0, W, card.bottom - 3}), 0.0) << code << " below the card";
        EXPECT_EQ(own.difference(english, {0, card.top + 3, W, H}), 0.0) << code << " above the card";
    }
}
