// Replays through the program, as a player's or a bot's run would be checked: the bot plays a
// run through the driver (`autoplay`, with `dump` at checkpoints), the run is saved, and
// `--replay` plays it back with `runframes`/`dump` at the same run frames: every state hash
// must match, and the replay played to its end must end as the recording did.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A status of -1 means the program did not exit by itself, for example because a signal ended it,
// so it never equals an expected exit code.
struct Outcome {
    int status = -1;
    std::string out, err;
};

// Binary mode keeps replay bytes unchanged. A file that cannot be opened reads as an empty string.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A final newline adds no empty entry: "a\nb\n" gives two lines.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The run frame and state hash of a dump line.
std::pair<long, std::string> checkpoint(const std::string& dump) {
    // Static, so each pattern is compiled once. The hash pattern takes exactly 16 lower-case hex
    // digits between its quotes.
    static const std::regex frame("\"runFrame\":([0-9]+)");
    static const std::regex hash("\"stateHash\":\"([0-9a-f]{16})\"");
    std::smatch f, h;
    // With either field missing the frame is -1, which no recorded checkpoint may hold, so a bad
    // dump shows up as a failure in the caller.
    if (!std::regex_search(dump, f, frame) || !std::regex_search(dump, h, hash)) return {-1, ""};
    return {std::stol(f[1]), h[1]};
}

// Gives each test an empty folder and runs the program inside it. Files stay there between calls
// of run() in one test, so a replay saved by the first call can be read by the next.
class ReplayDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time apart. Tests within one
        // process get the same name, so leftovers are removed before the folder is made.
        folder = fs::temp_directory_path() / ("twinstalks-replay-driver-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Runs the program to its end with the script as standard input and returns its exit code and
    // both outputs. Each call overwrites script.txt, stdout.txt and stderr.txt, so the outputs are
    // read into the Outcome straight away.
    Outcome run(const std::string& args, const std::string& script = "") {
        // The temporary stream closes at the end of this statement, so the script is fully written
        // before the shell opens it.
        std::ofstream(folder / "script.txt", std::ios::binary) << script;
        // The shell changes folder first, so bare names such as run.replay in the arguments or the
        // script resolve inside the test's folder.
        const std::string command = "cd '" + folder.string() + "' && '" + TWINSTALKS_PROGRAM + "' " + args +
                                    " < script.txt > stdout.txt 2> stderr.txt";
        const int raw = std::system(command.c_str());
        Outcome outcome;
        // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as
        // 512 and must be unpacked.
        outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        outcome.out = readAll(folder / "stdout.txt");
        outcome.err = readAll(folder / "stderr.txt");
        return outcome;
    }

    fs::path folder;
};

TEST_F(ReplayDriverTest, ABotsRunReplaysWithTheSameStateAtEveryCheckpoint) {
    if (!fs::exists(fs::path(TWINSTALKS_ASSET_DIR) / "chars.plist")) GTEST_SKIP() << "no built assets";
    // The first stretch goes from the title screen through the help page; the run goes on
    // past the last checkpoint to its game over.
    std::string record;
    // Eight stretches with a dump after each give the eight checkpoints expected below. The save
    // comes after the last long stretch, so the recording holds the end of the run too.
    for (int i = 0; i < 8; ++i) record += "autoplay 1500\ndump\n";
    record += "autoplay 1000000\nreplay save run.replay\n";
    const Outcome recorded = run("--headless --seed 11 --script -", record);
    ASSERT_EQ(recorded.status, 0) << recorded.err;

    std::vector<std::pair<long, std::string>> checkpoints;
    for (const std::string& line : lines(recorded.out)) {
        // Other output lines are passed over by field name only. A line that has both names but a
        // malformed value still reaches checkpoint() and fails the assertion instead of being
        // dropped.
        if (line.find("\"stateHash\"") == std::string::npos || line.find("\"runFrame\"") == std::string::npos) continue;
        const auto point = checkpoint(line);
        ASSERT_GE(point.first, 0) << line;
        checkpoints.push_back(point);
    }
    ASSERT_EQ(checkpoints.size(), 8u) << recorded.out;
    ASSERT_NE(recorded.out.find("\"end\":\"gameover\""), std::string::npos) << recorded.out;
    // A first checkpoint at frame 0 would compare a state before any play.
    ASSERT_GT(checkpoints.front().first, 0);
    ASSERT_TRUE(fs::exists(folder / "run.replay"));
    EXPECT_LT(fs::file_size(folder / "run.replay"), 64u * 1024) << "a few bytes a tap";

    std::string replay;
    // The argument is the run frame itself, not the distance from the previous checkpoint: dumps
    // at 1200 and 2700 give "runframes 1200" and then "runframes 2700".
    for (const auto& [frame, hash] : checkpoints) replay += "runframes " + std::to_string(frame) + "\ndump\n";
    const Outcome replayed = run("--headless --replay run.replay --script -", replay);
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    std::vector<std::pair<long, std::string>> again;
    // Nothing is filtered here, unlike above: the replay's output must be the dump lines alone, or
    // the count check fails.
    for (const std::string& line : lines(replayed.out)) again.push_back(checkpoint(line));
    ASSERT_EQ(again.size(), checkpoints.size()) << replayed.out;
    for (size_t i = 0; i < checkpoints.size(); ++i) {
        // Compares frame and hash together. Going on after a mismatch lists every differing
        // checkpoint, and the first one shows where the replay left the recording.
        EXPECT_EQ(again[i], checkpoints[i]) << "checkpoint " << i;
    }

    // Played to its end without a script: the same score and the same end, exit status 0.
    const Outcome whole = run("--headless --replay run.replay");
    EXPECT_EQ(whole.status, 0) << whole.err;
    EXPECT_NE(whole.out.find("\"reproduced\":true"), std::string::npos) << whole.out;
    EXPECT_NE(whole.out.find("\"end\":\"gameover\""), std::string::npos) << whole.out;
}

