// The store under crashes and faults: a process killed at any moment, damaged and odd files
// where the store file should be, a full disk, a read-only folder, and keys of any text.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "AssetFixtures.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Store.h"

using engine::Store;

namespace {

constexpr char kFileName[] = "store.txt";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const std::string& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
}

struct ChildResult {
    bool skipped = false;  // the body returned "SKIP: why"
    std::string text;
};

constexpr int kSkipStatus = 77;

// Runs `body` in a child process and returns what it reported: "" when all went well, else
// its failures one a line. A child that dies reports that. The store singleton of the child is
// a copy: the parent's is untouched.

ChildResult runInChild(const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return {false, "pipe() failed"};
    const pid_t child = ::fork();
    if (child < 0) return {false, "fork() failed"};
    if (child == 0) {
        ::close(fds[0]);
        std::string report = body();
        bool skip = report.rfind("SKIP: ", 0) == 0;
        if (skip) report.erase(0, 6);
        for (size_t done = 0; done < report.size();) {
            ssize_t n = ::write(fds[1], report.data() + done, report.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        ::_exit(skip ? kSkipStatus : 0);
    }
    ::close(fds[1]);
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) return {false, text + "\nthe child died of signal " + std::to_string(WTERMSIG(status))};
    if (WIFEXITED(status) && WEXITSTATUS(status) == kSkipStatus) return {true, text};
    return {false, text};
}

// Collects failed checks in a child, where gtest's assertions would report nowhere.
class Checks {
public:
    void expect(bool condition, const std::string& what) {
        if (!condition) _failures += what + "\n";
    }
    const std::string& failures() const { return _failures; }

private:
    std::string _failures;
};

std::map<std::string, Store::Value> parseFile(const std::string& path, bool* parsed) {
    std::map<std::string, Store::Value> values;
    *parsed = Store::parse(readFile(path), values);
    return values;
}

class StoreCrashTest : public ::testing::Test {
protected:
    void TearDown() override { Store::getInstance()->open(""); }
    std::string path() const { return dir.path() + "/" + kFileName; }
    assetfixtures::TempDir dir;
};

// ---- killed while saving ----

// The child counts up from what the store holds, saving the best score and then the mission
// after it, and reports each value once both are saved.
// The saves go through the writer thread, as the programs' do.
[[noreturn]] void saveForever(const std::string& folder, int reportFd) {
    Store* store = Store::getInstance();
    store->setBackgroundWriting(true);
    store->open(folder);
    const int start = store->getIntegerForKey("high_score");
    for (int value = start + 1;; ++value) {
        store->setIntegerForKey("high_score", value);
        store->setIntegerForKey("mission position", value);
        if (!store->flush()) ::_exit(3);  // a save failed: not what this test is about
        if (::write(reportFd, &value, sizeof value) != sizeof value) ::_exit(4);
    }
}

// Starts the saver, kills it after `wait` and returns the last value it reported (or
// `previous` when it reported none).
int killSaverAfter(const std::string& folder, std::chrono::microseconds wait, int previous) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        ::close(fds[0]);
        saveForever(folder, fds[1]);
    }
    ::close(fds[1]);

    // Drain the reports while waiting, so that a full pipe never holds the child still.
    int reported = previous;
    std::string pending;
    auto take = [&] {
        char buffer[4096];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n > 0) pending.append(buffer, static_cast<size_t>(n));
        while (pending.size() >= sizeof(int)) {
            std::memcpy(&reported, pending.data(), sizeof(int));
            pending.erase(0, sizeof(int));
        }
        return n;
    };
    const auto killAt = std::chrono::steady_clock::now() + wait;
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
            killAt - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd waitFor{fds[0], POLLIN, 0};
        const int ready = ::poll(&waitFor, 1, static_cast<int>((left.count() + 999) / 1000));
        if (ready > 0 && take() <= 0) break;  // the saver ended on its own
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    while (take() > 0) {
    }
    ::close(fds[0]);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? reported : -1;
}

