// One store, one program at a time, and no success without the last save: the built program
// run as separate processes on one store folder, in every order in which two copies meet, and
// on stores that can never be written.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ProgramText.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

using program_text::quoted;
using program_text::readAll;

struct Outcome {
    int status = -1;
    std::string err;
};

// A copy of the program running in the background, its script on standard input.
class Copy {
public:
    Copy(const fs::path& folder, const std::string& name, const std::vector<std::string>& args,
         const std::string& script) {
        const fs::path input = folder / (name + ".in");
        std::ofstream(input, std::ios::binary) << script;
        errPath = folder / (name + ".err");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<std::string> words{TWINSTALKS_PROGRAM};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid, TWINSTALKS_PROGRAM, &actions, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Copy() {
        if (pid > 0) kill();
    }
    void kill() {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }
    Outcome wait() {
        int raw = 0;
        ::waitpid(pid, &raw, 0);
        pid = -1;
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readAll(errPath)};
    }
    bool running() const { return pid > 0; }

private:
    pid_t pid = -1;
    fs::path errPath;
};

// Until `done` holds, with a deadline generous enough for a loaded machine.
template <typename Condition>
bool waitFor(Condition done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

class StoreOwnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("twinstalks-store-owner-" + std::to_string(getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        store = folder / "store";
    }
    void TearDown() override { fs::remove_all(folder); }

    std::vector<std::string> driverArgs() const {
        return {"--headless", "--store", store.string(), "--assets", TWINSTALKS_ASSET_DIR};
    }
    // The desktop program with SDL's dummy driver and no display, so that no message box waits
    // for a click.
    Outcome runDesktop() {
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + quoted(TWINSTALKS_PROGRAM) +
                                    " --frames 2 --store " + quoted(store.string()) + " --assets " +
                                    quoted(TWINSTALKS_ASSET_DIR) + " < /dev/null > /dev/null 2> " +
                                    quoted((folder / "desktop.err").string());
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readAll(folder / "desktop.err")};
    }
    std::string storeText() const { return readAll(store / "store.txt"); }
    bool holds(const std::string& key, int value) const {
        return storeText().find("i " + key + " " + std::to_string(value) + "\n") != std::string::npos;
    }

    fs::path folder, store;
};

// A script that saves `key` at once and then plays on for minutes: a copy that holds the store.
std::string holdingScript(const std::string& key) {
    std::string script = "store set " + key + " 1\n";
    for (int i = 0; i < 50; ++i) script += "frames 10000000\n";
    return script;
}

