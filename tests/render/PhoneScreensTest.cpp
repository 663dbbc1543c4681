// Every screen on the phones players have, from 720x1280 to 1440x3200: the program plays a
// script at the phone's size and at 480 pixels wide with the same visible height (the layout
// the game works in, one pixel per unit, the 1x art). Each unit of the phone's picture must
// show what the 480-wide picture shows there, so boards and buttons are where the layout puts
// them and no board shows pixels of another frame; and the boards sit where the 480x800 layout
// puts them, moved with the centre of the taller screen. Screenshots are kept in
// build/tests/render/out/phones/<W>x<H>/.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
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

struct Phone {
    int wide, high;
};

std::string sizeName(int wide, int high) { return std::to_string(wide) + "x" + std::to_string(high); }

// The visible height in design units on a screen 480 units wide.
int visibleHigh(const Phone& phone) {
    return static_cast<int>(std::ceil(static_cast<double>(phone.high) * 480.0 / phone.wide));
}

void PrintTo(const Phone& phone, std::ostream* os) { *os << sizeName(phone.wide, phone.high); }

using program_text::quoted;
using program_text::readAll;

std::vector<std::string> screenshotsOf(const std::string& script) {
    std::vector<std::string> out;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("screenshot ", 0) == 0) out.push_back(line.substr(11));
    return out;
}

// A player with a best score, missions done and two days on the local leaderboard.
const char* const kStoreSetup =
    "frames 2\nstore set high_score 1234\nstore set key_achievement 3\n"
    "store set leaderboard.0.score 1234\nstore set leaderboard.0.date 20240501\n"
    "store set leaderboard.1.score 987\nstore set leaderboard.1.date 20240430\n";

// The title, the options and credits over it, the records and the two lists behind them.
const char* const kMenus =
    "frames 30\nscreenshot title.png\npress options\nframes 10\nscreenshot options.png\n"
    "press credit\nframes 10\nscreenshot credits.png\npress close\nframes 10\n"
    "press record\nframes 10\nscreenshot records.png\npress leaderboard\nframes 10\n"
    "screenshot leaderboard.png\npress close\nframes 10\npress achievement\nframes 10\n"
    "screenshot achievements.png\n";

// A first run: the help page, the run, a pause, and the game-over dialog after a fall.
const char* const kRun =
    "frames 2\npress play\nframes 30\nscreenshot help.png\ntap\nspawner off\nframes 60\n"
    "screenshot run.png\npress pause\nframes 5\nscreenshot pause.png\npress resume\nframes 30\n"
    "panda fall 7\nframes 240\nscreenshot gameover.png\n";

// The start of a run with every mission done at the top speed: 2001 points and the first
// season change come within a minute or so.
const char* const kSeasonStart =
    "frames 2\nstore set key_achievement 29\npress play\nframes 5\ntap\nspawner off\nlevel 240\n"
    "fastmotion on\n";
constexpr int kSeasonStartFrames = 9;

// The boards' centre is the screen's; on the 480x800 layout it is at y 400.
constexpr Area kBoard{20, 185, 460, 615};
constexpr Area kBigBoard{30, 100, 450, 700};