TEST_F(StoreCrashTest, KilledAtRandomMomentsNeverLosesAFinishedSave) {
    // How long one report takes here (two saves, each synced to disk) sets the range of kill
    // moments, so that kills land before, during and after saves on fast and slow disks alike.
    const auto calibration = std::chrono::milliseconds(100);
    int lastReported = killSaverAfter(dir.path(), calibration, 0);
    ASSERT_GT(lastReported, 0) << "the saver saved nothing in " << calibration.count() << " ms";
    const long perReport = std::chrono::duration_cast<std::chrono::microseconds>(calibration).count() / lastReported;
    long longestWait = std::min<long>(50000, 3 * perReport + 1000);

    const unsigned seed = 20240611;
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> waitMicros(0, longestWait);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(6);
    int rounds = 0, roundsWithSaves = 0, killedMidWrite = 0;
    for (; rounds < 400 && std::chrono::steady_clock::now() < deadline; ++rounds) {
        SCOPED_TRACE("round " + std::to_string(rounds) + ", seed " + std::to_string(seed));
        const int reported = killSaverAfter(dir.path(), std::chrono::microseconds(waitMicros(random)), lastReported);
        ASSERT_GE(reported, lastReported) << "the saver failed a save or stopped by itself";
        if (reported > lastReported) ++roundsWithSaves;
        lastReported = reported;
        if (std::filesystem::exists(path() + ".tmp")) ++killedMidWrite;
        // A loaded machine starts the saver slower than the calibration saw: while too few
        // kills come after a new save, the kill moments reach further.
        if (rounds % 20 == 19 && roundsWithSaves * 4 < rounds && longestWait < 400000) {
            longestWait *= 2;
            waitMicros = std::uniform_int_distribution<long>(0, longestWait);
        }

        bool parsed = false;
        auto values = parseFile(path(), &parsed);
        ASSERT_TRUE(parsed) << "the store file does not parse after a kill:\n" << readFile(path());
        ASSERT_GE(values["high_score"].number, lastReported);
        ASSERT_GE(values["mission position"].number, lastReported);
        ASSERT_LE(values["mission position"].number, values["high_score"].number);
    }
    RecordProperty("kills", rounds);
    RecordProperty("kills_mid_write", killedMidWrite);
    std::printf("%d kills within 0..%ld us, %d after new saves, %d left a temporary file; last save %d\n",
                rounds, longestWait, roundsWithSaves, killedMidWrite, lastReported);
    EXPECT_GE(rounds, 50);
    // How many kills follow a new save depends on the machine's load; a few dozen are enough
    // to have struck before, during and after writes.
    EXPECT_GE(roundsWithSaves, 25) << "too few kills came after a save to test anything";

    Store::getInstance()->open(dir.path());
    EXPECT_GE(Store::getInstance()->getIntegerForKey("high_score"), lastReported);
}

