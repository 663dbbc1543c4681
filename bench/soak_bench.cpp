// A long seeded session of the whole game headless, as `twinstalks --headless` runs it
// (AppDelegate on HeadlessPlatform, the recording audio backend, a fresh store): the title
// screen, play pressed, then the game's bot (AutoPlayer) deciding every frame whether to tap,
// or a plain tap every K frames; retry pressed whenever the game-over dialog is up; N frames in
// all. Reported: peak resident memory (VmHWM of /proc/self/status), live engine objects at the
// start of the first and the last run, frame times (median, 99th percentile, worst; the bot's
// thinking is outside them), the times of the first run's first frames (the run made, its
// first frame, its help page), and heap allocations on frames that made no engine object.
//
//   soak_bench [--frames N] [--seed S] [--taps K] [--drawing] [--size WxH] [--silent-audio]
//              [--trace-quiet K]
//                         defaults: 20000 frames, seed 7, the bot, null renderer, 480x800;
//                         --drawing draws with the software renderer, and the heaviest frame
//                         is reported with what the screen was doing then; frames are also
//                         timed in the frame thread's CPU time (what a display's refresh
//                         budget is spent on, whatever else the machine runs), overall and
//                         for each kind of moment (title, play, season flash, bonus leap,
//                         dialog), each with its heaviest frame;
//                         --seasons K: the season changes (its art swapped at once) at every
//                         K-th frame of a run, inside the measured frame;
//                         --taps K: a tap every K frames instead of the bot;
//                         --silent-audio replaces the recording backend (whose log of every
//                         sound allocates) with one that keeps nothing;
//                         --trace-quiet prints the call stacks of the first K quiet frames that
//                         allocate (frame times are then meaningless)
//   valgrind --tool=callgrind --instr-atstart=no build/bench/soak_bench --cost-frames A B
//                         dumps the instructions of each frame from A to B (0-based) on its own
//                         (callgrind's dumps are named "frame F"), and prints each one's live
//                         fragments and level: the heaviest frames of the session
//   soak_bench --measure PROGRAM [ARGS...]
//                         runs another program to its end and prints its peak resident memory
//                         (ru_maxrss of the child), e.g. the program's own --autoplay mode
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <valgrind/callgrind.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "AllocationCounter.h"
#include "BenchWorld.h"
#include "FrameTimes.h"
#include "SilentAudioBackend.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Stage.h"
#include "engine/core/Store.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "game/app/AppDelegate.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/overlay/PoolExplosion.h"
#include "game/panda/PandaSprite.h"
#include "game/sprites/AnimatedSprite.h"
#include "game/play/GameScene.h"
#include "game/spawn/SpawnHandler.h"

using namespace engine;

