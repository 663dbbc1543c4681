// The engine's drawing against a plain SDL2 loop that builds the same vertices by hand, four
// corners a sprite, and sends them in one SDL_RenderGeometry call, interleaved frame by frame in the same run, on
// the software renderer (480x800). Reported per frame:
//   submit: building and issuing the geometry (clear included, present excluded)
//   frame:  the whole frame (engine: Stage::mainLoop; plain: clear, build, draw, present)
// and the engine/plain ratios and draw calls of each. The software renderer fills pixels inside
// SDL_RenderGeometry, so submit includes filling; the "tiny" cases shrink the quads to a pixel
// or two to show the cost of building and issuing alone.
//
//   render_bench                                   Google Benchmark run (all sizes)
//   render_bench --frames 200 --mode engine --quads 1000 [--rotated] [--tiny]
//                                                  a fixed number of frames, for callgrind:
//   valgrind --tool=callgrind --instr-atstart=no build/bench/render_bench --frames 200 ...
//   (instructions per frame = the total Ir / the frame count; only the frames are counted)
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Stage.h"
#include "engine/core/View.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace engine;

namespace {

constexpr int SCREEN_WIDE = 480;
constexpr int SCREEN_HIGH = 800;
constexpr uint8_t OPACITY = 200;  // every quad is blended
// Quads shrunk to a pixel or two: filling pixels costs next to nothing, so the time is the
// building and issuing of geometry.
constexpr float TINY_SCALE = 0.05f;
const char* const FRAMES[] = {"hero/idle_0.png", "hero/idle_1.png", "items/coin.png",
                              "props/pole_short.png", "fx/leaf.png", "ui/button ok.png"};

struct Placement {
    const char* frame;
    float x, y, rotation, scale;
};

// The same placements for every run: a fixed linear congruential sequence.
std::vector<Placement> placements(int count, bool rotated, bool tiny) {
    std::vector<Placement> out;
    uint32_t state = 12345;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < count; ++i) {
        Placement p;
        p.frame = FRAMES[i % (sizeof FRAMES / sizeof FRAMES[0])];
        p.x = next() * SCREEN_WIDE;
        p.y = next() * SCREEN_HIGH;
        p.rotation = rotated ? next() * 360 : 0;
        p.scale = (1 + next()) * (tiny ? TINY_SCALE : 1.0f);
        out.push_back(p);
    }
    return out;
}

// What a hand-written loop keeps per sprite: corners around the anchor and texture
// coordinates, worked out once. It sends every sprite as four corners and six indices, the
// plain way; the engine's own workaround for SDL's software renderer (a frame stored turned in
// the atlas, drawn unturned, sent as two triangles that share no vertex, or SDL takes it for a
// plain blit and shows it mirrored) is the engine's cost, not the yardstick's.
struct PlainSprite {
    float x, y, rotation, scale;
    float cornerX[4], cornerY[4];  // bl, br, tl, tr relative to the anchor, y up
    float u[4], v[4];
};

PlainSprite plainSprite(const Placement& p, SpriteFrame* frame) {
    PlainSprite s{p.x, p.y, p.rotation, p.scale, {}, {}, {}, {}};
    const Rect trimmed = frame->getTrimmedRectInCanvas();
    const Size canvas = frame->getOriginalSize();
    const float x0 = trimmed.getMinX() - canvas.width / 2, x1 = trimmed.getMaxX() - canvas.width / 2;
    const float y0 = trimmed.getMinY() - canvas.height / 2, y1 = trimmed.getMaxY() - canvas.height / 2;
    const float xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
    const Rect& r = frame->getRect();
    const float tw = static_cast<float>(frame->getTexture()->getPixelsWide());
    const float th = static_cast<float>(frame->getTexture()->getPixelsHigh());
    for (int i = 0; i < 4; ++i) {
        s.cornerX[i] = xs[i];
        s.cornerY[i] = ys[i];
    }
    if (!frame->isRotated()) {
        const float u0 = r.getMinX() / tw, u1 = r.getMaxX() / tw, v0 = r.getMinY() / th, v1 = r.getMaxY() / th;
        const float us[4] = {u0, u1, u0, u1}, vs[4] = {v1, v1, v0, v0};
        std::memcpy(s.u, us, sizeof us);
        std::memcpy(s.v, vs, sizeof vs);
    } else {
        const float u0 = r.getMinX() / tw, u1 = (r.getMinX() + r.size.height) / tw;
        const float v0 = r.getMinY() / th, v1 = (r.getMinY() + r.size.width) / th;
        const float us[4] = {u0, u0, u1, u1}, vs[4] = {v0, v1, v0, v1};
        std::memcpy(s.u, us, sizeof us);
        std::memcpy(s.v, vs, sizeof vs);
    }
    return s;
}