// One logical change (a finished run: best score, mission ladder, a leaderboard that shifts
// down a place) is one batch. A kill before each step of its write (create, every write,
// sync, keeping the previous generation, rename, folder sync) leaves the old state or the new
// one, never a mix.
TEST_F(StoreCrashTest, AKillAtEveryStepOfABatchLeavesTheOldStateOrTheNew) {
    auto leaderboard = [](Store* store, int best) {
        for (int rank = 0; rank < 5; ++rank) {
            store->setIntegerForKey("leaderboard." + std::to_string(rank) + ".score", best - 10 * rank);
            store->setIntegerForKey("leaderboard." + std::to_string(rank) + ".date", 20260000 + best - rank);
        }
        store->setIntegerForKey("high_score", best);
        store->setIntegerForKey("key_achievement", best % 30);
    };
    Store* store = Store::getInstance();
    store->open(dir.path());
    {
        Store::Batch batch;
        leaderboard(store, 100);
    }
    const auto oldState = store->getValues();
    store->open("");
    std::map<std::string, Store::Value> newState;
    // The same change, made in memory.
    for (const auto& [key, value] : oldState) store->setIntegerForKey(key, value.number);
    leaderboard(store, 120);
    newState = store->getValues();
    store->open("");
    auto same = [](const std::map<std::string, Store::Value>& a, const std::map<std::string, Store::Value>& b) {
        if (a.size() != b.size()) return false;
        for (const auto& [key, value] : a) {
            auto it = b.find(key);
            if (it == b.end() || it->second.number != value.number) return false;
        }
        return true;
    };

    int kills = 0, sawNew = 0;
    for (int killAt = 0;; ++killAt) {
        SCOPED_TRACE("killed before step " + std::to_string(killAt));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Store* mine = Store::getInstance();
            mine->setBackgroundWriting(true);
            mine->open(dir.path());
            int steps = 0;
            engine::AtomicFile::setStepHook([&](engine::AtomicFile::Step) {
                if (steps++ == killAt) ::kill(::getpid(), SIGKILL);
            });
            {
                Store::Batch batch;
                leaderboard(mine, 120);
            }
            mine->flush();
            ::_exit(steps == 0 ? 5 : 0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << "status " << status;

        store->open(dir.path());
        const auto values = store->getValues();
        const bool isNew = same(values, newState);
        ASSERT_TRUE(isNew || same(values, oldState)) << "a mix of the old and the new state";
        ASSERT_EQ(store->getOpenState(), Store::OpenState::Read);
        sawNew += isNew;
        // Back to the old state for the next kill.
        store->open("");
        std::error_code ignored;
        std::filesystem::remove(path() + Store::PREVIOUS_SUFFIX, ignored);
        store->open(dir.path());
        {
            Store::Batch batch;
            for (const auto& [key, value] : oldState) store->setIntegerForKey(key, value.number);
        }
        store->open("");
        if (!killed) break;
        ++kills;
    }
    std::printf("%d kills, one before each step of the write; %d left the new state\n", kills, sawNew);
    EXPECT_GE(kills, 5) << "fewer steps than a write takes";
    EXPECT_GE(sawNew, 1);  // the kill before the folder sync comes after the rename
}

// ---- damaged and odd files in the store's place ----

TEST_F(StoreCrashTest, WhateverLiesInTheFilesPlaceReadsAsDefaultsOrTheLastGoodSave) {
    Store* store = Store::getInstance();
    store->open(dir.path());
    store->setIntegerForKey("high_score", 4321);
    store->setIntegerForKey("mission position", 12);
    const std::string good = readFile(path());
    ASSERT_FALSE(good.empty());

    struct Case {
        const char* name;
        std::function<void(const std::string& file)> lay;
        int expectedScore;  // 0: defaults
    };
    std::mt19937 random(7);
    std::string noise(4096, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    const std::vector<Case> cases = {
        {"random bytes", [&](const std::string& f) { writeFile(f, noise); }, 0},
        {"the header then random bytes", [&](const std::string& f) { writeFile(f, good.substr(0, 19) + noise); }, 0},
        {"NUL bytes", [](const std::string& f) { writeFile(f, std::string(300, '\0')); }, 0},
        {"doubled", [&](const std::string& f) { writeFile(f, good + good); }, 0},
        {"a folder", [](const std::string& f) { std::filesystem::create_directory(f); }, 0},
        {"a dangling link", [&](const std::string& f) { std::filesystem::create_symlink(dir.file("nowhere"), f); }, 0},
        {"larger than any store", [](const std::string& f) {
             writeFile(f, "twinstalks-store 1\n");
             std::filesystem::resize_file(f, 17u << 20);
         }, 0},
        {"half-written temporary beside the good file", [&](const std::string& f) {
             writeFile(f, good);
             writeFile(f + ".tmp", good.substr(0, good.size() / 2));
         }, 4321},
        {"temporary beside no file", [&](const std::string& f) { writeFile(f + ".tmp", good); }, 0},
        {"temporary that is a link to another file", [&](const std::string& f) {
             writeFile(f, good);
             writeFile(dir.file("victim"), "keep me");
             std::filesystem::create_symlink(dir.file("victim"), f + ".tmp");
         }, 4321},
        {"temporary that is an empty folder", [&](const std::string& f) {
             writeFile(f, good);
             std::filesystem::create_directory(f + ".tmp");
         }, 4321},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->open("");
        std::error_code ec;
        std::filesystem::remove_all(path(), ec);
        std::filesystem::remove_all(path() + ".tmp", ec);
        std::filesystem::remove_all(path() + Store::PREVIOUS_SUFFIX, ec);
        std::filesystem::remove(dir.file("victim"), ec);
        c.lay(path());

        store->open(dir.path());
        EXPECT_EQ(store->getIntegerForKey("high_score"), c.expectedScore);
        EXPECT_EQ(store->keys().empty(), c.expectedScore == 0);

        // The next change is saved unless a folder stands in the way; either way it is kept.
        store->setIntegerForKey("high_score", 5000);
        EXPECT_EQ(store->getIntegerForKey("high_score"), 5000);
        const bool folderInTheWay = std::filesystem::is_directory(path());
        EXPECT_EQ(store->isDirty(), folderInTheWay);
        if (std::filesystem::exists(dir.file("victim"))) {
            EXPECT_EQ(readFile(dir.file("victim")), "keep me") << "a save wrote through a link";
        }
        if (!folderInTheWay) {
            store->open(dir.path());
            EXPECT_EQ(store->getIntegerForKey("high_score"), 5000);
            EXPECT_EQ(store->getIntegerForKey("mission position"), c.expectedScore ? 12 : 0);
        }
    }
}

// Two saves: the file holds the newer, the previous generation the older. Damage of any one
// byte of the file, or a cut at any length, loses at most the newer save; the damaged file is
// kept aside, and the next save writes a whole file again.
TEST_F(StoreCrashTest, AnyOneBadByteOrCutLosesAtMostTheLastSave) {
    Store* store = Store::getInstance();
    store->open(dir.path());
    store->setIntegerForKey("high_score", 5000);
    store->setIntegerForKey("key_achievement", 12);
    store->setBoolForKey("vorka_music_opt", true);
    const std::map<std::string, Store::Value> older = store->getValues();
    store->setIntegerForKey("leaderboard.0.score", 5000);  // the last save
    const std::map<std::string, Store::Value> newer = store->getValues();
    const std::string good = readFile(path());
    const std::string previous = readFile(path() + Store::PREVIOUS_SUFFIX);
    auto same = [](const std::map<std::string, Store::Value>& a, const std::map<std::string, Store::Value>& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
                   return x.first == y.first && x.second.isBool == y.second.isBool && x.second.number == y.second.number;
               });
    };

    // Every other value of every byte fails the check...
    std::map<std::string, Store::Value> ignored;
    for (size_t at = 0; at < good.size(); ++at) {
        for (int value = 0; value < 256; ++value) {
            if (value == static_cast<unsigned char>(good[at])) continue;
            std::string bad = good;
            bad[at] = static_cast<char>(value);
            ASSERT_FALSE(Store::parse(bad, ignored)) << "byte " << at << " = " << value << " passed the check";
        }
    }
    // ...and a file that fails it, at any byte, falls back on disk to the previous generation.
    std::vector<std::pair<std::string, std::string>> damaged;  // what, file
    for (size_t at = 0; at < good.size(); ++at) {
        std::string bad = good;
        bad[at] = static_cast<char>(bad[at] ^ (at % 2 ? 0x01 : 0x80));
        damaged.emplace_back("byte " + std::to_string(at) + " changed", bad);
    }
    int recovered = 0;
    for (const auto& [what, bad] : damaged) {
        SCOPED_TRACE(what);
        store->open("");
        writeFile(path(), bad);
        writeFile(path() + Store::PREVIOUS_SUFFIX, previous);
        store->open(dir.path());
        ASSERT_TRUE(same(store->getValues(), older)) << "more than the last save was lost";
        ASSERT_EQ(store->getOpenState(), Store::OpenState::RecoveredPrevious);
        ASSERT_EQ(readFile(path() + Store::DAMAGED_SUFFIX), bad) << "the damaged file was not kept aside";
        ASSERT_NE(store->describeOpenProblem().find(Store::DAMAGED_SUFFIX), std::string::npos);
        ++recovered;
    }
    EXPECT_EQ(recovered, static_cast<int>(damaged.size()));

    // The next save writes a whole file; the damaged one stays aside, out of the generations.
    store->setIntegerForKey("high_score", 5001);
    ASSERT_FALSE(store->isDirty());
    store->open(dir.path());
    EXPECT_EQ(store->getOpenState(), Store::OpenState::Read);
    EXPECT_EQ(store->getIntegerForKey("high_score"), 5001);
    EXPECT_EQ(store->getIntegerForKey("key_achievement"), 12);
    bool parsed = false;
    parseFile(path() + Store::PREVIOUS_SUFFIX, &parsed);
    EXPECT_TRUE(parsed) << "a damaged file became the previous generation";

    // Damage with no good generation left reads as empty, and says so.
    std::filesystem::remove(path() + Store::PREVIOUS_SUFFIX);
    writeFile(path(), good.substr(0, good.size() / 2));
    store->open(dir.path());
    EXPECT_TRUE(store->keys().empty());
    EXPECT_EQ(store->getOpenState(), Store::OpenState::Damaged);
    EXPECT_NE(store->describeOpenProblem().find("starts empty"), std::string::npos);
}

