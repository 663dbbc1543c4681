// The program's automation driver, run as a separate process the way scripts and bots use it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramText.h"
#include "ScreenCheck.h"

namespace fs = std::filesystem;

namespace {

// Drives the program through scripts and flags in a child process and checks the JSON lines that
// its dump command prints. The fixture makes a temporary folder for each test, and run() starts
// the program there and returns its status and output. Tests then cut the output into lines, one
// for each dump, and read single values with field() or jsonAt(). Mistakes that can be seen in the
// flags or the script text exit 2 before anything runs; a command that the state of the run rules
// out exits 1, with the earlier output already printed.
struct Outcome {
    // Stays -1 when the shell did not exit normally, so it cannot pass for one of the expected
    // statuses 0, 1 and 2.
    int status = -1;
    std::string out, err;
};

using program_text::quoted;
using program_text::readAll;

class DriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("twinstalks-driver-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        // Makes the test's folder and, inside it, the empty folder that emptyAssets() hands out.
        fs::create_directories(folder / "assets");
    }
    void TearDown() override { fs::remove_all(folder); }

    // Runs the program with `args` (and `env` assignments before it), `input` on stdin.
    Outcome run(const std::string& args, const std::string& input = "", const std::string& env = "") {
        std::ofstream(folder / "stdin.txt", std::ios::binary) << input;
        // No --assets is added here, so each test names the assets it wants. `env` stands right
        // after the env command and can therefore hold options such as -u as well as assignments.
        const std::string command = "cd " + quoted(folder.string()) + " && env " + env + " " +
                                    quoted(TWINSTALKS_PROGRAM) + " " + args + " < stdin.txt > stdout.txt 2> stderr.txt";
        const int raw = std::system(command.c_str());
        Outcome outcome;
        outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        outcome.out = readAll(folder / "stdout.txt");
        outcome.err = readAll(folder / "stderr.txt");
        return outcome;
    }

    // Returns the bare name, which works because the program runs inside the folder. Messages then
    // begin with that short name, as in bad.txt:5:.
    std::string script(const std::string& name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
        return name;
    }

    // The game's own built assets; `emptyAssets()` is a folder with nothing in it.
    std::string assets() const { return quoted(TWINSTALKS_ASSET_DIR); }
    std::string emptyAssets() const { return quoted((folder / "assets").string()); }
    // A copy of the built assets in the test's folder, to damage.
    std::string copiedAssets() {
        // Meant for one call in a test: a second would find the files already there, and fs::copy
        // reports that as an error.
        fs::copy(TWINSTALKS_ASSET_DIR, folder / "copy", fs::copy_options::recursive);
        return quoted((folder / "copy").string());
    }

    fs::path folder;
};

// Gives three dumps: on the title at frame 30, with the help page over the new run, and after two
// leaps. The first tap only closes the page; the next two are the leaps.
const char* SESSION =
    "# a short session: the title, a run behind its help page, a few leaps\n"
    "frames 30\n"
    "dump\n"
    "press play\n"
    "frames 10\n"
    "dump\n"
    "tap\n"             // closes the help page
    "frames 60\n"
    "tap\n"
    "frames 90\n"
    "tap\n"
    "frames 60\n"
    "dump\n";

// The value of `"key":` in a dump line, up to the next comma or brace.
std::string field(const std::string& line, const std::string& key) {
    // Finds the first place the key occurs, at any depth, so it suits plain values whose key does
    // not come earlier in the line. From {"frame":30,"timeScale":1} the key frame gives 30; a list
    // would be cut at its first comma.
    const std::string marker = "\"" + key + "\":";
    const size_t at = line.find(marker);
    if (at == std::string::npos) return "";
    const size_t start = at + marker.size();
    // When no comma or brace follows, the length comes out huge and substr stops at the end of the
    // line.
    return line.substr(start, line.find_first_of(",}", start) - start);
}

}  // namespace

