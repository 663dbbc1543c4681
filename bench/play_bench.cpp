// The play scene's update step at peak load (see PeakPlay): wall time, instructions and heap
// allocations per frame, with the null renderer as the headless program runs it.
//
//   play_bench                                   Google Benchmark: time per frame (a wave staged
//                                                before every batch of 20 frames, not timed)
//   play_bench --frames N [--trail 1|2] [--trace-quiet K] [--trace-busy K]
//                                                N frames (whole waves): time percentiles, heap
//                                                allocations per frame, the load, the panda's
//                                                fall; --trace-quiet prints the call stacks of
//                                                what allocates on the first K frames that made
//                                                no engine object, --trace-busy on the first K
//                                                that made something (times are then meaningless)
//   valgrind --tool=callgrind --instr-atstart=no build/bench/play_bench --frames 600
//                                                instructions per frame = total Ir / 600 (only
//                                                the measured frames are instrumented)
//
// A "quiet" frame makes no engine object (no node, no action): nothing spawned, no fragment,
// no pop-up, no throw started. The goal is that such frames allocate nothing.
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "BenchWorld.h"
#include "FrameTimes.h"
#include "PeakPlay.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Ref.h"
#include "engine/core/Stage.h"
#include "engine/scene/Scene.h"
#include "game/panda/PandaSprite.h"
#include "game/play/GameScene.h"
#include "engine/render/NullRenderer.h"

namespace {

constexpr unsigned long long kSeed = 20240601;
// The fall takes 1.35 s of scaled time before the game-over dialog; a bound in case it never comes.
constexpr long kMostFallFrames = 600;

engine::NullRenderer nullRenderer;

struct Session {
    BenchWorld world;
    PeakPlay peak;
};

// A fresh world and peak scene; none (with a message on standard error) when it cannot be built.
std::unique_ptr<Session> openSession(int trailLevel) {
    auto session = std::make_unique<Session>();
    std::string error;
    if (!session->world.open(&nullRenderer, kSeed, &error) || !session->peak.build(trailLevel, &error)) {
        std::fprintf(stderr, "play_bench: %s\n", error.c_str());
        return nullptr;
    }
    return session;
}

void describeLoad(const PeakPlay::Load& load) {
    std::printf("load: level %d, %zu enemies, %zu watermelons in flight, %zu shield packs, %zu knots, %zu laundry "
                "lines, %zu fragments, %zu pop-ups, shield %s, trail %s (level %d), %ld nodes alive\n",
                load.level, load.enemies, load.watermelons, load.items, load.knots, load.laundryLines, load.fragments,
                load.popUps, load.shield ? "up" : "down", load.trail ? "on" : "off", load.trailLevel, load.nodes);
}

void BM_PeakUpdate(benchmark::State& state) {
    const int trailLevel = static_cast<int>(state.range(0));
    auto session = openSession(trailLevel);
    if (!session) {
        state.SkipWithError("the peak scene cannot be built");
        return;
    }
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        session->peak.stage();
        state.ResumeTiming();
        for (int i = 0; i < PeakPlay::FRAMES_PER_WAVE; ++i) session->peak.frame();
        frames += PeakPlay::FRAMES_PER_WAVE;
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["time_per_frame"] = benchmark::Counter(static_cast<double>(frames),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    const PeakPlay::Load load = session->peak.load();
    state.counters["enemies"] = static_cast<double>(load.enemies);
    state.counters["melons"] = static_cast<double>(load.watermelons);
    state.counters["fragments"] = static_cast<double>(load.fragments);
}
BENCHMARK(BM_PeakUpdate)->ArgName("trail")->Arg(2)->Unit(benchmark::kMicrosecond);

int usage(const char* problem) {
    std::fprintf(stderr,
                 "play_bench: %s\n"
                 "usage: play_bench [Google Benchmark options]\n"
                 "       play_bench --frames N [--trail 1|2] [--trace-quiet K] [--trace-busy K]\n",
                 problem);
    return 2;
}

int runFrames(int argc, char** argv) {
    long frames = 0;
    int trailLevel = 2;
    int traceQuiet = 0;
    int traceBusy = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc) frames = std::atol(argv[++i]);
        else if (arg == "--trail" && i + 1 < argc) trailLevel = std::atoi(argv[++i]);
        else if (arg == "--trace-quiet" && i + 1 < argc) traceQuiet = std::atoi(argv[++i]);
        else if (arg == "--trace-busy" && i + 1 < argc) traceBusy = std::atoi(argv[++i]);
        else return usage(("unknown argument '" + arg + "'").c_str());
    }
    if (frames <= 0) return usage("--frames needs a positive count");
    if (trailLevel != 1 && trailLevel != 2) return usage("--trail takes 1 or 2");
    auto session = openSession(trailLevel);
    if (!session) return 1;
    PeakPlay& peak = session->peak;
    const long waves = (frames + PeakPlay::FRAMES_PER_WAVE - 1) / PeakPlay::FRAMES_PER_WAVE;
    frames = waves * PeakPlay::FRAMES_PER_WAVE;