TEST_F(StoreCrashTest, OnlyTheNewestFileOrNoneAtAllFallsBackToThePreviousGeneration) {
    Store* store = Store::getInstance();
    store->open(dir.path());
    store->setIntegerForKey("high_score", 1);
    store->setIntegerForKey("high_score", 2);
    store->open("");
    // A crash between the renames on a system without hard links leaves only the previous one.
    std::filesystem::remove(path());
    store->open(dir.path());
    EXPECT_EQ(store->getIntegerForKey("high_score"), 1);
    EXPECT_EQ(store->describeOpenProblem(), "");
}

// Every generation is checked at start-up: each of {absent, damaged, good} for the file and for
// the generation before it. What is read, what is said, what is put aside, and that the next two
// saves keep every damaged file aside and leave two good generations.
TEST_F(StoreCrashTest, EveryPairOfGenerationsReadsTheNewestGoodOneAndKeepsTheDamageAside) {
    enum Kind { Absent, Damaged, Good };
    struct Case {
        Kind file, previous;
        int expectedHigh;  // 0: empty
        Store::OpenState state;
        const char* says;  // in the warning; "" for none
    };
    const Case cases[] = {
        {Absent, Absent, 0, Store::OpenState::Fresh, ""},
        {Absent, Damaged, 0, Store::OpenState::Damaged, "starts empty"},
        {Absent, Good, 1, Store::OpenState::Read, ""},
        {Damaged, Absent, 0, Store::OpenState::Damaged, "starts empty"},
        {Damaged, Damaged, 0, Store::OpenState::Damaged, "so was the save before it"},
        {Damaged, Good, 1, Store::OpenState::RecoveredPrevious, "at most the last change"},
        {Good, Absent, 2, Store::OpenState::Read, ""},
        {Good, Damaged, 2, Store::OpenState::Read, "the newest save was whole"},
        {Good, Good, 2, Store::OpenState::Read, ""},
    };
    const char* names[] = {"absent", "damaged", "good"};
    Store* store = Store::getInstance();
    store->open(dir.path());
    store->setIntegerForKey("high_score", 1);
    const std::string older = readFile(path());
    store->setIntegerForKey("high_score", 2);
    const std::string newer = readFile(path());
    store->open("");
    const std::string previousPath = path() + Store::PREVIOUS_SUFFIX;
    const std::string damagedPath = path() + Store::DAMAGED_SUFFIX;
    const std::string previousDamagedPath = previousPath + Store::DAMAGED_SUFFIX;
    auto damage = [](std::string text) {
        text[text.size() / 2] ^= 0x20;
        return text;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("file ") + names[c.file] + ", previous " + names[c.previous]);
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove(entry);
        if (c.file != Absent) writeFile(path(), c.file == Good ? newer : damage(newer));
        if (c.previous != Absent) writeFile(previousPath, c.previous == Good ? older : damage(older));

        store->open(dir.path());
        EXPECT_EQ(store->getIntegerForKey("high_score"), c.expectedHigh);
        EXPECT_EQ(store->getOpenState(), c.state);
        const std::string problem = store->describeOpenProblem();
        if (*c.says == 0) {
            EXPECT_EQ(problem, "");
        } else {
            EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
        }
        // Each damaged generation is put aside under its own name, and named in the warning.
        EXPECT_EQ(std::filesystem::exists(damagedPath), c.file == Damaged);
        EXPECT_EQ(std::filesystem::exists(previousDamagedPath), c.previous == Damaged);
        if (c.file == Damaged) {
            EXPECT_NE(problem.find("'" + damagedPath + "'"), std::string::npos) << problem;
        }
        if (c.previous == Damaged) {
            EXPECT_NE(problem.find("'" + previousDamagedPath + "'"), std::string::npos) << problem;
        }

        // Two saves later both generations are whole and nothing put aside is gone.
        store->setIntegerForKey("saves", 1);
        store->setIntegerForKey("saves", 2);
        bool parsed = false;
        EXPECT_EQ(parseFile(path(), &parsed)["saves"].number, 2);
        EXPECT_TRUE(parsed);
        EXPECT_EQ(parseFile(previousPath, &parsed)["saves"].number, 1);
        EXPECT_TRUE(parsed);
        if (c.file == Damaged) {
            EXPECT_EQ(readFile(damagedPath), damage(newer));
        }
        if (c.previous == Damaged) {
            EXPECT_EQ(readFile(previousDamagedPath), damage(older)) << "the damaged copy was thrown away";
        }
        store->open("");
    }
}