class Bench {
public:
    bool setUp(std::string* error) {
        if (_renderer) return true;
        // The build's own sample sheet (tools/samplesheet): upright, untrimmed frames.
        const std::string atlas = std::string(TWINSTALKS_SAMPLE_SHEET_DIR) + "/sample-plain.plist";
        if (!SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas, error)) return false;
        _renderer = SdlRenderer::createOffscreen(SCREEN_WIDE, SCREEN_HIGH, error);
        if (!_renderer) return false;
        Stage* stage = Stage::getInstance();
        View* view = View::createWithRect("bench", Rect(0, 0, SCREEN_WIDE, SCREEN_HIGH));
        view->setDesignResolutionSize(480, 800, ResolutionPolicy::FixedWidth);
        stage->setView(view);
        stage->setRenderer(_renderer.get());
        // The scene stands still; the frames timed here must draw it all the same.
        stage->setStillFrameSkip(false);
        const std::string png = std::string(TWINSTALKS_SAMPLE_SHEET_DIR) + "/sample-plain.png";
        _plainTexture = IMG_LoadTexture(_renderer->getSdlRenderer(), png.c_str());
        if (!_plainTexture) {
            *error = png + ": " + IMG_GetError();
            return false;
        }
        SDL_SetTextureBlendMode(_plainTexture, SDL_BLENDMODE_BLEND);
        return true;
    }

    void build(int count, bool rotated, bool tiny) {
        Stage* stage = Stage::getInstance();
        Scene* scene = Scene::create();
        _plain.clear();
        for (const Placement& p : placements(count, rotated, tiny)) {
            SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(p.frame);
            Sprite* sprite = Sprite::createWithSpriteFrame(frame);
            sprite->setPosition(p.x, p.y);
            sprite->setRotation(p.rotation);
            sprite->setScale(p.scale);
            sprite->setOpacity(OPACITY);
            scene->addChild(sprite);
            _plain.push_back(plainSprite(p, frame));
        }
        stage->runWithScene(scene);
        stage->mainLoop(stage->getAnimationInterval());  // enters the scene, loads the texture
        _indices.clear();
        int base = 0;
        for (size_t i = 0; i < _plain.size(); ++i) {
            for (int k : {0, 1, 2, 2, 1, 3}) _indices.push_back(base + k);
            base += 4;
        }
        _vertices.assign(static_cast<size_t>(base), SDL_Vertex{});
    }

    // Returns the seconds spent on the engine's frame.
    double engineFrame() {
        Stage* stage = Stage::getInstance();
        const auto start = std::chrono::steady_clock::now();
        stage->mainLoop(stage->getAnimationInterval());
        return seconds(start);
    }

    // Returns the seconds of the whole frame; `submit` gets the part before presenting.
    double plainFrame(double& submit) {
        SDL_Renderer* r = _renderer->getSdlRenderer();
        const auto start = std::chrono::steady_clock::now();
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        const float pixels = static_cast<float>(SCREEN_WIDE) / 480.0f;
        SDL_Vertex* out = _vertices.data();
        for (const PlainSprite& s : _plain) {
            const float radians = s.rotation * 3.14159265358979f / 180.0f;
            const float c = std::cos(radians) * s.scale, sn = std::sin(radians) * s.scale;
            SDL_Vertex corners[4];
            for (int i = 0; i < 4; ++i) {
                const float x = s.x + c * s.cornerX[i] + sn * s.cornerY[i];
                const float y = s.y - sn * s.cornerX[i] + c * s.cornerY[i];
                corners[i] = SDL_Vertex{{x * pixels, SCREEN_HIGH - y * pixels}, {255, 255, 255, OPACITY}, {s.u[i], s.v[i]}};
            }
            for (const SDL_Vertex& corner : corners) *out++ = corner;
        }
        SDL_RenderGeometry(r, _plainTexture, _vertices.data(), static_cast<int>(_vertices.size()),
                           _indices.data(), static_cast<int>(_indices.size()));
        submit = seconds(start);
        SDL_RenderPresent(r);
        return seconds(start);
    }

    double engineSubmit() const { return _renderer->getLastSubmitSeconds(); }
    int engineDrawCalls() const { return _renderer->getDrawCallCount(); }
    int engineQuads() const { return _renderer->getQuadCount(); }

