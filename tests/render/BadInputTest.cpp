// Bad input given to the program (a crafted replay, an impossible --size, a damaged save) gets
// one clear message naming the file and the reason, and nothing worse.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "ProgramText.h"
#include "apps/driver/InputText.h"
#include "apps/driver/StoreFolder.h"
#include "game/autoplay/Replay.h"

namespace fs = std::filesystem;

namespace {

// Gives the program bad input from outside and checks that the answer is an exit status and a
// message. The fixture gives each test its own temporary folder; run() writes standard input
// there, starts the built program through a shell and returns its status and both output streams
// as an Outcome. Tests with many cases loop over a table and look for each row's text in the
// output. Refused flags, scripts and replays are expected to exit 2, damaged assets and a failed
// last save 1. The InputText and StoreFolder tests call those classes directly, without a child
// process.
struct Outcome {
    // Stays -1 when the shell did not exit normally, a value that matches none of the statuses 0,
    // 1 and 2 the tests ask for.
    int status = -1;
    bool signalled = false;
    std::string out, err;
};

using program_text::quoted;
using program_text::readAll;

class BadInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time apart, and the test name
        // does the same for tests within one program.
        folder = fs::temp_directory_path() /
                 ("twinstalks-bad-input-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a folder left by an aborted run could hold an old store
        // or output file that satisfies a check.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // `args` goes into the command unquoted so that it can hold several words; callers quote the
    // paths in it themselves. `env` holds NAME=value assignments for the env command. `shell` is
    // put in front of env in the same shell, so a limit or trap set there is inherited by the
    // program.
    Outcome run(const std::string& args, const std::string& input = "", const std::string& env = "",
                const std::string& assets = TWINSTALKS_ASSET_DIR, const std::string& shell = "") {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the shell opens it for reading.
        std::ofstream(folder / "stdin.txt", std::ios::binary) << input;
        // The cd comes first, so the three redirections and any relative path the program uses
        // land in the test's folder.
        const std::string command = "cd " + quoted(folder.string()) + " && " + shell + "env " + env + " " +
                                    quoted(TWINSTALKS_PROGRAM) + " " + args + " --assets " +
                                    quoted(assets) + " < stdin.txt > stdout.txt 2> stderr.txt";
        const int raw = std::system(command.c_str());
        Outcome outcome;
        outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        // A segmentation fault, signal 11, arrives as 139, while the program's own statuses 0 to 2
        // stay below the mark. A status of -1 counts as not signalled.
        outcome.signalled = outcome.status > 128;  // the shell reports a signal as 128 + its number
        outcome.out = readAll(folder / "stdout.txt");
        outcome.err = readAll(folder / "stderr.txt");
        return outcome;
    }

    fs::path folder;
};

// The baseline for the crafted replays: 30 frames with one tap at frame 10. Each case changes one
// field of it, so the refusal it gets must be about that field.
Replay shortRun() {
    Replay r;
    r.seed = 3;
    r.visibleWidth = 480;
    r.visibleHeight = 800;
    r.frames = 30;
    r.events = {{10, Replay::Event::Tap}};
    return r;
}

// Each row is written with Replay::save and given back to the program with --replay. Saving has to
// succeed with the out-of-range value in place, because the refusal under test belongs to the
// program that reads the file, not to the code that writes it.
TEST_F(BadInputTest, ACraftedReplayIsRefusedWithItsNameAndTheLimitBeforeAnythingIsBuilt) {
    struct Case {
        const char* name;
        // Changes the baseline in place, just before it is saved.
        std::function<void(Replay&)> craft;
        const char* says;
    };
    const Case cases[] = {
        {"a screen 8193 units high", [](Replay& r) { r.visibleHeight = 8193; }, "units high; the game draws 120 to 4096"},
        {"a screen 100000 units high", [](Replay& r) { r.visibleHeight = 100000; }, "units high"},
        {"a wider screen", [](Replay& r) { r.visibleWidth = 960; }, "wide"},
        {"mission 2147483647", [](Replay& r) { r.lastMission = 2147483647; }, "mission 2147483647; there are 30"},
        {"mission 100000000", [](Replay& r) { r.lastMission = 100000000; }, "mission 100000000"},
        {"a best of 2147483520", [](Replay& r) { r.bestScore = 2147483520; }, "a score beyond 9999999"},
        {"more taps at one frame than a finger makes", [](Replay& r) {
             // One entry more than the limit, all at frame 10, is the smallest list that breaks
             // the rule. assign() replaces the baseline's own tap, so the count is exact.
             r.events.assign(Replay::MAX_EVENTS_PER_FRAME + 1, Replay::Entry{10, Replay::Event::Tap});
         }, "too many taps at frame 10"},
        {"more frames than a day", [](Replay& r) { r.frames = Replay::MAX_FRAMES + 1; }, "too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each row, so one row's damage does not carry over into the next.
        Replay crafted = shortRun();
        c.craft(crafted);
        const std::string file = (folder / "crafted.replay").string();
        ASSERT_TRUE(crafted.save(file));
        const Outcome outcome = run("--headless --replay " + quoted(file));
        EXPECT_FALSE(outcome.signalled) << outcome.err;
        EXPECT_EQ(outcome.status, 2);
        // The message has to name the file by the same full path that was given on the command
        // line.
        EXPECT_NE(outcome.err.find(file), std::string::npos) << outcome.err;
        EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
        // Empty output shows that the replay was turned down before it produced any result.
        EXPECT_EQ(outcome.out, "");
    }
}

// What counts is the shape as well as the side length. Scaled to a width of 480, 8192x2048 is 120
// high and 480x4096 is 4096 high, the two ends of the range the crafted replays are held to, so
// both pass. 8192x100 would be about 6 high and 100x8192 about 39322, so both are refused although
// neither side exceeds 8192.
TEST_F(BadInputTest, SizesOutsideTheDrawableRangeAreUsageErrors) {
    struct Case {
        const char* size;
        bool accepted;
    };
    // 1x1 is accepted because its shape is fine. 4294967776 is 2^32 + 480: cut to 32 bits it would
    // read as a harmless 480, so this row fails if the number wraps while it is parsed.
    const Case cases[] = {
        {"480x800", true},   {"1x1", true},         {"1440x3200", true}, {"8192x8192", true},
        {"480x4096", true},  {"8192x2048", true},   {"8193x8193", false}, {"480x8193", false},
        {"100x8192", false}, {"8192x100", false},   {"0x800", false},    {"-480x800", false},
        {"480x", false},     {"4294967776x800", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // The two frames make an accepted size run the program to its end, so status 0 means more
        // than a parsed flag.
        const Outcome outcome = run(std::string("--headless --size ") + c.size, "frames 2\n");
        EXPECT_FALSE(outcome.signalled) << outcome.err;
        if (c.accepted) {
            EXPECT_EQ(outcome.status, 0) << outcome.err;
        } else {
            EXPECT_EQ(outcome.status, 2);
            // A refusal has to give both the option's name and the allowed shape, so the user can
            // pick a size that works.
            EXPECT_NE(outcome.err.find("--size needs"), std::string::npos) << outcome.err;
            EXPECT_NE(outcome.err.find("1:8.5 tall"), std::string::npos) << outcome.err;
        }
    }
}

// The edge of --size: every screen the option accepts starts a run, and its weather, drawn or
// not (a surface that could not be made used to be dereferenced).
TEST_F(BadInputTest, TheLargestScreensStartARun) {
    // These sit at or near the edges of the accepted range: 8192x2048 is the flattest shape, and
    // 964x8192, about 4079 high at a width of 480, is close to the tallest.
    for (const char* size : {"8192x2048", "1080x8191", "964x8192", "4096x8192", "8192x8192"}) {
        SCOPED_TRACE(size);
        // The tap closes the help page that covers a new run; the 60 frames after it let the run
        // go on before the dump.
        const Outcome outcome =
            run(std::string("--headless --seed 2 --size ") + size, "press play\nframes 5\ntap\nframes 60\ndump\n");
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_FALSE(outcome.signalled);
        // GameScene alone in the list shows that the run has started and the help page is gone.
        EXPECT_NE(outcome.out.find("\"scenes\":[\"GameScene\"]"), std::string::npos) << outcome.out.substr(0, 200);
        EXPECT_EQ(outcome.out.find("\"weather\":null"), std::string::npos) << "no weather";
    }
}

// Two saves are needed: the second, with 6000, is the one that gets damaged, and the first, with
// 5000, is the one the program must fall back to.
TEST_F(BadInputTest, ADamagedSaveIsSaidOnStandardErrorAndThePreviousOneIsRead) {
    const fs::path store = folder / "store";
    for (const char* best : {"5000", "6000"}) {
        // A separate process for each value, so each ends with its own finished save.
        const Outcome save = run("--headless --store " + quoted(store.string()), std::string("store set high_score ") + best + "\n");
        ASSERT_EQ(save.status, 0) << save.err;
    }
    const fs::path file = store / "store.txt";
    std::string text = readAll(file);
    ASSERT_FALSE(text.empty());
    // Turns 6000 into 7000. The file keeps its length and still holds a plausible number, so the
    // damage shows only if the content itself is checked. The test relies on the store keeping the
    // number as plain digits.
    text[text.find("6000")] = '7';
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;

    const Outcome second = run("--headless --store " + quoted(store.string()), "dump\n");
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_NE(second.err.find("warning: the saved game '" + file.string() + "' was damaged"), std::string::npos)
        << second.err;
    EXPECT_NE(second.err.find("store.txt.damaged"), std::string::npos) << second.err;
    // 5000 can only come from the save before the damaged one.
    EXPECT_NE(second.out.find("5000"), std::string::npos) << second.out;
    // The damaged file is set aside byte for byte under the new name, so the player's data is not
    // lost.
    EXPECT_EQ(readAll(store / "store.txt.damaged"), text);
}

// Damaged pictures, sounds and fonts, all at once in one copy of the assets: the start-up check
// names every one of them and the program exits 1 before the game starts.
TEST_F(BadInputTest, EveryDamagedPictureSoundAndFontIsNamedAtStartUp) {
    const fs::path copy = folder / "assets";
    // The damage is done to a copy, because the built assets are shared with the other tests.
    fs::copy(TWINSTALKS_ASSET_DIR, copy, fs::copy_options::recursive);
    // Keeps the first half, so the file still begins like a valid one and only its end is missing.
    auto cut = [&](const char* name) {
        const fs::path file = copy / name;
        fs::resize_file(file, fs::file_size(file) / 2);
    };
    // Changes a single bit two thirds of the way in, at byte 600 of a 900-byte file, for example.
    // Length and opening bytes stay right, so the fault lies in the data alone.
    auto flip = [&](const char* name) {
        const fs::path file = copy / name;
        std::string bytes = readAll(file);
        bytes[bytes.size() * 2 / 3] ^= 0x10;
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    };
    struct Case {
        const char* file;
        std::function<void()> damage;
        const char* says;
    };
    // Each row damages a different file, so one run can check them all and each message can be
    // matched to its file by path. The files that serve as sources for a copy, ui.png and
    // l_pause.png, are not damaged by any row.
    const Case cases[] = {
        {"chars.png", [&] { cut("chars.png"); }, "damaged picture"},
        {"ui2.png", [&] { flip("ui2.png"); }, "damaged picture"},
        {"background2.png", [&] { fs::remove(copy / "background2.png"); }, "is not there"},
        {"poster.png", [&] { fs::remove(copy / "poster.png"); fs::create_directory(copy / "poster.png"); }, "is not a file"},
        {"pandafont.fnt", [&] {
             // The text is read whole before the file is opened for truncation. The half that is
             // kept still declares the full number of chars but no longer lists them all.
             std::string text = readAll(copy / "pandafont.fnt");
             std::ofstream(copy / "pandafont.fnt", std::ios::trunc) << text.substr(0, text.size() / 2);
         }, "chars but holds"},  // "declares N chars but holds M"
        {"click.mp3", [&] { cut("click.mp3"); }, "cut short"},
        {"jump.mp3", [&] { flip("jump.mp3"); }, "checksum"},
        {"gameover.mp3", [&] { std::ofstream(copy / "gameover.mp3", std::ios::trunc); }, "empty"},
        {"breath.mp3", [&] { std::ofstream(copy / "breath.mp3", std::ios::app | std::ios::binary) << std::string(900, '\0'); },
         "after its stream"},
        {"hit_fox.mp3", [&] { fs::copy_file(copy / "l_pause.png", copy / "hit_fox.mp3", fs::copy_options::overwrite_existing); }, "hit_fox.mp3"},
        // Text tables: what the game would drop silently, showing labels without words.
        {"lang_de.txt", [&] { std::ofstream(copy / "lang_de.txt", std::ios::app) << "# " << std::string(300 * 1024, 'x') << "\n"; },
         "too large for a text table"},
        {"lang_fr.txt", [&] { std::ofstream(copy / "lang_fr.txt", std::ios::trunc); }, "empty text table"},
        {"lang_ru.txt", [&] { std::ofstream(copy / "lang_ru.txt", std::ios::trunc) << "# only a comment\n"; }, "empty text table"},
        {"lang_it.txt", [&] { std::ofstream(copy / "lang_it.txt", std::ios::app | std::ios::binary) << "stats.runs = \xff\n"; },
         "not UTF-8"},
        {"lang_pt.txt", [&] { std::ofstream(copy / "lang_pt.txt", std::ios::app) << "a line without its text\n"; },
         "damaged text table"},
        {"lang_en.txt", [&] {
             // Removes the whole line, its newline included: with the key at 100 and the newline
             // at 120, 21 characters go. The table stays well formed and lacks just this one text.
             std::string text = readAll(copy / "lang_en.txt");
             const size_t at = text.find("stats.runs =");
             text.erase(at, text.find('\n', at) + 1 - at);
             std::ofstream(copy / "lang_en.txt", std::ios::trunc | std::ios::binary) << text;
         }, "lacks texts the game shows: stats.runs"},
        {"2x/ui.png", [&] {
             fs::create_directory(copy / "2x");  // the build makes it; made here when it does not
             // Overwriting lets the row work whether or not the build already put a picture there.
             fs::copy_file(copy / "ui.png", copy / "2x" / "ui.png", fs::copy_options::overwrite_existing);
             cut("2x/ui.png");
         }, "damaged picture"},
    };
    // All the damage is done before the single run, so the check has to go on past the first bad
    // file to name the others.
    for (const Case& c : cases) c.damage();
    const Outcome outcome = run("--headless", "dump\n", "", copy.string());
    EXPECT_EQ(outcome.status, 1);
    // The dump command on standard input gets no answer, because the program stops before the
    // script runs.
    EXPECT_EQ(outcome.out, "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const size_t at = outcome.err.find((copy / c.file).string());
        ASSERT_NE(at, std::string::npos) << outcome.err;
        const size_t lineEnd = outcome.err.find('\n', at);
        // Takes the rest of the line from the path on, so the reason must stand on the same line
        // as its file and another file's message cannot satisfy the row.
        const std::string line = outcome.err.substr(at, lineEnd == std::string::npos ? std::string::npos : lineEnd - at);
        EXPECT_NE(line.find(c.says), std::string::npos) << line;
    }
}

// A save that fails (here a folder stands where the file goes) is said once on standard error,
// however many changes fail after it, and the game plays on.
TEST_F(BadInputTest, AFailedSaveIsSaidOnceOnStandardError) {
    const fs::path store = folder / "store";
    // Makes store.txt itself a folder. Unlike a write-protected file, this also stops a test that
    // runs as root.
    fs::create_directories(store / "store.txt");
    // Two changes fail back to back and a third after five frames, so a warning repeated for each
    // change or after some frames would be noticed.
    const Outcome outcome = run("--headless --store " + quoted(store.string()),
                                "store set high_score 10\nstore set high_score 20\nframes 5\nstore set high_score 30\n");
    EXPECT_EQ(outcome.status, 1) << "the last save failed: " << outcome.err;
    const std::string warning = "warning: the game could not be saved";
    const size_t first = outcome.err.find(warning);
    ASSERT_NE(first, std::string::npos) << outcome.err;
    // Searching from one past the first hit finds any second copy of the warning.
    EXPECT_EQ(outcome.err.find(warning, first + 1), std::string::npos) << "said more than once:\n" << outcome.err;
    EXPECT_NE(outcome.err.find("store.txt"), std::string::npos) << outcome.err;
}

// A screenshot that cannot be written whole (here a file-size limit, as a full disk would) fails
// the program and leaves no cut-off picture behind.
TEST_F(BadInputTest, AScreenshotThatCannotBeWrittenWholeFailsTheProgram) {
    const fs::path shot = folder / "shot.png";
    // Going over a file-size limit normally kills a process with SIGXFSZ. The empty trap makes the
    // shell ignore that signal, the program inherits this, and the write fails with an error it
    // can report. The limit is 16 blocks, a few kilobytes, and holds for stdout.txt and stderr.txt
    // too.
    const Outcome outcome = run("--headless --size 480x800", "frames 2\nscreenshot " + shot.string() + "\n",
                                "", TWINSTALKS_ASSET_DIR, "trap '' XFSZ; ulimit -f 16; ");
    EXPECT_NE(outcome.status, 0);
    EXPECT_FALSE(outcome.signalled) << outcome.err;
    EXPECT_NE(outcome.err.find(shot.string()), std::string::npos) << outcome.err;
    EXPECT_FALSE(fs::exists(shot)) << "a cut-off picture was left";
    // The picture's temporary name must be gone as well, not just the final one.
    EXPECT_FALSE(fs::exists(shot.string() + ".tmp"));
}

// With a limit of 1000 bytes, a file of exactly 1000 is read and one of 1001 is TooLarge. A
// missing file and a folder both count as Failed.
TEST(InputTextTest, ScriptsAndStandardInputAreReadOnlyUpToTheLimit) {
    const fs::path folder = fs::temp_directory_path() / ("input-text-" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "small.txt") << "frames 1\n";
    std::ofstream(folder / "big.txt") << std::string(1001, 'x');
    std::ofstream(folder / "exact.txt") << std::string(1000, 'x');
    struct Case {
        std::string file;
        twinstalks::InputText::Read expected;
        size_t size;
    };
    using Read = twinstalks::InputText::Read;
    const Case cases[] = {
        {(folder / "small.txt").string(), Read::Done, 9},
        {(folder / "exact.txt").string(), Read::Done, 1000},
        {(folder / "big.txt").string(), Read::TooLarge, 0},
        {"/dev/zero", Read::TooLarge, 0},  // endless: refused after the limit, not read whole
        {(folder / "missing.txt").string(), Read::Failed, 0},
        {folder.string(), Read::Failed, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Text from before the call shows that the result is replaced, not appended to: "frames
        // 1\n" must give a size of 9, and a refused or failed read must leave the string empty.
        std::string text = "left over";
        EXPECT_EQ(twinstalks::InputText::readBounded(c.file, 1000, text), c.expected);
        EXPECT_EQ(text.size(), c.size);
    }
    fs::remove_all(folder);
}

TEST(InputTextTest, ControlBytesAreShownNotSentToTheTerminal) {
    // The nul row passes its length, 8, because a string built from the bare literal would end at
    // the nul. The last row splits its literal because a hex escape takes in every hex digit after
    // it, here the 3 and the 1.
    const struct {
        std::string text, shown;
    } cases[] = {
        {"plain text, UTF-8 \xc3\xa9 and all", "plain text, UTF-8 \xc3\xa9 and all"},
        {"line one\nline two", "line one\nline two"},
        {"\x1b[2J\x1b]0;owned\x07", "\\x1b[2J\\x1b]0;owned\\x07"},
        {"tab\there\r", "tab\\there\\r"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"del\x7f", "del\\x7f"},
        {"c1 \xc2\x9b" "31m", "c1 \\u009b31m"},
    };
    for (const auto& c : cases) EXPECT_EQ(twinstalks::InputText::escapeForTerminal(c.text), c.shown);
}

// The first absolute path wins, in the order xdg, home, account. Null, empty and relative values
// are all skipped alike. xdg gets only /twinstalks added, the other two get
// /.local/share/twinstalks, and when none fits the result is empty.
TEST(StoreFolderTest, AlwaysAnAbsoluteFolderByTheXdgRules) {
    const struct {
        const char* xdg;
        const char* home;
        const char* account;
        std::string expected;
    } cases[] = {
        {"/data", "/home/p", "/home/a", "/data/twinstalks"},
        {nullptr, "/home/p", "/home/a", "/home/p/.local/share/twinstalks"},
        {"", "/home/p", "/home/a", "/home/p/.local/share/twinstalks"},
        {"relative/data", "/home/p", "/home/a", "/home/p/.local/share/twinstalks"},  // ignored, as the rules say
        {"./data", nullptr, "/home/a", "/home/a/.local/share/twinstalks"},
        {nullptr, "", "/home/a", "/home/a/.local/share/twinstalks"},
        {nullptr, "home/p", "/home/a", "/home/a/.local/share/twinstalks"},
        {nullptr, nullptr, nullptr, ""},
        {nullptr, "relative", "also/relative", ""},
    };
    for (const auto& c : cases) {
        // A std::string must not be built from a null pointer, so unset values get a word of their
        // own.
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " / " + (c.home ? c.home : "(unset)"));
        EXPECT_EQ(twinstalks::StoreFolder::choose(c.xdg, c.home, c.account), c.expected);
    }
}

// Through the program: an endless script or standard input is refused at the limit, and a bad
// line's control bytes come out escaped.
TEST_F(BadInputTest, EndlessInputIsRefusedAndControlBytesAreEscaped) {
    const Outcome endless = run("--headless --script /dev/zero");
    EXPECT_EQ(endless.status, 2);
    EXPECT_NE(endless.err.find("/dev/zero: too large for a script"), std::string::npos) << endless.err;

    // Five MiB, 5242880 bytes, of one long comment: as a script it would be harmless, so only its
    // size can get it refused.
    const Outcome bigInput = run("--headless --script -", std::string(5u << 20, '#'));
    EXPECT_EQ(bigInput.status, 2);
    EXPECT_NE(bigInput.err.find("(standard input): too large"), std::string::npos) << bigInput.err;

    // The unknown command makes the program quote the line in its message, which is how the
    // control bytes would get to the terminal.
    const Outcome hostile = run("--headless --script -", "jump\x1b]0;owned\x07\x1b[2J\n");
    EXPECT_EQ(hostile.status, 2);
    EXPECT_EQ(hostile.err.find('\x1b'), std::string::npos) << "a raw escape reached the terminal";
    EXPECT_NE(hostile.err.find("jump\\x1b]0;owned\\x07\\x1b[2J"), std::string::npos) << hostile.err;
}

// Flags and script lines that are wrong say so before anything runs (exit 2), naming the value;
// one that is only odd (a button address that is no web address) is said and the run goes on.
TEST_F(BadInputTest, WeakFlagsAndCheckableScriptLinesAreRefusedBeforeTheRun) {
    // The script goes in on standard input, and `env` is placed before the program's name.
    struct Case {
        const char* args;
        const char* script;
        const char* env;
        int status;
        const char* says;  // on standard error
    };
    const Case cases[] = {
        {"--autoplay -3", "", "", 2, "--autoplay takes a number of runs from 1 to 1000000, not '-3'"},
        {"--autoplay 0", "", "", 2, "not '0'"},
        {"--headless --lang DE", "frames 1\n", "", 2, "'DE' is not a language code; did you mean 'de'?"},
        {"--headless --lang de_DE", "frames 1\n", "", 2, "did you mean 'de'?"},
        {"--headless --lang xx", "frames 1\n", "", 2, "unknown language 'xx' (one of en de es fr it pt ru)"},
        {"--headless", "frames 1\nstore set vorka_music_opt maybe\n", "", 2,
         ":2: store: vorka_music_opt is a switch: true or false, not 'maybe'"},
        {"--headless", "frames 1\nstore set best 12x\n", "", 2, ":2: store: '12x' is not true, false or a whole number"},
        {"--headless", "frames 1\npress nosuch\n", "", 2, ":2: press: no button 'nosuch' in the game"},
        {"--headless", "store set best +12\nstore set vorka_sound_opt false\nframes 1\n", "", 0, ""},
        {"--headless", "frames 1\n", "TWINSTALKS_RATE_URL=ftp://example.org/rate", 0,
         "warning: TWINSTALKS_RATE_URL is not an http or https address ('ftp://example.org/rate')"},
        {"--headless", "frames 1\n", "TWINSTALKS_LIKE_URL=https://example.org/news", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.args) + " / " + c.script + " / " + c.env);
        const Outcome outcome = run(c.args, c.script, c.env);
        EXPECT_FALSE(outcome.signalled) << outcome.err;
        EXPECT_EQ(outcome.status, c.status) << outcome.err;
        // A row without a message asks for a silent standard error, so an unexpected warning fails
        // it.
        if (*c.says) {
            EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
        } else {
            EXPECT_EQ(outcome.err, "");
        }
        // Nothing ran: a refused script shows no frame's output.
        if (c.status == 2) {
            EXPECT_EQ(outcome.out, "");
        }
    }
}

// The output must equal the version line exactly, so neither --headless nor the waiting script may
// add anything to it.
TEST_F(BadInputTest, VersionIsTheProjectsAndStopsTheProgram) {
    const Outcome outcome = run("--version --headless", "frames 1\n");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, std::string("twinstalks ") + TWINSTALKS_PROJECT_VERSION + "\n");
}

}  // namespace
