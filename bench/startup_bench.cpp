// Start-up to the first drawn frame of the title screen, headless with drawing on (SDL's
// software renderer, 480x800): AppDelegate launched on HeadlessPlatform (sounds preloaded, the
// four sheets loaded, the title screen built), then its first frame (textures decoded, drawn).
// Every launch is a fresh process, so that nothing is cached from an earlier one, timed from
// exec (library loading and all) to the line the child prints after its first frame; and as
// the yardstick, raw_startup, a raw SDL2 program that decodes the same pictures (every one the
// game's launch registers) and presents one frame, timed the same way.
//
//   startup_bench [--runs N] [--sdl-audio]   N launches (default 9) in child processes: medians
//   startup_bench --once [--sdl-audio]       one launch in this process, its times in ms
//   startup_bench --once --sheets-only       only the four sheets loaded, as the launch loads them
//
// --sdl-audio preloads the sounds with SDL2_mixer (dummy audio driver: files decoded, nothing
// heard), as the desktop program does; by default the headless program's recording backend.
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchWorld.h"
#include "TimingAudioBackend.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Random.h"
#include "engine/core/Store.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "game/app/AppDelegate.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Times {
    double launch = 0, sounds = 0, firstFrame = 0, total = 0, sheets = 0;
};

int runOnce(bool sdlAudio, bool sheetsOnly, bool listPictures, Clock::time_point processStart) {
    char pattern[] = "/tmp/twinstalks-startup-XXXXXX";
    const char* store = mkdtemp(pattern);
    if (!store) {
        std::fprintf(stderr, "startup_bench: cannot make a temporary folder for the store\n");
        return 1;
    }
    engine::FileUtils::getInstance()->setSearchPaths({BenchWorld::assetDir()});
    if (sheetsOnly) {
        const auto start = Clock::now();
        for (const char* sheet : AppDelegate::SHEETS) engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        std::printf("sheets %.3f\n", msSince(start));
        std::filesystem::remove_all(store);
        return 0;
    }
    engine::Store::getInstance()->open(store);
    engine::Random::seed(1);
    std::unique_ptr<engine::AudioBackend> backend;
    if (sdlAudio) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        backend = engine::SdlAudioBackend::create(&error);
        if (!backend) {
            std::fprintf(stderr, "startup_bench: %s\n", error.c_str());
            return 1;
        }
    } else {
        backend = std::make_unique<engine::RecordingAudioBackend>();
    }
    auto timing = std::make_unique<TimingAudioBackend>(std::move(backend));
    TimingAudioBackend* sounds = timing.get();
    engine::Audio::getInstance()->setBackend(std::move(timing));

    engine::HeadlessPlatform platform;
    engine::HeadlessPlatform::Options options;
    options.drawing = true;
    AppDelegate app;
    std::string error;
    const auto launchStart = Clock::now();
    if (!platform.launch(app, options, &error)) {
        std::fprintf(stderr, "startup_bench: %s\n", error.c_str());
        return 1;
    }
    const double launch = msSince(launchStart);
    const auto frameStart = Clock::now();
    platform.runFrames(1);
    const double firstFrame = msSince(frameStart);
    const double total = msSince(processStart);
    const int calls = platform.getRenderer()->getDrawCallCount();
    std::printf("launch %.3f sounds %.3f first_frame %.3f total %.3f draw_calls %d\n", launch,
                sounds->getPreloadSeconds() * 1000, firstFrame, total, calls);
    if (listPictures) {
        // The pictures the launch registered, for the raw program to load the same.
        for (const std::string& path : engine::TextureCache::getInstance()->getPaths()) std::printf("%s\n", path.c_str());
    }
    std::fflush(stdout);
    std::filesystem::remove_all(store);
    // The process ends here: what the platform and the caches hold is the system's to take back.
    std::_Exit(0);
}