// The same command runs in two separate processes, so nothing kept in memory can make the outputs
// agree.
TEST_F(DriverTest, SameSeedAndScriptGiveTheSameOutput) {
    const std::string file = script("session.txt", SESSION);
    const Outcome first = run("--headless --seed 7 --script " + file + " --assets " + assets());
    const Outcome second = run("--headless --seed 7 --script " + file + " --assets " + assets());
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_FALSE(first.out.empty());
    EXPECT_EQ(first.out, second.out);

    std::istringstream lines(first.out);
    std::string line;
    std::vector<std::string> dumps;
    while (std::getline(lines, line)) dumps.push_back(line);
    ASSERT_EQ(dumps.size(), 3u) << first.out;
    // rfind with position 0 looks only at the start of the line, so this asks whether the dump
    // begins with the text.
    EXPECT_EQ(dumps[0].rfind(R"({"frame":30,"timeScale":1,"scenes":["HomeScene"])", 0), 0u) << dumps[0];
    EXPECT_NE(dumps[1].find(R"("scenes":["GameScene","HelpScene"])"), std::string::npos) << dumps[1];
    EXPECT_NE(dumps[2].find(R"("scenes":["GameScene"])"), std::string::npos) << dumps[2];
    // Two leaps: the panda is back on the left stalk, and the run has scored distance.
    EXPECT_EQ(field(dumps[2], "onLeftStalk"), "true") << dumps[2];
    EXPECT_NE(field(dumps[2], "distanceScore"), "0") << dumps[2];
    EXPECT_EQ(dumps[2].find(R"("gameScene":null)"), std::string::npos);
}

// The first run has no --script and the second has --script -; both must read standard input and
// behave alike.
TEST_F(DriverTest, ScriptComesFromStandardInputAndScreenshotsAreTheSameEachRun) {
    const std::string input = "frames 2\nscreenshot a.png\nframes 1\nscreenshot b.png\ndump\n";
    const Outcome first = run("--headless --seed 3 --size 240x400 --assets " + assets(), input);
    ASSERT_EQ(first.status, 0) << first.err;
    // Read now, because the second run writes a picture of the same name over it.
    const std::string a = readAll(folder / "a.png");
    const Outcome second = run("--headless --seed 3 --size 240x400 --script - --assets " + assets(), input);
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(first.out, second.out);
    EXPECT_EQ(readAll(folder / "a.png"), a);
    ASSERT_GT(a.size(), 8u);
    // A PNG file opens with a byte that is not text, followed by these three letters.
    EXPECT_EQ(a.substr(1, 3), "PNG");
    // The count is 2 + 1 = 3: neither the screenshots nor the dump use up a frame.
    EXPECT_EQ(first.out.substr(0, 10), "{\"frame\":3");
}

TEST_F(DriverTest, BadScriptLinesAreNamedByNumberBeforeAnythingRuns) {
    struct Case { const char* text; const char* where; const char* says; };
    const Case cases[] = {
        {"jump\n", ":1:", "unknown command 'jump'"},
        {"# fine\n\nframes 2\ndump\nframes\n", ":5:", "frames"},
        {"frames -1\n", ":1:", "'-1'"},
        {"frames 2.5\n", ":1:", "'2.5'"},
        {"tap 10\n", ":1:", "tap"},
        {"tap ten 10\n", ":1:", "'ten 10'"},
        {"dump now\n", ":1:", "no arguments"},
        {"screenshot\n", ":1:", "screenshot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Outcome outcome = run("--headless --script " + script("bad.txt", c.text) +
                                    " --assets " + assets());
        EXPECT_EQ(outcome.status, 2);
        EXPECT_NE(outcome.err.find(std::string("bad.txt") + c.where), std::string::npos) << outcome.err;
        EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.out, "") << "nothing runs before the whole script is checked";
    }
}

TEST_F(DriverTest, AHugeScriptIsRefusedBeforeItIsRead) {
    // Five MiB of newlines are all blank lines, with nothing in them to object to but the size.
    const std::string huge(5u << 20, '\n');
    const Outcome outcome = run("--headless --script " + script("huge.txt", huge) + " --assets " + assets());
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.err.find("too large"), std::string::npos) << outcome.err;
}