// Where the file system refuses hard links (Android's app storage answers EACCES, others EPERM
// or ENOTSUP), the previous generation is kept by copy, and the newest file never leaves its
// place: a crash at any step finds it there.
TEST_F(StoreCrashTest, WithoutHardLinksThePreviousGenerationIsACopyAndTheFileNeverMoves) {
    struct Refusal {
        const char* name;
        int code;
    };
    const Refusal refusals[] = {{"EACCES", EACCES}, {"EPERM", EPERM}, {"ENOTSUP", ENOTSUP}, {"EXDEV", EXDEV}};
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove(entry);
        int linksAsked = 0;
        engine::AtomicFile::setHardLinkHook([&](const std::string&, const std::string&) {
            ++linksAsked;
            return refusal.code;
        });
        Store* store = Store::getInstance();
        store->open(dir.path());
        store->setIntegerForKey("high_score", 1);
        int stepsWithoutFile = 0;
        engine::AtomicFile::setStepHook([&](engine::AtomicFile::Step) {
            stepsWithoutFile += !std::filesystem::exists(path());
        });
        store->setIntegerForKey("high_score", 2);
        store->setIntegerForKey("high_score", 3);
        engine::AtomicFile::setStepHook(nullptr);
        engine::AtomicFile::setHardLinkHook(nullptr);
        EXPECT_EQ(stepsWithoutFile, 0) << "the file was moved away while a save was under way";
        EXPECT_EQ(linksAsked, 2);
        bool parsed = false;
        EXPECT_EQ(parseFile(path(), &parsed)["high_score"].number, 3);
        EXPECT_EQ(parseFile(path() + Store::PREVIOUS_SUFFIX, &parsed)["high_score"].number, 2);
        EXPECT_TRUE(parsed);
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
        store->open("");
    }
}