// Every way a run ends, recorded headless and played back: each must end as it was recorded,
// the state hash included. A run left while a dialog covered it (home from the pause, the
// program closed while paused) ends with the scheduler at the covered scene's time scale; its
// replay covers the run at the same frame.
TEST_F(ReplayDriverTest, EveryEndingOfARunReplaysAsRecorded) {
    if (!fs::exists(fs::path(TWINSTALKS_ASSET_DIR) / "chars.plist")) GTEST_SKIP() << "no built assets";
    const std::string start = "press play\nframes 5\ntap\nframes 100\ntap\nframes 50\n";
    struct Case {
        const char* name;
        std::string script;  // after the start of a run; ends with the run saved as run.replay
        const char* end;
    };
    const Case cases[] = {
        {"game over", "frames 1500\n", "gameover"},
        {"home from the pause", "press pause\nframes 20\npress home\nframes 20\n", "left"},
        {"closed while paused", "press pause\nframes 20\n", "left"},
        {"closed while running", "frames 30\n", "left"},
        {"back twice, then left", "back\nframes 10\nback\nframes 30\n", "left"},
        {"back twice, then home from the pause", "back\nframes 10\nback\nframes 30\npress pause\nframes 5\npress home\nframes 5\n", "left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome recorded = run("--headless --seed 5 --script -", start + c.script + "replay save run.replay\n");
        ASSERT_EQ(recorded.status, 0) << recorded.err;
        const Outcome replayed = run("--headless --replay run.replay");
        EXPECT_EQ(replayed.status, 0) << replayed.out << replayed.err;
        EXPECT_NE(replayed.out.find("\"reproduced\":true"), std::string::npos) << replayed.out;
        EXPECT_NE(replayed.out.find(std::string("\"end\":\"") + c.end + "\""), std::string::npos) << replayed.out;
    }
}

TEST_F(ReplayDriverTest, ADamagedReplayIsRefusedWithItsName) {
    if (!fs::exists(fs::path(TWINSTALKS_ASSET_DIR) / "chars.plist")) GTEST_SKIP() << "no built assets";
    ASSERT_EQ(run("--headless --seed 3 --script -", "autoplay 900\nreplay save good.replay\n").status, 0);
    std::string bytes = readAll(folder / "good.replay");
    ASSERT_GT(bytes.size(), 20u);
    // Flips one bit in the middle byte, so the length stays the same and the content is certain to
    // differ: 0x41 becomes 0x01.
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x40);
    std::ofstream(folder / "bad.replay", std::ios::binary) << bytes;
    const Outcome bad = run("--headless --replay bad.replay");
    // The exact code tells a deliberate refusal from a crash, which run() reports as -1. Standard
    // output must stay empty, so no result may be printed before the refusal.
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("bad.replay"), std::string::npos) << bad.err;
    EXPECT_NE(bad.err.find("damaged"), std::string::npos) << bad.err;
    EXPECT_EQ(bad.out, "");
}

TEST_F(ReplayDriverTest, AutoplayPrintsOneSummaryPerRunWithItsSeed) {
    if (!fs::exists(fs::path(TWINSTALKS_ASSET_DIR) / "chars.plist")) GTEST_SKIP() << "no built assets";
    // Each run must still be going at the limit, because all three ends are expected to be
    // "frame-limit".
    const Outcome played = run("--autoplay 3 --seed 40 --frame-limit 1200");
    ASSERT_EQ(played.status, 0) << played.err;
    const std::vector<std::string> summaries = lines(played.out);
    ASSERT_EQ(summaries.size(), 3u) << played.out;
    for (int i = 0; i < 3; ++i) {
        const std::string& line = summaries[i];
        // The comma closes the number, so run 1 cannot match "run":10. Seeds count up from the
        // given one: 40, 41, 42.
        EXPECT_NE(line.find("\"run\":" + std::to_string(i) + ","), std::string::npos) << line;
        EXPECT_NE(line.find("\"seed\":" + std::to_string(40 + i) + ","), std::string::npos) << line;
        EXPECT_NE(line.find("\"end\":\"frame-limit\""), std::string::npos) << line;
        // The kills key is searched together with its first member, so "bird" has to open that
        // object.
        for (const char* key : {"\"score\":", "\"kills\":{\"bird\":", "\"watermelon\":", "\"level\":", "\"season\":",
                                "\"missionsCompleted\":", "\"frames\":"}) {
            EXPECT_NE(line.find(key), std::string::npos) << key << " in " << line;
        }
    }
}

}  // namespace