private:
    static double seconds(std::chrono::steady_clock::time_point start) {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    std::unique_ptr<SdlRenderer> _renderer;
    SDL_Texture* _plainTexture = nullptr;  // dies with the renderer
    std::vector<PlainSprite> _plain;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
};

Bench& bench() {
    static Bench instance;
    return instance;
}

void BM_EngineVersusPlainSdl(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool rotated = state.range(1) != 0;
    const bool tiny = state.range(2) != 0;
    std::string error;
    if (!bench().setUp(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    bench().build(count, rotated, tiny);
    double engineSubmit = 0, engineFrame = 0, plainSubmit = 0, plainFrame = 0;
    long frames = 0;
    for (auto _ : state) {
        // Alternate which goes first, so neither always finds the caches warm.
        double submit = 0;
        if (frames % 2 == 0) {
            engineFrame += bench().engineFrame();
            plainFrame += bench().plainFrame(submit);
        } else {
            plainFrame += bench().plainFrame(submit);
            engineFrame += bench().engineFrame();
        }
        engineSubmit += bench().engineSubmit();
        plainSubmit += submit;
        ++frames;
    }
    if (frames == 0) return;
    const double us = 1e6 / static_cast<double>(frames);
    state.counters["engine_submit_us"] = engineSubmit * us;
    state.counters["plain_submit_us"] = plainSubmit * us;
    state.counters["engine_frame_us"] = engineFrame * us;
    state.counters["plain_frame_us"] = plainFrame * us;
    state.counters["submit_ratio"] = engineSubmit / plainSubmit;
    state.counters["frame_ratio"] = engineFrame / plainFrame;
    state.counters["engine_calls"] = bench().engineDrawCalls();
    state.counters["plain_calls"] = 1;
    state.counters["quads"] = bench().engineQuads();
}
BENCHMARK(BM_EngineVersusPlainSdl)
    ->ArgNames({"quads", "rotated", "tiny"})
    ->ArgsProduct({{300, 1000, 5000}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// --frames N --mode engine|plain --quads Q [--rotated]
int runFrames(int argc, char** argv) {
    long frames = 0;
    int quads = 1000;
    bool rotated = false, tiny = false;
    std::string mode = "engine";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc) frames = std::atol(argv[++i]);
        else if (arg == "--quads" && i + 1 < argc) quads = std::atoi(argv[++i]);
        else if (arg == "--mode" && i + 1 < argc) mode = argv[++i];
        else if (arg == "--rotated") rotated = true;
        else if (arg == "--tiny") tiny = true;
        else {
            std::fprintf(stderr, "render_bench: unknown argument '%s'\n"
                         "usage: render_bench --frames N [--mode engine|plain] [--quads Q] [--rotated] [--tiny]\n",
                         arg.c_str());
            return 2;
        }
    }
    if (frames <= 0 || quads <= 0 || (mode != "engine" && mode != "plain")) {
        std::fprintf(stderr, "render_bench: --frames and --quads need positive counts, --mode engine or plain\n");
        return 2;
    }
    std::string error;
    if (!bench().setUp(&error)) {
        std::fprintf(stderr, "render_bench: %s\n", error.c_str());
        return 1;
    }
    bench().build(quads, rotated, tiny);
    double seconds = 0, submit = 0;
    CALLGRIND_START_INSTRUMENTATION;
    for (long i = 0; i < frames; ++i) seconds += mode == "engine" ? bench().engineFrame() : bench().plainFrame(submit);
    CALLGRIND_STOP_INSTRUMENTATION;
    std::printf("%s: %ld frames of %d %s quads, %.1f us per frame, %d draw call(s) per frame\n",
                mode.c_str(), frames, quads, rotated ? "rotated" : "axis-aligned",
                seconds * 1e6 / static_cast<double>(frames), mode == "engine" ? bench().engineDrawCalls() : 1);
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