// Two processes replacing one file at once (what two copies of an older build did to one store):
// each has temporary files of its own, so no write fails on the other's or removes it.
TEST_F(StoreCrashTest, ASavedFileFollowsTheUmaskButTheOwnerCanAlwaysReadAndWriteIt) {
    struct Case {
        mode_t umask;
        mode_t mode;
    };
    // 0777 is the browser build's starting mask: with it a save once came out as mode 0.
    const Case cases[] = {{022, 0644}, {077, 0600}, {0777, 0600}, {0, 0666}};
    const mode_t before = ::umask(0);
    for (const Case& c : cases) {
        ::umask(c.umask);
        const std::string file = dir.path() + "/mode-" + std::to_string(c.umask) + ".txt";
        std::string error;
        EXPECT_TRUE(engine::AtomicFile::write(file, "high_score 1\n", &error)) << error;
        struct stat saved {};
        ASSERT_EQ(::stat(file.c_str(), &saved), 0) << file;
        EXPECT_EQ(saved.st_mode & 0777, c.mode) << "umask " << std::oct << c.umask;
    }
    ::umask(before);
}

TEST_F(StoreCrashTest, TwoWritersOfOneFileNeverShareATemporaryFile) {
    const std::string file = dir.path() + "/shared.txt";
    auto writer = [&](char mark) {
        return [&, mark] {
            std::string failures;
            for (int i = 0; i < 500; ++i) {
                std::string error;
                if (!engine::AtomicFile::write(file, std::string(4096, mark), {file + ".previous"}, &error))
                    failures += error + "\n";
            }
            return failures;
        };
    };
    // Both children are forked from this one thread and only then waited for: a fork while
    // another thread runs may copy a lock that thread held (the sanitizers' allocator's), and
    // the child then waits for it for ever.
    struct Child {
        pid_t pid = -1;
        int out = -1;
    };
    auto start = [&](char mark) {
        Child child;
        int fds[2];
        if (::pipe(fds) != 0) return child;
        child.pid = ::fork();
        if (child.pid == 0) {
            ::close(fds[0]);
            const std::string failures = writer(mark)();
            for (size_t done = 0; done < failures.size();) {
                const ssize_t n = ::write(fds[1], failures.data() + done, failures.size() - done);
                if (n <= 0) break;
                done += static_cast<size_t>(n);
            }
            ::_exit(0);
        }
        ::close(fds[1]);
        child.out = fds[0];
        return child;
    };
    auto finish = [](const Child& child) {
        if (child.pid < 0) return std::string("could not start a writer");
        std::string text;
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(child.out, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
        ::close(child.out);
        int status = 0;
        ::waitpid(child.pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) text += "the writer died\n";
        return text;
    };
    const Child first = start('a');
    const Child second = start('b');
    EXPECT_EQ(finish(first), "");
    EXPECT_EQ(finish(second), "");
    const std::string last = readFile(file);
    EXPECT_TRUE(last == std::string(4096, 'a') || last == std::string(4096, 'b'));
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

// ---- saves that fail ----

// A fault that makes saves fail until lifted. All of it happens in a child process, which may
// change its limits and mounts without touching the test runner.
struct Fault {
    const char* name;
    // Runs before the store opens; returns "" or "SKIP: why".
    std::function<std::string(const std::string& folder)> prepare;
    std::function<bool(const std::string& folder, size_t fileSize)> inject;
    std::function<bool(const std::string& folder)> lift;
};

void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

// A private mount namespace, so that mounts made in the child vanish with it.
std::string privateMounts() {
    if (::unshare(CLONE_NEWNS) != 0)
        return "SKIP: no private mount namespace (unshare: " + std::string(std::strerror(errno)) +
               "); this needs root or CAP_SYS_ADMIN";
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return "SKIP: mounts cannot be made private (" + std::string(std::strerror(errno)) + ")";
    return "";
}

bool fillFolder(const std::string& folder) {
    const int fd = ::open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}

const Fault kFaults[] = {
    {"FileSizeLimit",
     [](const std::string&) { return std::string(); },
     [](const std::string&, size_t fileSize) {
         // Room for half the file: writes past it fail, with SIGXFSZ ignored as a game would.
         std::signal(SIGXFSZ, SIG_IGN);
         rlimit limit{};
         ::getrlimit(RLIMIT_FSIZE, &limit);
         limit.rlim_cur = static_cast<rlim_t>(fileSize / 2);
         return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
     },
     [](const std::string&) {
         rlimit limit{};
         ::getrlimit(RLIMIT_FSIZE, &limit);
         limit.rlim_cur = limit.rlim_max;
         return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
     }},
    {"FullDisk",
     [](const std::string& folder) {
         std::string problem = privateMounts();
         if (!problem.empty()) return problem;
         if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0)
             return "SKIP: a small tmpfs cannot be mounted (" + std::string(std::strerror(errno)) + ")";
         return std::string();
     },
     [](const std::string& folder, size_t) { return fillFolder(folder); },
     [](const std::string& folder) { return ::unlink((folder + "/filler").c_str()) == 0; }},
    {"ReadOnlyFolder",
     [](const std::string& folder) {
         if (::geteuid() != 0) return std::string();  // chmod will do
         std::string problem = privateMounts();
         if (!problem.empty()) return "SKIP: as root only a read-only mount stops writes, and " + problem.substr(6);
         if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0)
             return "SKIP: the folder cannot be bind-mounted (" + std::string(std::strerror(errno)) + ")";
         return std::string();
     },
     [](const std::string& folder, size_t) {
         if (::geteuid() != 0) return ::chmod(folder.c_str(), 0555) == 0;
         return ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
     },
     [](const std::string& folder) {
         if (::geteuid() != 0) return ::chmod(folder.c_str(), 0755) == 0;
         return ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND, nullptr) == 0;
     }},
};