// Runs `command`, reads its line; `fromExec` is the time from starting it to that line.
bool readLaunch(const std::string& command, Times& out, double* fromExec = nullptr) {
    const auto start = Clock::now();
    FILE* child = popen(command.c_str(), "r");
    if (!child) return false;
    char line[512] = {};
    const bool got = std::fgets(line, sizeof line, child) != nullptr;
    if (fromExec) *fromExec = msSince(start);
    const int status = pclose(child);
    if (!got || status != 0) return false;
    if (std::strncmp(line, "ready", 5) == 0) return true;
    int calls = 0;
    if (std::sscanf(line, "launch %lf sounds %lf first_frame %lf total %lf draw_calls %d", &out.launch, &out.sounds,
                    &out.firstFrame, &out.total, &calls) == 5)
        return true;
    return std::sscanf(line, "sheets %lf", &out.sheets) == 1;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int usage(const char* problem) {
    std::fprintf(stderr,
                 "startup_bench: %s\n"
                 "usage: startup_bench [--runs N] [--sdl-audio]\n"
                 "       startup_bench --once [--sdl-audio | --sheets-only]\n",
                 problem);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const auto processStart = Clock::now();
    bool once = false, sdlAudio = false, sheetsOnly = false, listPictures = false;
    int runs = 9;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--once") once = true;
        else if (arg == "--sdl-audio") sdlAudio = true;
        else if (arg == "--sheets-only") sheetsOnly = true;
        else if (arg == "--list-pictures") listPictures = true;
        else if (arg == "--runs" && i + 1 < argc) runs = std::atoi(argv[++i]);
        else return usage(("unknown argument '" + arg + "'").c_str());
    }
    if (runs <= 0) return usage("--runs needs a positive count");
    if (!std::filesystem::exists(std::filesystem::path(BenchWorld::assetDir()) / "chars.plist")) {
        std::fprintf(stderr, "startup_bench: no built assets in %s (cmake --build build --target assets)\n",
                     BenchWorld::assetDir().c_str());
        return 1;
    }
    if (once) return runOnce(sdlAudio, sheetsOnly, listPictures, processStart);

    char self[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        std::fprintf(stderr, "startup_bench: cannot find its own program file\n");
        return 1;
    }
    const std::string program = std::string("'") + self + "'";

    // The pictures the game's launch registers, for the raw program.
    std::string pictures;
    {
        FILE* child = popen((program + " --once --list-pictures").c_str(), "r");
        char line[4096];
        bool first = true;
        while (child && std::fgets(line, sizeof line, child)) {
            if (first) {
                first = false;
                continue;
            }
            std::string path(line);
            while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
            if (path.empty() || path.find('\'') != std::string::npos) continue;
            // The title's poster first: the raw program draws its first picture.
            const bool poster = path.size() >= 10 && path.compare(path.size() - 10, 10, "poster.png") == 0;
            pictures = poster ? " '" + path + "'" + pictures : pictures + " '" + path + "'";
        }
        if (!child || pclose(child) != 0 || pictures.empty()) {
            std::fprintf(stderr, "startup_bench: cannot list the pictures of a launch (run it with --once)\n");
            return 1;
        }
    }
    const std::string raw = std::string("'") + RAW_STARTUP + "'" + pictures;

    std::vector<double> launch, sounds, firstFrame, total, sheets, gameExec, rawExec;
    for (int i = 0; i < runs; ++i) {
        Times t, s, r;
        double fromExec = 0, rawFromExec = 0;
        if (!readLaunch(program + " --once" + (sdlAudio ? " --sdl-audio" : ""), t, &fromExec) ||
            !readLaunch(program + " --once --sheets-only", s)) {
            std::fprintf(stderr, "startup_bench: a launch failed (run it with --once to see why)\n");
            return 1;
        }
        if (!readLaunch(raw, r, &rawFromExec)) {
            std::fprintf(stderr, "startup_bench: the raw SDL2 program failed (%s)\n", RAW_STARTUP);
            return 1;
        }
        gameExec.push_back(fromExec);
        rawExec.push_back(rawFromExec);
        launch.push_back(t.launch);
        sounds.push_back(t.sounds);
        firstFrame.push_back(t.firstFrame);
        total.push_back(t.total);
        sheets.push_back(s.sheets);
    }
    std::printf("startup_bench: %d launches, drawing on (software 480x800), sounds through %s\n", runs,
                sdlAudio ? "SDL2_mixer (dummy driver)" : "the recording backend");
    std::printf("start-up to the first drawn frame: median %.1f ms (launch %.1f ms, of which sound preloads %.1f ms and "
                "the four sheets about %.1f ms; first frame %.1f ms)\n",
                median(total), median(launch), median(sounds), median(sheets), median(firstFrame));
    std::printf("from exec to the first drawn frame: game %.1f ms, raw SDL2 program loading the same pictures %.1f ms, "
                "ratio %.2f\n",
                median(gameExec), median(rawExec), median(gameExec) / median(rawExec));
    return 0;
}