TEST_F(DriverTest, MissingOrDamagedAssetsAreNamed) {
    const Outcome missing = run("--headless --assets " + quoted((folder / "nowhere").string()), "dump\n");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find((folder / "nowhere").string()), std::string::npos) << missing.err;

    // The folder exists this time, so the message has to name a file that is not in it.
    const Outcome empty = run("--headless --assets " + emptyAssets(), "dump\n");
    EXPECT_EQ(empty.status, 1);
    EXPECT_NE(empty.err.find("ui.plist"), std::string::npos) << empty.err;

    const std::string damagedFolder = copiedAssets();
    // Cuts the XML off inside a tag: the file is there and begins correctly but cannot be parsed.
    std::ofstream(folder / "copy" / "ui2.plist", std::ios::trunc) << "<plist><dict><key>frames";
    const Outcome damaged = run("--headless --assets " + damagedFolder, "dump\n");
    EXPECT_EQ(damaged.status, 1);
    EXPECT_NE(damaged.err.find("ui2.plist"), std::string::npos) << damaged.err;
    EXPECT_EQ(damaged.out, "");
}

// env -u takes the display variables out of the program's environment, so the test gives the same
// result on a desktop as on a machine without a screen.
TEST_F(DriverTest, WithoutADisplayTheWindowedProgramPointsAtHeadless) {
    const Outcome outcome =
        run("--assets " + assets(), "", "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_NE(outcome.status, 0);
    EXPECT_NE(outcome.err.find("display"), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find("--headless"), std::string::npos) << outcome.err;
}

TEST_F(DriverTest, BadOptionsAreUsageErrors) {
    // A size without its height, a seed that is no number, an unknown flag and a --script without
    // a value. Since --assets is added after them, the lone --script is followed by another flag,
    // not by the end of the line.
    for (const char* args : {"--size 480", "--seed x", "--bogus", "--script"}) {
        SCOPED_TRACE(args);
        const Outcome outcome = run(std::string("--headless ") + args + " --assets " + assets());
        EXPECT_EQ(outcome.status, 2);
        EXPECT_NE(outcome.err.find("usage:"), std::string::npos) << outcome.err;
    }
}

// background and foreground each take a frame of their own: 1 + 1 + 5 makes 7 at the first dump,
// and foreground makes it 8. Frames are still counted in the background; what stops is the
// animation, shown by animating.
TEST_F(DriverTest, BackgroundFreezesTheFrameLoopUntilForeground) {
    const Outcome outcome = run("--headless --assets " + assets(),
                                "frames 1\nbackground\nframes 5\ndump\nforeground\ndump\n");
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("\"frame\":7,\"timeScale\":1,\"scenes\":[\"HomeScene\"],\"animating\":false"),
              std::string::npos)
        << outcome.out;
    EXPECT_NE(outcome.out.find("\"frame\":8,\"timeScale\":1,\"scenes\":[\"HomeScene\"],\"animating\":true"),
              std::string::npos)
        << outcome.out;
}

namespace {

// A newline at the end of the text adds no empty entry, so the size of the result is the number of
// dumps printed.
std::vector<std::string> lines(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

using screencheck::jsonAt;

// Into a run, the help page closed, nothing coming down.
const char* INTO_A_RUN = "press play\nframes 2\ntap\nspawner off\nframes 2\n";

}  // namespace

TEST_F(DriverTest, LevelBringsTheSpawnDirectorAndThePlaySceneThereByItsOwnLevelUps) {
    const Outcome outcome =
        run("--headless --assets " + assets(),
            std::string(INTO_A_RUN) + "level 40\ndump\nspawner on\nframes 150\ndump\nlevel 3\n");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find(":11: level: the run is at level 41 already"), std::string::npos) << outcome.err;
    const std::vector<std::string> dumps = lines(outcome.out);
    ASSERT_EQ(dumps.size(), 2u) << outcome.out;
    // Level 40: kong chance 40 / 4, the chance table of level 40, the speed of level 40.
    EXPECT_EQ(jsonAt(dumps[0], {"spawnHandler", "level"}), "40");
    EXPECT_EQ(jsonAt(dumps[0], {"spawnHandler", "kongChance"}), "10");
    EXPECT_EQ(jsonAt(dumps[0], {"spawnHandler", "spawnChances"}), "[5,25,44,60,65,68,86,100]");
    // The speed is 1 + level / 480, about 1.083 at level 40. The exact comparison works because
    // both sides are floats and the dump prints enough digits to restore the value.
    EXPECT_EQ(std::stof(jsonAt(dumps[0], {"gameScene", "timeScale"})), 1 + 40 / 480.0f);
    // The next timed level-up goes on from there instead of undoing it.
    EXPECT_EQ(jsonAt(dumps[1], {"spawnHandler", "level"}), "41");
    // One level further, about 1.085: the timed step adds to the level that was set and to its
    // speed.
    EXPECT_EQ(std::stof(jsonAt(dumps[1], {"gameScene", "timeScale"})), 1 + 41 / 480.0f);
}