class StoreFaultTest : public StoreCrashTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(StoreFaultTest, FailedSaveKeepsTheOldFileAndTheNewValuesAndRetriesAtTheNextChange) {
    const Fault& fault = GetParam();
    const std::string folder = dir.path() + "/save";
    std::filesystem::create_directory(folder);
    const std::string file = folder + "/" + kFileName;

    ChildResult result = runInChild([&]() -> std::string {
        std::string problem = fault.prepare(folder);
        if (!problem.empty()) return problem;
        Checks checks;
        Store* store = Store::getInstance();
        store->setBackgroundWriting(true);  // as the programs save
        store->open(folder);
        store->setIntegerForKey("high_score", 100);
        store->setIntegerForKey("mission position", 3);
        checks.expect(store->flush(), "the first saves failed before any fault");
        const std::string old = readFile(file);

        if (!fault.inject(folder, old.size())) return "could not bring the fault about\n";
        const uint64_t failuresBefore = store->getFailedSaveCount();
        store->setIntegerForKey("high_score", 200);
        checks.expect(store->isDirty(), "the save under the fault did not fail");
        store->setIntegerForKey("achievement: \"first = leap\"\n", 1);
        checks.expect(!store->flush(), "flush() under the fault reported success");
        checks.expect(store->getFailedSaveCount() > failuresBefore, "the failed saves were not counted");
        checks.expect(store->getIntegerForKey("high_score") == 200, "the new score was not kept in memory");
        checks.expect(store->getIntegerForKey("achievement: \"first = leap\"\n") == 1,
                      "the new key was not kept in memory");
        checks.expect(readFile(file) == old, "the old file was changed by the failed save");
        checks.expect(!std::filesystem::exists(file + ".tmp"), "the failed save left its temporary file");

        if (!fault.lift(folder)) return checks.failures() + "could not lift the fault\n";
        store->setIntegerForKey("mission position", 4);  // the next change
        checks.expect(store->flush() && !store->isDirty(), "the save after the fault was lifted failed");
        store->open(folder);
        checks.expect(store->getIntegerForKey("high_score") == 200, "the score was not saved at the next change");
        checks.expect(store->getIntegerForKey("mission position") == 4, "the mission was not saved");
        checks.expect(store->hasKey("achievement: \"first = leap\"\n"), "the key was not saved");
        return checks.failures();
    });
    if (result.skipped) GTEST_SKIP() << fault.name << ": " << result.text;
    EXPECT_EQ(result.text, "");
}

