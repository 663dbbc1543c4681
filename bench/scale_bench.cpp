// How the update step's cost grows with the load: the peak play frame (see PeakPlay) with its
// wave of enemies, its melons in flight and its trail's fragments multiplied by a factor, on
// the null renderer as the headless program runs it. Instructions per frame must grow with
// the live work, not with its square.
//
//   scale_bench --factor K [--frames N]      N frames (whole waves, default 100) at K times
//                                            the peak load; prints the load and the time per
//                                            frame
//   valgrind --tool=callgrind --instr-atstart=no build/bench/scale_bench --factor K --frames N
//                                            instructions per frame = total Ir / N (only the
//                                            measured frames are instrumented)
//
// scripts/bench runs it at 1, 4, 16 and 32 times and reports each against 1x.
#include <valgrind/callgrind.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchWorld.h"
#include "FrameTimes.h"
#include "PeakPlay.h"
#include "engine/render/NullRenderer.h"

namespace {

constexpr unsigned long long kSeed = 20240601;
engine::NullRenderer nullRenderer;

int usage(const char* problem) {
    std::fprintf(stderr,
                 "scale_bench: %s\n"
                 "usage: scale_bench --factor K [--frames N]\n",
                 problem);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int factor = 0;
    long frames = 100;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--factor" && i + 1 < argc) factor = std::atoi(argv[++i]);
        else if (arg == "--frames" && i + 1 < argc) frames = std::atol(argv[++i]);
        else return usage(("unknown argument '" + arg + "'").c_str());
    }
    if (factor < 1 || factor > 256) return usage("--factor needs a whole number from 1 to 256");
    if (frames <= 0) return usage("--frames needs a positive count");

    BenchWorld world;
    PeakPlay peak;
    std::string error;
    if (!world.open(&nullRenderer, kSeed, &error) || !peak.build(2, &error)) {
        std::fprintf(stderr, "scale_bench: %s\n", error.c_str());
        return 1;
    }
    peak.setLoadFactor(factor);
    // Warm-up waves at this load, so that the fragments reach their steady number.
    for (int i = 0; i < 4; ++i) peak.wave();

    const long waves = (frames + PeakPlay::FRAMES_PER_WAVE - 1) / PeakPlay::FRAMES_PER_WAVE;
    frames = waves * PeakPlay::FRAMES_PER_WAVE;
    FrameTimes times;
    times.reserve(static_cast<size_t>(frames));
    PeakPlay::Load load;
    for (long w = 0; w < waves; ++w) {
        peak.stage();
        if (w == waves / 2) load = peak.load();
        CALLGRIND_START_INSTRUMENTATION;
        for (int i = 0; i < PeakPlay::FRAMES_PER_WAVE; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            peak.frame();
            times.add(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        }
        CALLGRIND_STOP_INSTRUMENTATION;
    }
    std::printf("scale_bench: %ld frames at %dx the peak load\n", frames, factor);
    std::printf("load: %zu enemies, %zu watermelons, %zu knots, %zu laundry lines, %zu fragments, %zu pop-ups, "
                "%ld nodes alive\n",
                load.enemies, load.watermelons, load.knots, load.laundryLines, load.fragments, load.popUps,
                load.nodes);
    std::printf("time per frame: median %.1f us, worst %.1f us\n", times.median() * 1e6, times.worst() * 1e6);
    return 0;
}