TEST_F(DriverTest, PandaCommandsGoThroughTheGameOrAreRefused) {
    struct Case {
        const char* script;
        const char* says;  // "" when the script runs
    };
    // The line numbers again count the five lines of the opening script. A bonus is refused unless
    // the panda is leaping, and a second fall is refused while the first goes on; the last row
    // taps three frames ahead, so its bonus comes in mid-leap.
    const Case cases[] = {
        {"panda bonus 0\n", ":6: panda: the panda is not leaping"},
        {"panda fall 2\nframes 1\npanda fall 7\n", ":8: panda: the panda is falling already"},
        {"tap\nframes 3\npanda bonus 1\nframes 60\ndump\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const Outcome outcome = run("--headless --assets " + assets(), std::string(INTO_A_RUN) + c.script);
        // Refused rows are checked for status and message only; the checks further down need the
        // dump that the last row prints.
        if (*c.says) {
            EXPECT_EQ(outcome.status, 1);
            EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
            continue;
        }
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        // Three kills' worth of streak in a leap: the leap ends in the bonus form, fast.
        EXPECT_EQ(jsonAt(outcome.out, {"panda", "state"}), "1") << outcome.out;
        EXPECT_EQ(jsonAt(outcome.out, {"gameScene", "fastMotion"}), "true");
        EXPECT_EQ(jsonAt(outcome.out, {"gameData", "countEnemyKill"}), "0") << "the streak is spent";
    }
}

// The two scripts differ only by one early dump, so a dump that created or changed anything on the
// way would show up in the later one.
TEST_F(DriverTest, DumpOnlyReads) {
    // The records dialog after a stored ladder, with and without a dump before the store is set.
    const std::string rest = "store set key_achievement 3\npress record\nframes 5\ndump\n";
    const Outcome plain = run("--headless --assets " + assets(), "frames 2\n" + rest);
    const Outcome dumped = run("--headless --assets " + assets(), "frames 2\ndump\n" + rest);
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(dumped.status, 0) << dumped.err;
    const std::vector<std::string> before = lines(dumped.out);
    ASSERT_EQ(before.size(), 2u);
    EXPECT_EQ(jsonAt(before[0], {"gameData"}), "null") << "the title has no run data yet";
    // With 3 stored as reached, the ladder is expected to stand on 4.
    EXPECT_EQ(jsonAt(before[1], {"myAchievement", "achievementCurrent"}), "4");
    EXPECT_EQ(jsonAt(before[1], {"gameData", "bonusHs"}), "4");
    // Compares the whole line, the frame number included, so the extra dump may not take a frame
    // either.
    EXPECT_EQ(before[1], lines(plain.out).at(0));
}

// The switches are set while the game is running, then checked in three places: the store, the
// sound's own flags and the options dialog opened afterwards.
TEST_F(DriverTest, StoreSetOfASoundSwitchReachesTheSound) {
    const Outcome outcome = run("--headless --assets " + assets(),
                                "frames 2\nstore set vorka_music_opt false\nstore set vorka_sound_opt false\n"
                                "press options\nframes 5\ndump\n");
    // (A switch set to anything but true or false is refused before the run: BadInputTest.)
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(jsonAt(outcome.out, {"store", "vorka_music_opt"}), "false") << outcome.out;
    EXPECT_EQ(jsonAt(outcome.out, {"sound", "musicEnable"}), "false");
    EXPECT_EQ(jsonAt(outcome.out, {"sound", "soundEnable"}), "false");
    EXPECT_EQ(jsonAt(outcome.out, {"dialog", "music"}), "off");
    EXPECT_EQ(jsonAt(outcome.out, {"dialog", "sound"}), "off");
}

TEST_F(DriverTest, PressWorksFromTheFirstFrame) {
    // There is no frames command before the press, and the press itself takes the one frame that
    // the dump reports.
    const Outcome outcome = run("--headless --assets " + assets(), "press play\ndump\n");
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(jsonAt(outcome.out, {"frame"}), "1");
    // The title took the tap in the press's frame; its play button replaced it at once.
    EXPECT_EQ(jsonAt(outcome.out, {"scenes"}), R"(["GameScene"])") << outcome.out;
    // One frame later the help page lies over the game, which is why the other scripts wait after
    // the press and then tap.
    const Outcome later = run("--headless --assets " + assets(), "press play\nframes 1\ndump\n");
    EXPECT_EQ(jsonAt(later.out, {"scenes"}), R"(["GameScene","HelpScene"])") << later.out;
}

TEST_F(DriverTest, OutputDoesNotDependOnTheDayOrTheTimeZone) {
    // A best score goes on the local leaderboard with its day when the player leaves the run.
    const std::string session = std::string(INTO_A_RUN) + "frames 120\npanda fall 7\nframes 240\npress home\nframes 3\ndump\n";
    // The sign in these zone names is reversed: Etc/GMT-12 is twelve hours ahead of UTC and
    // Etc/GMT+12 twelve behind. The two are a full day apart, so their dates differ at any hour
    // the test runs.
    const Outcome east = run("--headless --assets " + assets(), session, "TZ=Etc/GMT-12");
    const Outcome west = run("--headless --assets " + assets(), session, "TZ=Etc/GMT+12");
    ASSERT_EQ(east.status, 0) << east.err;
    EXPECT_EQ(east.out, west.out);
    // Without --date the day is fixed at 1 January 2000, so stored scores do not depend on the
    // real clock.
    EXPECT_EQ(jsonAt(east.out, {"store", "leaderboard.0.date"}), "20000101") << east.out;
    // 29 February is valid in 2024, a leap year, and refused for 2023 below. The other bad dates
    // have a month 13, no dashes and a month of one digit.
    const Outcome dated = run("--headless --date 2024-02-29 --assets " + assets(), session);
    EXPECT_EQ(jsonAt(dated.out, {"store", "leaderboard.0.date"}), "20240229") << dated.out;
    for (const char* bad : {"2023-02-29", "2024-13-01", "20240101", "2024-1-01"}) {
        const Outcome refused = run(std::string("--headless --date ") + bad + " --assets " + assets(), "dump\n");
        EXPECT_EQ(refused.status, 2) << bad;
        EXPECT_NE(refused.err.find("--date needs a day"), std::string::npos) << refused.err;
    }
}

TEST_F(DriverTest, DumpShowsEachKindsOwnStateAndEffectsByKind) {
    // The tap and three frames put the panda in mid-leap, because a bonus is refused while it is
    // not leaping. The first dump comes before that and shows the two spawned enemies after 60
    // frames.
    const Outcome outcome = run("--headless --assets " + assets(),
                                std::string(INTO_A_RUN) + "spawn 1 0\nspawn 3 1\nframes 60\ndump\n"
                                "tap\nframes 3\npanda bonus 0\nframes 20\ndump\n");
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::vector<std::string> dumps = lines(outcome.out);
    ASSERT_EQ(dumps.size(), 2u);
    const std::string enemies = jsonAt(dumps[0], {"enemies"});
    // The enemies are searched as text, so the order of the keys matters: phase has to follow
    // class directly.
    EXPECT_NE(enemies.find(R"("class":"BirdSprite","phase":"hover")"), std::string::npos) << enemies;
    EXPECT_NE(enemies.find(R"("frame":"bird_)"), std::string::npos) << enemies;
    EXPECT_NE(enemies.find(R"("class":"MonkeySprite","throwing":false,"doubleThrow":false)"), std::string::npos)
        << enemies;
    EXPECT_NE(enemies.find(R"("rotation":)"), std::string::npos) << enemies;
    // The ghost form: its afterimages, and fragments by what shed them.
    EXPECT_EQ(jsonAt(dumps[1], {"panda", "body"}), "ghost");
    EXPECT_NE(jsonAt(dumps[1], {"effects", "shadow"}), "0") << dumps[1];
    // Asks only that each effect has an entry; any count will do, zero included.
    for (const char* effect : {"burst", "shieldBurst", "trail"})
        EXPECT_NE(jsonAt(dumps[1], {"effects", effect}), "") << effect;
}
