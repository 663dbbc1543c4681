// The program's automation driver, run as a separate process the way scripts and bots use it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1;
    std::string out, err;
};

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string quoted(const std::string& word) {
    std::string out = "'";
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

class DriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("twinstalks-driver-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "assets");
    }
    void TearDown() override { fs::remove_all(folder); }

    // Runs the program with `args` (and `env` assignments before it), `input` on stdin.
    Outcome run(const std::string& args, const std::string& input = "", const std::string& env = "") {
        std::ofstream(folder / "stdin.txt", std::ios::binary) << input;
        const std::string command = "cd " + quoted(folder.string()) + " && env " + env + " " +
                                    quoted(TWINSTALKS_PROGRAM) + " " + args + " < stdin.txt > stdout.txt 2> stderr.txt";
        const int raw = std::system(command.c_str());
        Outcome outcome;
        outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        outcome.out = readAll(folder / "stdout.txt");
        outcome.err = readAll(folder / "stderr.txt");
        return outcome;
    }

    std::string script(const std::string& name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
        return name;
    }

    // The game's own built assets; `emptyAssets()` is a folder with nothing in it.
    std::string assets() const { return quoted(TWINSTALKS_ASSET_DIR); }
    std::string emptyAssets() const { return quoted((folder / "assets").string()); }
    // A copy of the built assets in the test's folder, to damage.
    std::string copiedAssets() {
        fs::copy(TWINSTALKS_ASSET_DIR, folder / "copy", fs::copy_options::recursive);
        return quoted((folder / "copy").string());
    }

    fs::path folder;
};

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
    const std::string marker = "\"" + key + "\":";
    const size_t at = line.find(marker);
    if (at == std::string::npos) return "";
    const size_t start = at + marker.size();
    return line.substr(start, line.find_first_of(",}", start) - start);
}

}  // namespace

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
    EXPECT_EQ(dumps[0].rfind(R"({"frame":30,"timeScale":1,"scenes":["HomeScene"])", 0), 0u) << dumps[0];
    EXPECT_NE(dumps[1].find(R"("scenes":["GameScene","HelpScene"])"), std::string::npos) << dumps[1];
    EXPECT_NE(dumps[2].find(R"("scenes":["GameScene"])"), std::string::npos) << dumps[2];
    // Two leaps: the panda is back on the left stalk, and the run has scored distance.
    EXPECT_EQ(field(dumps[2], "onLeftStalk"), "true") << dumps[2];
    EXPECT_NE(field(dumps[2], "distanceScore"), "0") << dumps[2];
    EXPECT_EQ(dumps[2].find(R"("gameScene":null)"), std::string::npos);
}

TEST_F(DriverTest, ScriptComesFromStandardInputAndScreenshotsAreTheSameEachRun) {
    const std::string input = "frames 2\nscreenshot a.png\nframes 1\nscreenshot b.png\ndump\n";
    const Outcome first = run("--headless --seed 3 --size 240x400 --assets " + assets(), input);
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string a = readAll(folder / "a.png");
    const Outcome second = run("--headless --seed 3 --size 240x400 --script - --assets " + assets(), input);
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(first.out, second.out);
    EXPECT_EQ(readAll(folder / "a.png"), a);
    ASSERT_GT(a.size(), 8u);
    EXPECT_EQ(a.substr(1, 3), "PNG");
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
    const std::string huge(5u << 20, '\n');
    const Outcome outcome = run("--headless --script " + script("huge.txt", huge) + " --assets " + assets());
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.err.find("too large"), std::string::npos) << outcome.err;
}

TEST_F(DriverTest, MissingOrDamagedAssetsAreNamed) {
    const Outcome missing = run("--headless --assets " + quoted((folder / "nowhere").string()), "dump\n");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find((folder / "nowhere").string()), std::string::npos) << missing.err;

    const Outcome empty = run("--headless --assets " + emptyAssets(), "dump\n");
    EXPECT_EQ(empty.status, 1);
    EXPECT_NE(empty.err.find("ui.plist"), std::string::npos) << empty.err;

    const std::string damagedFolder = copiedAssets();
    std::ofstream(folder / "copy" / "ui2.plist", std::ios::trunc) << "<plist><dict><key>frames";
    const Outcome damaged = run("--headless --assets " + damagedFolder, "dump\n");
    EXPECT_EQ(damaged.status, 1);
    EXPECT_NE(damaged.err.find("ui2.plist"), std::string::npos) << damaged.err;
    EXPECT_EQ(damaged.out, "");
}

TEST_F(DriverTest, WithoutADisplayTheWindowedProgramPointsAtHeadless) {
    const Outcome outcome =
        run("--assets " + assets(), "", "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_NE(outcome.status, 0);
    EXPECT_NE(outcome.err.find("display"), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find("--headless"), std::string::npos) << outcome.err;
}

TEST_F(DriverTest, BadOptionsAreUsageErrors) {
    for (const char* args : {"--size 480", "--seed x", "--bogus", "--script"}) {
        SCOPED_TRACE(args);
        const Outcome outcome = run(std::string("--headless ") + args + " --assets " + assets());
        EXPECT_EQ(outcome.status, 2);
        EXPECT_NE(outcome.err.find("usage:"), std::string::npos) << outcome.err;
    }
}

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