class PhoneScreensTest : public ::testing::TestWithParam<Phone> {
protected:
    void SetUp() override {
        const Phone phone = GetParam();
        std::string testName = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : testName) c = c == '/' ? '_' : c;
        folder = fs::temp_directory_path() / ("twinstalks-phones-" + std::to_string(getpid()) + "-" + testName);
        fs::remove_all(folder);
        fs::create_directories(folder);
        kept = fs::path(RENDER_OUT_DIR) / "phones" / sizeName(phone.wide, phone.high);
        fs::create_directories(kept);
        high = visibleHigh(phone);
        dy = (static_cast<float>(high) - 800) / 2;
    }
    void TearDown() override { fs::remove_all(folder); }

    // Runs `script` at `wide` x `tall` pixels over a copy of `storeFrom` (or an empty store);
    // returns the program's standard output and leaves the store in `storeOut` when given.
    std::string runProgram(const std::string& name, const std::string& script, int wide, int tall,
                           const fs::path& storeFrom = {}, fs::path* storeOut = nullptr) {
        const fs::path dir = folder / name;
        fs::create_directories(dir);
        if (storeFrom.empty())
            fs::create_directories(dir / "store");
        else
            fs::copy(storeFrom, dir / "store", fs::copy_options::recursive);
        std::ofstream(dir / "script.txt", std::ios::binary) << script;
        const std::string command = "cd " + quoted(dir.string()) + " && " + quoted(TWINSTALKS_PROGRAM) +
                                    " --headless --seed 1 --store store --size " + sizeName(wide, tall) +
                                    " --script script.txt --assets " + quoted(TWINSTALKS_ASSET_DIR) +
                                    " > stdout.txt 2> stderr.txt";
        const int raw = std::system(command.c_str());
        const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        EXPECT_EQ(status, 0) << name << ": " << readAll(dir / "stderr.txt");
        if (storeOut) *storeOut = dir / "store";
        return readAll(dir / "stdout.txt");
    }

    // The phone's screenshots of `script` and the 480-wide ones, by file name.
    struct Shots {
        std::map<std::string, Shot> phone, layout;
    };
    Shots play(const std::string& name, const std::string& script, const fs::path& storeFrom = {}) {
        const Phone phone = GetParam();
        runProgram(name + "-phone", script, phone.wide, phone.high, storeFrom);
        runProgram(name + "-layout", script, 480, high, storeFrom);
        Shots shots;
        for (const std::string& file : screenshotsOf(script)) {
            std::error_code ignored;
            fs::copy_file(folder / (name + "-phone") / file, kept / file, fs::copy_options::overwrite_existing,
                          ignored);
            Shot fine((folder / (name + "-phone") / file).string());
            Shot plain((folder / (name + "-layout") / file).string());
            EXPECT_TRUE(fine.loaded()) << fine.error();
            EXPECT_TRUE(plain.loaded()) << plain.error();
            EXPECT_EQ(fine.width(), phone.wide) << file;
            EXPECT_EQ(fine.height(), phone.high) << file;
            EXPECT_EQ(plain.height(), high) << file;
            shots.phone.emplace(file, std::move(fine));
            shots.layout.emplace(file, std::move(plain));
        }
        return shots;
    }

    // The share of the area's design units that lie inside a patch (3x3 units or more) where
    // the phone shows clearly another colour than the 480-wide picture. Anti-aliased edges and
    // the finer art differ in thin lines only; a frame out of place, cut short or taken from
    // elsewhere in the sheet differs in patches.
    static double misplaced(const Shot& phone, const Shot& layout, const Area& area) {
        const int x0 = static_cast<int>(area.left), x1 = static_cast<int>(area.right);
        const int y0 = static_cast<int>(area.bottom), y1 = static_cast<int>(area.top);
        const int w = x1 - x0, h = y1 - y0;
        if (w < 3 || h < 3) return 1.0;
        std::vector<char> off(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const Colour a = phone.unitMean(x0 + x, y0 + y), b = layout.at(x0 + x + 0.5f, y0 + y + 0.5f);
                const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                off[static_cast<size_t>(y) * w + x] = d > 64;
            }
        }
        long patched = 0;
        for (int y = 1; y + 1 < h; ++y) {
            for (int x = 1; x + 1 < w; ++x) {
                bool all = true;
                for (int j = -1; j <= 1 && all; ++j)
                    for (int i = -1; i <= 1 && all; ++i) all = off[static_cast<size_t>(y + j) * w + x + i];
                patched += all;
            }
        }
        return static_cast<double>(patched) / (static_cast<double>(w) * h);
    }

    // The phone's picture shows the layout's, over the whole screen and over `board`.
    void expectLikeTheLayout(const Shots& shots, const std::string& file, const Area* board) {
        SCOPED_TRACE(file);
        const Shot& phone = shots.phone.at(file);
        const Shot& layout = shots.layout.at(file);
        EXPECT_LT(misplaced(phone, layout, {0, 0, 480, static_cast<float>(high)}), 0.002) << "the whole screen";
        if (board) {
            EXPECT_LT(misplaced(phone, layout, *board), 0.002) << "the board";
        }
    }

    // An area of the 480x800 layout that is centred on the screen, on this screen.
    Area centred(const Area& a) const { return {a.left, a.bottom + dy, a.right, a.top + dy}; }

    fs::path folder, kept;
    int high = 0;
    float dy = 0;
};

}  // namespace

TEST_P(PhoneScreensTest, TitleOptionsCreditsRecordsAndListsLookAsLaidOut) {
    fs::path store;
    runProgram("setup", kStoreSetup, 480, 800, {}, &store);
    const Shots s = play("menus", kMenus, store);
    if (HasFailure()) return;
    const Area board = centred(kBoard), bigBoard = centred(kBigBoard);

    const Shot& title = s.phone.at("title.png");
    expectLikeTheLayout(s, "title.png", nullptr);
    EXPECT_LT(title.share({0, 0, 480, static_cast<float>(high)}, [](const Colour& c) { return c.r + c.g + c.b < 20; }),
              0.01)
        << "a band the poster leaves uncovered";
    EXPECT_GT(title.share({349, 45, 465, 161}, green()), 0.5) << "the green play button";
    EXPECT_GT(title.share({138, 35, 204, 101}, gold()), 0.4) << "the gold records button";

    expectLikeTheLayout(s, "options.png", &board);
    EXPECT_GT(s.phone.at("options.png").share(centred({55, 290, 105, 330}), cream()), 0.8) << "the options board";
    EXPECT_GT(s.phone.at("options.png").share(centred({390, 515, 434, 559}), red()), 0.4) << "the close button";

    expectLikeTheLayout(s, "credits.png", &bigBoard);
    EXPECT_GT(s.phone.at("credits.png").share(centred({65, 200, 110, 500}), cream()), 0.8) << "the credits board";

    const float T = bigBoard.top;
    expectLikeTheLayout(s, "records.png", &bigBoard);
    const Shot& records = s.phone.at("records.png");
    EXPECT_GT(records.share({145, T - 492, 335, T - 456}, orange()), 0.4) << "the achievements button";
    EXPECT_GT(records.share({145, T - 552, 335, T - 516}, purple()), 0.4) << "the leaderboard button";

    expectLikeTheLayout(s, "leaderboard.png", &board);
    EXPECT_GT(s.phone.at("leaderboard.png").share({108, board.top - 180, 215, board.top - 150}, ink()), 0.03)
        << "the first score row";
    expectLikeTheLayout(s, "achievements.png", &board);
    EXPECT_GT(s.phone.at("achievements.png").share({130, board.top - 148, 290, board.top - 133}, orange()), 0.4)
        << "the delivered mission's plaque";
}