INSTANTIATE_TEST_SUITE_P(Faults, StoreFaultTest, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<Fault>& info) { return info.param.name; });

// ---- keys as the host's achievement identifiers may be ----

TEST_F(StoreCrashTest, KeysOfAnyBytesRoundTripAndStayDistinct) {
    std::map<std::string, int> keys;
    for (int byte = 0; byte < 256; ++byte) keys[std::string(1, static_cast<char>(byte))] = byte;
    const std::vector<std::string> more = {
        "a b", "a%20b", "a%20B", "a=b", "a\nb", "a\r\nb", "\xE6\x88\x90\xE5\xB0\xB1 \xF0\x9F\x90\xBC",
        "com.example.game.achievement.leap_100", "i x 1", "sum 0123456789abcdef",
        "twinstalks-store 1", std::string(10000, '%'), std::string(3, '\0'), " ", "  ",
    };
    int value = 1000;
    for (const std::string& key : more) keys[key] = value++;

    Store* store = Store::getInstance();
    store->open(dir.path());
    for (const auto& [key, number] : keys) store->setIntegerForKey(key, number == 1003 ? INT_MIN : number);
    ASSERT_FALSE(store->isDirty());

    store->open(dir.path());
    EXPECT_EQ(store->keys().size(), keys.size());
    for (const auto& [key, number] : keys) {
        SCOPED_TRACE(::testing::PrintToString(key.substr(0, 40)));
        ASSERT_TRUE(store->hasKey(key));
        EXPECT_EQ(store->getIntegerForKey(key), number == 1003 ? INT_MIN : number);
    }
    // One line per key: no key's text leaks into the file's structure.
    const std::string text = readFile(path());
    EXPECT_EQ(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')), keys.size() + 2);
}

}  // namespace