    FrameTimes times;
    times.reserve(static_cast<size_t>(frames));
    unsigned long long allocations = 0, quietAllocations = 0, busyAllocations = 0, created = 0;
    unsigned long long quietMost = 0;
    long quietFrames = 0, busyFrames = 0;
    int traced = 0, tracedBusy = 0;
    PeakPlay::Load load;
    for (long w = 0; w < waves; ++w) {
        peak.stage();
        if (w == waves / 2) load = peak.load();
        CALLGRIND_START_INSTRUMENTATION;
        for (int i = 0; i < PeakPlay::FRAMES_PER_WAVE; ++i) {
            const bool trace = traced < traceQuiet || tracedBusy < traceBusy;
            if (trace) AllocationCounter::startTrace();
            const unsigned long long a0 = AllocationCounter::count();
            const unsigned long long r0 = engine::Ref::createdObjectCount();
            const auto t0 = std::chrono::steady_clock::now();
            peak.frame();
            const auto t1 = std::chrono::steady_clock::now();
            const unsigned long long a = AllocationCounter::count() - a0;
            const unsigned long long r = engine::Ref::createdObjectCount() - r0;
            if (trace) AllocationCounter::stopTrace();
            times.add(std::chrono::duration<double>(t1 - t0).count());
            allocations += a;
            created += r;
            if (r == 0) {
                ++quietFrames;
                quietAllocations += a;
                quietMost = std::max(quietMost, a);
                if (trace && a > 0) {
                    AllocationCounter::printTrace(stdout, "quiet frame");
                    ++traced;
                }
            } else {
                ++busyFrames;
                busyAllocations += a;
                if (trace && tracedBusy < traceBusy) {
                    AllocationCounter::printTrace(stdout, "frame that made something");
                    ++tracedBusy;
                }
            }
        }
        CALLGRIND_STOP_INSTRUMENTATION;
    }

    // The panda's fall, as a fatal hit starts it, until the game-over dialog is up.
    long fallFrames = 0, fallQuiet = 0;
    unsigned long long fallQuietAllocations = 0;
    {
        GameScene* scene = peak.scene();
        scene->getPanda()->fall(PandaSprite::STATE_FALL_LEFT);
        scene->onGameOver(0);
        engine::AutoreleasePool::getInstance()->drain();
        engine::Stage* stage = engine::Stage::getInstance();
        while (fallFrames < kMostFallFrames && stage->getRunningScene() == stage->getSceneStack().front().get()) {
            const bool trace = traced < traceQuiet;
            if (trace) AllocationCounter::startTrace();
            const unsigned long long a0 = AllocationCounter::count();
            const unsigned long long r0 = engine::Ref::createdObjectCount();
            peak.frame();
            const unsigned long long a = AllocationCounter::count() - a0;
            if (trace) AllocationCounter::stopTrace();
            ++fallFrames;
            if (engine::Ref::createdObjectCount() != r0) continue;
            ++fallQuiet;
            fallQuietAllocations += a;
            if (trace && a > 0) {
                AllocationCounter::printTrace(stdout, "quiet frame of the fall");
                ++traced;
            }
        }
    }

    std::printf("play_bench: %ld frames at peak load, a wave staged every %d frames, trail level %d\n", frames,
                PeakPlay::FRAMES_PER_WAVE, trailLevel);
    describeLoad(load);
    std::printf("time per frame: median %.1f us, 99th %.1f us, worst %.1f us, mean %.1f us\n", times.median() * 1e6,
                times.percentile(99) * 1e6, times.worst() * 1e6, times.mean() * 1e6);
    std::printf("allocations per frame: %.2f (all %ld frames)\n",
                static_cast<double>(allocations) / static_cast<double>(frames), frames);
    std::printf("quiet frames (made no engine object): %ld, allocations on them: %llu (at most %llu on one)\n",
                quietFrames, quietAllocations, quietMost);
    std::printf("frames that made something: %ld, %.2f allocations and %.2f new objects per such frame\n", busyFrames,
                busyFrames ? static_cast<double>(busyAllocations) / static_cast<double>(busyFrames) : 0.0,
                busyFrames ? static_cast<double>(created) / static_cast<double>(busyFrames) : 0.0);
    std::printf("the fall: %ld frames until the game-over dialog, %ld of them quiet, allocations on those: %llu\n",
                fallFrames, fallQuiet, fallQuietAllocations);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--frames") == 0) return runFrames(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