// Every order in which a second copy meets the first, with the second a driver or the desktop
// program. The second copy finds the lock held (refused, nothing written, the folder named) or
// free (it runs, and everything the first saved is still there); a temporary file a live copy
// might be writing is never touched, one a killed copy left is cleaned.
TEST_F(StoreOwnerTest, TwoCopiesOnOneStoreLoseNothing) {
    enum class First { Holds, Exited, Killed };
    struct Case {
        const char* name;
        First first;
        bool secondIsDesktop;
    };
    const Case cases[] = {
        {"A holds, driver B starts", First::Holds, false},
        {"A holds, desktop B starts", First::Holds, true},
        {"A exits, driver B starts", First::Exited, false},
        {"A exits, desktop B starts", First::Exited, true},
        {"A killed holding the lock, driver B starts", First::Killed, false},
        {"A killed holding the lock, desktop B starts", First::Killed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(store);
        const fs::path inFlight = store / "store.txt.tmp.Ab12Cd";
        {
            Copy a(folder, "a", driverArgs(), c.first == First::Exited ? "store set a 1\n" : holdingScript("a"));
            if (c.first == First::Exited) {
                const Outcome first = a.wait();
                ASSERT_EQ(first.status, 0) << first.err;
            } else {
                ASSERT_TRUE(waitFor([&] { return holds("a", 1); })) << "A never saved";
                // What a live copy might be in the middle of writing.
                std::ofstream(inFlight) << "half";
                if (c.first == First::Killed) a.kill();
            }

            Outcome second;
            if (c.secondIsDesktop) {
                second = runDesktop();
            } else {
                Copy b(folder, "b", driverArgs(), "store set b 2\n");
                second = b.wait();
            }
            if (c.first == First::Holds) {
                EXPECT_EQ(second.status, 2) << second.err;
                EXPECT_NE(second.err.find("already open"), std::string::npos) << second.err;
                EXPECT_NE(second.err.find("'" + store.string() + "'"), std::string::npos) << second.err;
                EXPECT_FALSE(holds("b", 2)) << "the refused copy wrote";
                EXPECT_TRUE(fs::exists(inFlight)) << "the refused copy removed a live copy's temporary file";
                a.kill();
            } else {
                EXPECT_EQ(second.status, 0) << second.err;
                EXPECT_TRUE(c.secondIsDesktop || holds("b", 2)) << storeText();
                EXPECT_FALSE(fs::exists(inFlight)) << "a killed copy's temporary file was left";
            }
        }
        EXPECT_TRUE(holds("a", 1)) << "the first copy's save was lost: " << storeText();
    }
}

// Two copies that both save on and on, started together (the player who double-clicks): each
// either runs, and then every value it set is in the store at the end, or is refused at once.
// Before the lock, one undid the other's values silently, or failed on the other's temporary file.
TEST_F(StoreOwnerTest, TwoCopiesStartedTogetherLoseNoValueSilently) {
    constexpr int kValues = 2000;
    std::string first, second;
    for (int i = 0; i < kValues; ++i) {
        first += "store set a" + std::to_string(i) + " " + std::to_string(i) + "\n";
        second += "store set b" + std::to_string(i) + " " + std::to_string(i) + "\n";
    }
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fs::remove_all(store);
        Copy a(folder, "a", driverArgs(), first);
        Copy b(folder, "b", driverArgs(), second);
        const Outcome results[] = {a.wait(), b.wait()};
        const char* names[] = {"a", "b"};
        for (int copy = 0; copy < 2; ++copy) {
            const Outcome& r = results[copy];
            ASSERT_TRUE(r.status == 0 || r.status == 2) << r.status << ": " << r.err;
            EXPECT_EQ(r.err.find("cannot replace"), std::string::npos) << r.err;
            if (r.status != 0) continue;
            for (int i = 0; i < kValues; ++i)
                ASSERT_TRUE(holds(names[copy] + std::to_string(i), i)) << names[copy] << i << " was lost";
        }
    }
}

// A store that can never be written: the driver runs its script, then exits 1 with the store's
// path and the reason, instead of 0 as if the player's progress were kept.
TEST_F(StoreOwnerTest, ALastSaveThatFailsIsAFailureWithThePathAndTheReason) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> lay;
        const char* reason;
    };
    const Case cases[] = {
        {"a file where the folder should be", [](const fs::path& s) { std::ofstream(s) << "x"; }, "Not a directory"},
        {"a folder holding a file where the store file should be",
         [](const fs::path& s) {
             fs::create_directories(s / "store.txt");
             std::ofstream(s / "store.txt" / "inside") << "x";
         },
         "cannot replace"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(store);
        c.lay(store);
        Copy driver(folder, "d", driverArgs(), "store set high_score 5\nframes 2\n");
        const Outcome outcome = driver.wait();
        EXPECT_EQ(outcome.status, 1) << outcome.err;
        EXPECT_NE(outcome.err.find("could not be saved to '" + (fs::absolute(store) / "store.txt").string() + "'"),
                  std::string::npos)
            << outcome.err;
        EXPECT_NE(outcome.err.find(c.reason), std::string::npos) << outcome.err;
    }
    // The same script on a store that can be written succeeds.
    fs::remove_all(store);
    Copy driver(folder, "d", driverArgs(), "store set high_score 5\nframes 2\n");
    const Outcome outcome = driver.wait();
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_TRUE(holds("high_score", 5));
}

}  // namespace