TEST_P(PhoneScreensTest, HelpRunPauseAndGameOverLookAsLaidOut) {
    const Shots s = play("run", kRun);
    if (HasFailure()) return;
    const Area board = centred(kBoard), bigBoard = centred(kBigBoard);

    expectLikeTheLayout(s, "help.png", &bigBoard);
    EXPECT_GT(s.phone.at("help.png").share(centred({62, 300, 112, 500}), cream()), 0.8) << "the help board";

    expectLikeTheLayout(s, "run.png", nullptr);
    const Shot& run = s.phone.at("run.png");
    for (float y : {250.0f, 400.0f, 550.0f, 700.0f}) {
        EXPECT_GT(run.share({4, y - 10, 34, y + 10}, green()), 0.5) << "left stalk at y " << y;
        EXPECT_GT(run.share({446, y - 10, 476, y + 10}, green()), 0.5) << "right stalk at y " << y;
    }
    EXPECT_GT(run.share({390, 7, 420, 37}, orange()), 0.4) << "the pause button";

    expectLikeTheLayout(s, "pause.png", &board);
    const Shot& pause = s.phone.at("pause.png");
    EXPECT_GT(pause.share(centred({55, 300, 115, 350}), cream()), 0.8) << "the pause board";
    EXPECT_GT(pause.share(centred({210, 285, 270, 345}), green()), 0.4) << "the resume button";
    EXPECT_GT(pause.share(centred({140, 235, 200, 295}), blue()), 0.4) << "the home button";
    EXPECT_GT(pause.share(centred({280, 235, 340, 295}), orange()), 0.4) << "the retry button";

    expectLikeTheLayout(s, "gameover.png", &board);
    const Shot& over = s.phone.at("gameover.png");
    EXPECT_GT(over.share(centred({350, 300, 420, 340}), cream()), 0.8) << "the game-over board";
    EXPECT_GT(over.share(centred({120, 420, 360, 470}), red()), 0.3) << "the game-over heading";
}

TEST_P(PhoneScreensTest, SeasonChangeComesBackInTheNewArt) {
    const Phone phone = GetParam();
    // Where the white flash ends, from a run that does not draw.
    std::string probe = kSeasonStart;
    for (int i = 0; i < 800; ++i) probe += "frames 5\ndump\n";
    std::istringstream dumps(runProgram("season-probe", probe, phone.wide, phone.high));
    int white = 0, gone = 0;
    for (std::string dump; std::getline(dumps, dump);) {
        const int frame = std::atoi(jsonAt(dump, {"frame"}).c_str());
        const bool visible = jsonAt(dump, {"gameScene", "flashLayer", "visible"}) == "true";
        if (!white && visible && jsonAt(dump, {"gameScene", "flashLayer", "opacity"}) == "255") white = frame;
        if (white && !gone && !visible) gone = frame;
    }
    ASSERT_GT(gone, white) << "no season change";
    ASSERT_GT(white, 0) << "no season change";
    const Shots s = play("season", std::string(kSeasonStart) + "frames " +
                                       std::to_string(gone + 60 - kSeasonStartFrames) +
                                       "\nscreenshot season-after.png\n");
    if (HasFailure()) return;
    expectLikeTheLayout(s, "season-after.png", nullptr);
    const Shot& after = s.phone.at("season-after.png");
    const Area leftStalk{4, 100, 34, 700}, rightStalk{446, 100, 476, 700};
    EXPECT_LT(after.share(leftStalk, green()), 0.05) << "the left stalk has the new season's art";
    EXPECT_LT(after.share(rightStalk, green()), 0.05) << "the right stalk has the new season's art";
    EXPECT_GT(after.share(leftStalk, hue(340, 45, 0.25f)), 0.5) << "the new stalks are warm-coloured";
}

INSTANTIATE_TEST_SUITE_P(Phones, PhoneScreensTest,
                         ::testing::Values(Phone{720, 1280}, Phone{1080, 1920}, Phone{1080, 2400}, Phone{1440, 3200}),
                         [](const auto& info) { return sizeName(info.param.wide, info.param.high); });