namespace {

// The kB figure of one line of /proc/self/status ("VmHWM", "VmRSS"), or -1.
long statusKilobytes(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(key);
    while (std::getline(status, line)) {
        if (line.compare(0, length, key) == 0 && line.size() > length && line[length] == ':')
            return std::atol(line.c_str() + length + 1);
    }
    return -1;
}

// Whether the node and every one above it are visible (none: false).
bool isShown(const Node* node) {
    if (!node) return false;
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

MenuItem* findButton(Node* node, const std::string& name) {
    for (const auto& child : node->getChildren()) {
        if (auto* item = dynamic_cast<MenuItem*>(child.get())) {
            if (item->getName() == name && item->isEnabled() && isShown(item)) return item;
        }
        if (MenuItem* found = findButton(child.get(), name)) return found;
    }
    return nullptr;
}

// The name of the top scene's layer ("HomeScene", "GameOverScene", ...), or "".
std::string topLayer() {
    Scene* top = Stage::getInstance()->getRunningScene();
    if (!top) return "";
    for (const auto& child : top->getChildren())
        if (!child->getName().empty()) return child->getName();
    return "";
}

// A tap at a button's centre, as a finger presses it.
bool press(HeadlessPlatform& platform, const std::string& name) {
    Scene* top = Stage::getInstance()->getRunningScene();
    MenuItem* button = top ? findButton(top, name) : nullptr;
    if (!button) return false;
    const Size size = button->getContentSize();
    platform.postTap(button->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
    return true;
}

int measureChild(char** argv) {
    const pid_t child = fork();
    if (child < 0) {
        std::perror("soak_bench: fork");
        return 1;
    }
    if (child == 0) {
        execvp(argv[0], argv);
        std::fprintf(stderr, "soak_bench: cannot run %s: %s\n", argv[0], std::strerror(errno));
        std::_Exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) < 0) {
        std::perror("soak_bench: wait4");
        return 1;
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::printf("soak_bench: %s ended with status %d, peak resident memory %.1f MB\n", argv[0], code,
                static_cast<double>(usage.ru_maxrss) / 1024.0);
    return code == 0 ? 0 : 1;
}

// CPU time of the calling thread, in seconds.
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// What a frame had on screen, for the frame-time report of each kind of moment.
enum Moment { Title, Play, SeasonFlash, BonusLeap, Dialog, MomentCount };
const char* const kMomentNames[MomentCount] = {"title", "play", "season flash", "bonus leap", "dialog"};

Moment momentOf(const std::string& layer) {
    if (layer == "HomeScene" || layer.empty()) return Title;
    if (layer != "GameScene") return Dialog;
    const GameScene* play = GameScene::getCurrent();
    if (!play) return Play;
    if (play->getFlashLayer() && isShown(play->getFlashLayer())) return SeasonFlash;
    const PandaSprite* panda = play->getPanda();
    if (panda && (panda->isAfterimageEnabled() || isShown(panda->getGhostSprite()) ||
                  isShown(panda->getSavageSprite()) || isShown(panda->getStormSprite())))
        return BonusLeap;
    return Play;
}

// The frames of one kind of moment, with the heaviest and its frame number.
struct MomentTimes {
    FrameTimes times;
    double worst = 0;
    long worstFrame = -1;
    long over = 0;
    void add(double seconds, long frame) {
        times.add(seconds);
        if (seconds > 1.0 / 60) ++over;
        if (seconds > worst) {
            worst = seconds;
            worstFrame = frame;
        }
    }
};

int usage(const char* problem) {
    std::fprintf(stderr,
                 "soak_bench: %s\n"
                 "usage: soak_bench [--frames N] [--seed S] [--taps K] [--drawing] [--silent-audio]\n"
                 "                  [--trace-quiet K] [--cost-frames A B]\n"
                 "       soak_bench --measure PROGRAM [ARGS...]\n",
                 problem);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    long frames = 20000;
    unsigned long long seed = 7;
    long tapEvery = 0;  // 0: the bot
    // How often the title screen and the dialogs get their press.
    constexpr long kMenuEvery = 30;
    bool drawing = false;
    long seasonsEvery = 0;
    int wide = 480, high = 800;
    // The title stays up this long before play is pressed, as a player looks at it first.
    constexpr long kTitleFrames = 60;
    bool silentAudio = false;
    int traceQuiet = 0;
    long costFrom = -1, costTo = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--measure") {
            if (i + 1 >= argc) return usage("--measure needs a program");
            return measureChild(argv + i + 1);
        }
        if (arg == "--frames" && i + 1 < argc) frames = std::atol(argv[++i]);
        else if (arg == "--seed" && i + 1 < argc) seed = std::strtoull(argv[++i], nullptr, 10);
        else if (arg == "--taps" && i + 1 < argc) tapEvery = std::atol(argv[++i]);
        else if (arg == "--drawing") drawing = true;
        else if (arg == "--seasons" && i + 1 < argc) seasonsEvery = std::atol(argv[++i]);
        else if (arg == "--size" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &wide, &high) != 2 || wide <= 0 || high <= 0)
                return usage("--size takes WxH, e.g. 1080x1920");
        }
        else if (arg == "--silent-audio") silentAudio = true;
        else if (arg == "--trace-quiet" && i + 1 < argc) traceQuiet = std::atoi(argv[++i]);
        else if (arg == "--cost-frames" && i + 2 < argc) {
            costFrom = std::atol(argv[++i]);
            costTo = std::atol(argv[++i]);
        }
        else return usage(("unknown argument '" + arg + "'").c_str());
    }
    if (frames <= 0 || tapEvery < 0 || seasonsEvery < 0) return usage("--frames needs a positive count, --taps a positive one");
    if (costFrom != -1 && (costFrom < 0 || costTo < costFrom)) return usage("--cost-frames needs A <= B, both from 0");
    if (costTo >= frames) frames = costTo + 1;
    if (!std::filesystem::exists(std::filesystem::path(BenchWorld::assetDir()) / "chars.plist")) {
        std::fprintf(stderr, "soak_bench: no built assets in %s (cmake --build build --target assets)\n",
                     BenchWorld::assetDir().c_str());
        return 1;
    }

    char pattern[] = "/tmp/twinstalks-soak-XXXXXX";
    const char* store = mkdtemp(pattern);
    if (!store) {
        std::fprintf(stderr, "soak_bench: cannot make a temporary folder for the store\n");
        return 1;
    }
    FileUtils::getInstance()->setSearchPaths({BenchWorld::assetDir()});
    Store::getInstance()->open(store);
    // As the programs write it: on the store's writer thread, not in the frame that changed it.
    Store::getInstance()->setBackgroundWriting(true);
    Random::seed(seed);
    if (silentAudio) Audio::getInstance()->setBackend(std::make_unique<SilentAudioBackend>());
    HeadlessPlatform platform;
    HeadlessPlatform::Options options;
    options.drawing = drawing;
    options.pixelsWide = wide;
    options.pixelsHigh = high;
    AppDelegate app;
    std::string error;
    if (!platform.launch(app, options, &error)) {
        std::fprintf(stderr, "soak_bench: %s\n", error.c_str());
        return 1;
    }

    AutoPlayer bot;
    FrameTimes times;
    times.reserve(static_cast<size_t>(frames));
    int runs = 0, highestLevel = 0;
    long firstRunObjects = -1, lastRunObjects = -1;
    long quietFrames = 0, allocatingQuietFrames = 0;
    unsigned long long quietAllocations = 0;
    bool wasPlaying = false;
    double heaviest = 0;
    long heaviestFrame = -1;
    double launchFrame = 0;
    std::string heaviestWhat;
    long runFrame = -1;        // frames since the current run's first
    int lastSeason = -1;
    long slowFrames = 0;       // over 1/60 s
    long seasonChanges = 0;
    double heaviestSeason = 0;
    // The frames from the one that made the first run on: the run's first frame and the help
    // page's, whose picture is made over the frames after it.
    constexpr int kFirstRunFrames = 6;
    std::vector<std::pair<long, double>> firstRun;
    FrameTimes cpuTimes;
    cpuTimes.reserve(static_cast<size_t>(frames));
    MomentTimes moments[MomentCount];
    double cpuWorst = 0;
    long cpuWorstFrame = -1;
    std::string cpuWorstWhat;
    long cpuSlowFrames = 0;
    std::string cpuSlowList;  // the first few frames over 1/60 s of CPU, with what they showed
    for (long frame = 0; frame < frames; ++frame) {
        const std::string layer = topLayer();
        const Size visible = platform.getVisibleSize();
        const Vec2 centre(visible.width / 2, visible.height / 2);
        if (layer == "GameScene") {
            if (tapEvery > 0 ? frame % tapEvery == 0 : bot.wantsTap()) platform.postTap(centre);
        } else if (frame % kMenuEvery == 0 && frame >= kTitleFrames) {
            if (layer == "HomeScene") {
                press(platform, "play");
            } else if (layer == "GameOverScene") {
                press(platform, "retry");
            } else {
                platform.postTap(centre);  // the help dialog closes on a touch anywhere
            }
        }
        const bool trace = allocatingQuietFrames < traceQuiet;
        if (trace) AllocationCounter::startTrace();
        const unsigned long long a0 = AllocationCounter::count();
        const unsigned long long r0 = Ref::createdObjectCount();
        const bool costed = frame >= costFrom && frame <= costTo;
        if (costed) {
            CALLGRIND_START_INSTRUMENTATION;
            CALLGRIND_ZERO_STATS;
        }
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadSeconds();
        bool seasonChanged = false;
        if (seasonsEvery > 0 && runFrame > 0 && runFrame % seasonsEvery == 0 && topLayer() == "GameScene") {
            if (GameScene* play = GameScene::getCurrent()) {
                play->changeSeason((play->getSeason() + 1) % 4, false);
                seasonChanged = true;
            }
        }
        platform.runFrames(1);
        const double cpuTook = threadSeconds() - cpuStart;
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The launch frame is start-up (timed by startup_bench): not one of the session's frames.
        const bool launch = frame == 0;
        if (launch) launchFrame = took;
        if (!launch) times.add(took);
        if (!launch && took > 1.0 / 60) ++slowFrames;
        // The title is up for its frames in real time, as on a display, where each frame waits
        // for the next refresh: the pictures decode on their worker meanwhile, as they would
        // while a player looks at the title. Unpaced, its still frames take no time at all.
        if (frame < kTitleFrames && took < 1.0 / 60)
            std::this_thread::sleep_for(std::chrono::duration<double>(1.0 / 60 - took));
        if (seasonChanged) {
            ++seasonChanges;
            heaviestSeason = std::max(heaviestSeason, took);
        }
        if (costed) {
            CALLGRIND_DUMP_STATS_AT(("frame " + std::to_string(frame)).c_str());
            CALLGRIND_STOP_INSTRUMENTATION;
            const PoolExplosion* bursts = PoolExplosion::getInstance();
            const GameScene* scene = GameScene::getCurrent();
            std::printf("frame %ld: %zu fragments, level %d\n", frame, bursts ? bursts->getLiveCount() : 0,
                        scene ? scene->getSpawnHandler()->getLevel() : 0);
        }
        if (trace) AllocationCounter::stopTrace();
        if (Ref::createdObjectCount() == r0) {
            const unsigned long long a = AllocationCounter::count() - a0;
            ++quietFrames;
            quietAllocations += a;
            allocatingQuietFrames += a > 0 ? 1 : 0;
            if (trace && a > 0) AllocationCounter::printTrace(stdout, ("quiet frame " + std::to_string(frame)).c_str());
        }

        GameScene* play = GameScene::getCurrent();
        if ((play || !firstRun.empty()) && firstRun.size() < kFirstRunFrames && runs <= 1)
            firstRun.emplace_back(frame, took);
        const bool playing = play && topLayer() == "GameScene";
        if (playing && !wasPlaying && play->getSpawnHandler()->getLevel() <= 1) {
            ++runs;
            lastRunObjects = Ref::liveObjectCount();
            if (firstRunObjects < 0) firstRunObjects = lastRunObjects;
        }
        runFrame = playing ? (wasPlaying ? runFrame + 1 : 0) : -1;
        wasPlaying = playing;
        if (play) highestLevel = std::max(highestLevel, play->getSpawnHandler()->getLevel());
        const int season = play ? play->getSeason() : -1;
        if (!launch) {
            const std::string shownLayer = topLayer();
            const Moment moment = momentOf(shownLayer);
            cpuTimes.add(cpuTook);
            moments[moment].add(cpuTook, frame);
            if (cpuTook > 1.0 / 60 && ++cpuSlowFrames <= 12) {
                char line[160];
                std::snprintf(line, sizeof line, "%s frame %ld %.1f ms (%s)", cpuSlowList.empty() ? "" : ";", frame,
                              cpuTook * 1e3, kMomentNames[moment]);
                cpuSlowList += line;
            }
            if (cpuTook > cpuWorst) {
                cpuWorst = cpuTook;
                cpuWorstFrame = frame;
                cpuWorstWhat = std::string(kMomentNames[moment]) + ", " + (shownLayer.empty() ? "(no scene)" : shownLayer);
                if (runFrame >= 0) cpuWorstWhat += ", frame " + std::to_string(runFrame) + " of a run";
            }
        }
        if (!launch && took > heaviest) {
            heaviest = took;
            heaviestFrame = frame;
            const std::string shown = topLayer();  // what the frame put up
            heaviestWhat = shown.empty() ? "(no scene)" : shown;
            if (runFrame >= 0) heaviestWhat += ", frame " + std::to_string(runFrame) + " of a run";
            if (seasonChanged || (season != lastSeason && lastSeason >= 0 && season >= 0))
                heaviestWhat += ", season change";
        }
        lastSeason = season;
    }

    const long peak = statusKilobytes("VmHWM");
    const long resident = statusKilobytes("VmRSS");
    size_t audioLog = 0;
    if (auto* recording = dynamic_cast<RecordingAudioBackend*>(Audio::getInstance()->getBackend()))
        audioLog = recording->getLog().size();
    const std::string player = tapEvery > 0 ? "a tap every " + std::to_string(tapEvery) + " frames" : std::string("the bot");
    std::printf("soak_bench: %ld frames, seed %llu, %s, %s, %s audio\n", frames, seed, player.c_str(),
                drawing ? ("drawing (software " + std::to_string(wide) + "x" + std::to_string(high) + ")").c_str()
                        : "null renderer",
                silentAudio ? "silent" : "recording");
    std::printf("runs: %d started, highest level %d\n", runs, highestLevel);
    std::printf("peak resident memory: %.1f MB (VmHWM), %.1f MB resident at the end\n", static_cast<double>(peak) / 1024.0,
                static_cast<double>(resident) / 1024.0);
    std::printf("live engine objects at the start of the first run: %ld, of the last: %ld; audio log lines: %zu\n",
                firstRunObjects, lastRunObjects, audioLog);
    std::printf("frame time: median %.1f us, 99th %.1f us, worst %.1f us\n", times.median() * 1e6,
                times.percentile(99) * 1e6, times.worst() * 1e6);
    std::printf("heaviest frame: %.1f us at frame %ld (%s); frames over 16.7 ms: %ld\n", heaviest * 1e6,
                heaviestFrame, heaviestWhat.c_str(), slowFrames);
    std::printf("cpu frame time: median %.1f us, 99th %.1f us, worst %.1f us at frame %ld (%s); frames over 16.7 ms: %ld\n",
                cpuTimes.median() * 1e6, cpuTimes.percentile(99) * 1e6, cpuWorst * 1e6, cpuWorstFrame,
                cpuWorstWhat.c_str(), cpuSlowFrames);
    if (cpuSlowFrames > 0) std::printf("cpu frames over 16.7 ms:%s%s\n", cpuSlowList.c_str(), cpuSlowFrames > 12 ? "; ..." : "");
    for (int m = 0; m < MomentCount; ++m) {
        const MomentTimes& kind = moments[m];
        if (kind.times.size() == 0) continue;
        std::printf("cpu %s: %zu frames, median %.1f us, 99th %.1f us, worst %.1f us at frame %ld; over 16.7 ms: %ld\n",
                    kMomentNames[m], kind.times.size(), kind.times.median() * 1e6, kind.times.percentile(99) * 1e6,
                    kind.worst * 1e6, kind.worstFrame, kind.over);
    }
    std::printf("launch frame (start-up, not counted above): %.1f us\n", launchFrame * 1e6);
    std::printf("first run, from the frame that made it:");
    for (const auto& [at, time] : firstRun) std::printf(" frame %ld %.1f us;", at, time * 1e6);
    std::printf("\n");
    if (seasonsEvery > 0)
        std::printf("season changes: %ld, the heaviest of their frames %.1f us\n", seasonChanges, heaviestSeason * 1e6);
    std::printf("quiet frames (made no engine object): %ld, %ld of them allocated, %llu allocations in all\n",
                quietFrames, allocatingQuietFrames, quietAllocations);
    std::fflush(stdout);
    std::error_code ignored;
    std::filesystem::remove_all(store, ignored);
    return 0;
}
