// The drawing of a peak play frame (see PeakPlay) through the engine against a plain SDL2 loop
// that replays the same quads, interleaved frame by frame in one run on SDL's software renderer
// at 480x800. The quads come from a recording renderer given the frozen frame; the plain loop
// turns them into vertices as the engine maps them and sends one SDL_RenderGeometry per run of
// one texture, as any correct hand-written loop must to keep the draw order, copying rather than
// blending a picture without translucent pixels (its backdrop), and one SDL_RenderCopyExF for
// each turned sprite (what a plain SDL2 program calls for a rotated sprite). Reported per frame (medians):
//   submit: clear, building and issuing the geometry (the engine's also walks the scene graph);
//           the software renderer fills pixels inside SDL_RenderGeometry, so filling is in it
//   total:  the whole draw, presenting included
// the ratios engine/plain, the plain loop that blends every quad as recorded, whether the
// framebuffers hold the same pixels (turned sprites aside: the engine turns them itself), the
// draw calls, and the texture switches in the frame's quad sequence.
//
//   draw_bench [--frames N] [--list] [--save DIR]
//                                               the comparison (default 400 frames of each);
//                                               --list prints the frame's quads in draw order,
//                                               --save writes engine.png and plain.png to DIR
//   draw_bench --mode engine|plain|plain-blend --frames N
//                                               only one side, for callgrind:
//   valgrind --tool=callgrind --instr-atstart=no build/bench/draw_bench --mode engine --frames 10
//   (instructions per frame = total Ir / N; only the measured frames are instrumented)
#include <SDL.h>
#include <SDL_image.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "BenchWorld.h"
#include "FrameTimes.h"
#include "PeakPlay.h"
#include "RecordingRenderer.h"
#include "engine/core/AffineTransform.h"
#include "engine/core/Stage.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Texture.h"

using namespace engine;

namespace {

constexpr int kPixelsWide = 480;
constexpr int kPixelsHigh = 800;
constexpr unsigned long long kSeed = 20240601;
// Frames run after staging the wave before the frame is frozen: melons leave the monkeys'
// hands, the trail has fragments of every age.
constexpr int kFramesBeforeFreeze = 10;

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The frozen frame drawn by the engine, as the stage's frame loop draws it.
class EngineDraw {
public:
    EngineDraw(SdlRenderer& renderer, Scene* scene) : renderer(renderer), scene(scene) {}

    double frame(double& submit) {
        const auto start = std::chrono::steady_clock::now();
        renderer.beginFrame(Stage::getInstance()->getVisibleSize(), Color4B{0, 0, 0, 255});
        scene->visit(renderer, AffineTransform::IDENTITY, 1);
        renderer.endFrame();
        const double total = secondsSince(start);
        submit = renderer.getLastSubmitSeconds();
        return total;
    }

private:
    SdlRenderer& renderer;
    Scene* scene;
};

// A plain SDL2 loop drawing recorded quads: its own textures loaded from the same files,
// design units mapped to pixels as the engine maps them (whole pixels on the software
// renderer), one SDL_RenderGeometry per run of one texture and blend mode.
class PlainReplay {
public:
    bool load(SDL_Renderer* target, const RecordingRenderer& recording, std::string* error) {
        sdl = target;
        if (recording.countTargets() > 0) {
            *error = "the frame draws into render targets, which the plain loop does not replay";
            return false;
        }
        for (const auto& c : recording.getCommands()) {
            Texture* texture = c.texture;
            if (texture && !textures.count(texture)) {
                bool opaque = false;
                SDL_Texture* loaded = texture->isRenderTarget() ? blankTarget(texture) : loadImage(texture, opaque);
                if (!loaded) {
                    *error = (texture->isRenderTarget() ? std::string("a render target") : texture->getPath()) + ": " +
                             SDL_GetError();
                    return false;
                }
                SDL_SetTextureScaleMode(loaded, SDL_ScaleModeNearest);
                textures[texture] = loaded;
                if (opaque) opaqueTextures.insert(loaded);
            }
            quads.push_back(Plain{texture ? textures[texture] : nullptr, c.blend, c.quad});
        }
        clear = recording.getClearColor();
        scale = static_cast<float>(kPixelsWide) / recording.getDesignSize().width;
        vertices.reserve(quads.size() * 6);
        indices.reserve(quads.size() * 6);
        return true;
    }

    ~PlainReplay() {
        for (auto& [texture, loaded] : textures) SDL_DestroyTexture(loaded);
    }

    double frame(double& submit) {
        const auto start = std::chrono::steady_clock::now();
        callsThisFrame = 0;
        SDL_SetRenderDrawColor(sdl, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderClear(sdl);
        SDL_Texture* runTexture = nullptr;
        BlendMode runBlend = BlendMode::Alpha;
        bool runOpaque = false;
        for (const Plain& q : quads) {
            if (q.texture != runTexture || q.blend != runBlend) {
                flush(runTexture, runBlend, runOpaque);
                runTexture = q.texture;
                runBlend = q.blend;
                runOpaque = copyOpaque && opaqueTextures.count(q.texture) > 0;
            }
            for (const QuadVertex& c : q.quad.corners) runOpaque = runOpaque && c.a == 255;
            SDL_Vertex corners[4];
            for (int i = 0; i < 4; ++i) {
                const QuadVertex& c = q.quad.corners[i];
                corners[i] = SDL_Vertex{{whole(c.x * scale), whole(kPixelsHigh - c.y * scale)},
                                        {c.r, c.g, c.b, c.a}, {c.u, c.v}};
            }
            if (q.texture && !uprightRectangle(corners) && copyTurned(q, runTexture, runBlend, runOpaque)) continue;
            const int base = static_cast<int>(vertices.size());
            if ((!q.texture && q.blend != BlendMode::Alpha) || turnedBlit(corners)) {
                // SDL's software renderer would take these two triangles for a plain blit and
                // lose the turn; triangles that share no vertex are never taken for one.
                for (int i : {0, 1, 2, 2, 1, 3}) vertices.push_back(corners[i]);
                for (int i = 0; i < 6; ++i) indices.push_back(base + i);
            } else {
                vertices.insert(vertices.end(), corners, corners + 4);
                for (int i : {0, 1, 2, 2, 1, 3}) indices.push_back(base + i);
            }
        }
        flush(runTexture, runBlend, runOpaque);
        submit = secondsSince(start);
        SDL_RenderPresent(sdl);
        return secondsSince(start);
    }

    int getDrawCalls() const { return drawCalls; }
    // Off: every quad blended, as recorded.
    void setCopyOpaque(bool on) { copyOpaque = on; }

private:
    struct Plain {
        SDL_Texture* texture;
        BlendMode blend;
        Quad quad;
    };

    static float whole(float v) { return std::round(v); }

    // An image, and whether it has no translucent pixel: a careful hand-written loop copies
    // such a picture (its backdrop) rather than blending it, when it draws it fully opaque.
    SDL_Texture* loadImage(Texture* texture, bool& opaque) {
        SDL_Surface* image = IMG_Load(texture->getPath().c_str());
        if (!image) return nullptr;
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_ARGB8888, 0);
        opaque = argb != nullptr;
        for (int y = 0; opaque && y < argb->h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
            for (int x = 0; opaque && x < argb->w; ++x) opaque = (row[x] >> 24) == 0xff;
        }
        if (argb) SDL_FreeSurface(argb);
        SDL_Texture* loaded = SDL_CreateTextureFromSurface(sdl, image);
        SDL_FreeSurface(image);
        return loaded;
    }

    // What a render texture shows before anything is drawn into it (the frozen frame's targets
    // were filled by a renderer that does not draw): transparent pixels.
    SDL_Texture* blankTarget(Texture* texture) {
        SDL_Texture* target = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                                texture->getPixelsWide(), texture->getPixelsHigh());
        if (!target) return nullptr;
        SDL_SetRenderTarget(sdl, target);
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
        SDL_RenderClear(sdl);
        SDL_SetRenderTarget(sdl, nullptr);
        return target;
    }

    static bool uprightRectangle(const SDL_Vertex* v) {
        auto p = [&](int i) { return v[i].position; };
        return p(0).y == p(1).y && p(2).y == p(3).y && p(0).x == p(2).x && p(1).x == p(3).x;
    }

    // A turned sprite as a plain SDL2 program draws it: SDL_RenderCopyExF of its frame, turned
    // about its middle, mirrored where its corners or texture coordinates say so. False for a
    // quad that is no turned rectangle of an upright frame in one colour (left to triangles).
    bool copyTurned(const Plain& q, SDL_Texture*& runTexture, BlendMode& runBlend, bool& runOpaque) {
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i) {
            const QuadVertex& c = q.quad.corners[i];
            v[i] = SDL_Vertex{{c.x * scale, kPixelsHigh - c.y * scale}, {c.r, c.g, c.b, c.a}, {c.u, c.v}};
        }
        auto t = [&](int i) { return v[i].tex_coord; };
        if (!(t(0).y == t(1).y && t(2).y == t(3).y && t(0).x == t(2).x && t(1).x == t(3).x)) return false;
        for (int i = 1; i < 4; ++i) {
            const SDL_Color a = v[i].color, b = v[0].color;
            if (a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a) return false;
        }
        const float ax = v[1].position.x - v[0].position.x, ay = v[1].position.y - v[0].position.y;
        const float bx = v[2].position.x - v[0].position.x, by = v[2].position.y - v[0].position.y;
        const float wide = std::sqrt(ax * ax + ay * ay), high = std::sqrt(bx * bx + by * by);
        if (!(wide >= 0.5f) || !(high >= 0.5f) || wide > 1.0e6f || high > 1.0e6f) return false;
        if (std::fabs(ax * bx + ay * by) > 1.0e-3f * wide * high) return false;
        if (std::fabs(v[0].position.x + ax + bx - v[3].position.x) > 0.01f * (wide + high) ||
            std::fabs(v[0].position.y + ay + by - v[3].position.y) > 0.01f * (wide + high))
            return false;
        int tw = 0, th = 0;
        if (SDL_QueryTexture(q.texture, nullptr, nullptr, &tw, &th) != 0) return false;
        const float u0 = std::min(t(0).x, t(1).x), u1 = std::max(t(0).x, t(1).x);
        const float v0 = std::min(t(0).y, t(2).y), v1 = std::max(t(0).y, t(2).y);
        const SDL_Rect source{static_cast<int>(std::lround(u0 * static_cast<float>(tw))),
                              static_cast<int>(std::lround(v0 * static_cast<float>(th))),
                              static_cast<int>(std::lround((u1 - u0) * static_cast<float>(tw))),
                              static_cast<int>(std::lround((v1 - v0) * static_cast<float>(th)))};
        if (source.w <= 0 || source.h <= 0) return false;
        int flip = SDL_FLIP_NONE;
        if ((ax * by - ay * bx > 0) != (t(2).y > t(0).y)) flip |= SDL_FLIP_VERTICAL;
        if (t(0).x > t(1).x) flip |= SDL_FLIP_HORIZONTAL;
        const double angle = std::atan2(static_cast<double>(ay), static_cast<double>(ax)) * 180.0 / M_PI;
        const float mx = (v[0].position.x + v[3].position.x) / 2, my = (v[0].position.y + v[3].position.y) / 2;
        const SDL_FRect target{mx - wide / 2, my - high / 2, wide, high};
        flush(runTexture, runBlend, runOpaque);
        runTexture = nullptr;  // the next quad starts a run of its own
        SDL_SetTextureBlendMode(q.texture, q.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(q.texture, v[0].color.r, v[0].color.g, v[0].color.b);
        SDL_SetTextureAlphaMod(q.texture, v[0].color.a);
        SDL_RenderCopyExF(sdl, q.texture, &source, &target, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
        SDL_SetTextureColorMod(q.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(q.texture, 255);
        ++callsThisFrame;
        drawCalls = callsThisFrame;
        return true;
    }

    // A rectangle on screen whose texture coordinates do not follow x and y.
    static bool turnedBlit(const SDL_Vertex* v) {
        auto p = [&](int i) { return v[i].position; };
        auto t = [&](int i) { return v[i].tex_coord; };
        const bool across = p(0).y == p(1).y && p(2).y == p(3).y && p(0).x == p(2).x && p(1).x == p(3).x;
        const bool down = p(0).x == p(1).x && p(2).x == p(3).x && p(0).y == p(2).y && p(1).y == p(3).y;
        if (across == down) return false;
        if (across) return !(t(0).y == t(1).y && t(2).y == t(3).y && t(0).x == t(2).x && t(1).x == t(3).x);
        return !(t(0).x == t(1).x && t(2).x == t(3).x && t(0).y == t(2).y && t(1).y == t(3).y);
    }

    void flush(SDL_Texture* texture, BlendMode blend, bool opaque) {
        if (indices.empty()) return;
        const SDL_BlendMode mode = blend == BlendMode::Additive ? SDL_BLENDMODE_ADD
                                   : opaque                     ? SDL_BLENDMODE_NONE
                                                                : SDL_BLENDMODE_BLEND;
        if (texture) {
            SDL_SetTextureBlendMode(texture, mode);
        } else {
            SDL_SetRenderDrawBlendMode(sdl, mode);
        }
        SDL_RenderGeometry(sdl, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
        ++callsThisFrame;
        drawCalls = callsThisFrame;
        vertices.clear();
        indices.clear();
    }

    SDL_Renderer* sdl = nullptr;
    std::map<Texture*, SDL_Texture*> textures;
    std::set<SDL_Texture*> opaqueTextures;
    bool copyOpaque = true;
    std::vector<Plain> quads;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    Color4B clear{0, 0, 0, 255};
    float scale = 1;
    int drawCalls = 0;
    int callsThisFrame = 0;
};

std::vector<uint32_t> pixelsOf(SDL_Surface* surface) {
    std::vector<uint32_t> out(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h));
    for (int y = 0; y < surface->h; ++y) {
        std::memcpy(out.data() + static_cast<size_t>(y) * static_cast<size_t>(surface->w),
                    static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * static_cast<size_t>(surface->pitch),
                    static_cast<size_t>(surface->w) * 4);
    }
    return out;
}

// The pixels that turned sprites of the frame may touch (their bounds and a pixel around), on
// the screen as the engine maps design units at scale 1.
std::vector<bool> turnedSpriteMask(const RecordingRenderer& recording, int wide, int high) {
    std::vector<bool> mask(static_cast<size_t>(wide) * static_cast<size_t>(high), false);
    int targets = 0;
    for (const auto& c : recording.getCommands()) {
        if (c.kind != RecordingRenderer::Command::DrawQuad) {
            targets += c.kind == RecordingRenderer::Command::BeginTarget ? 1 : -1;
            continue;
        }
        const auto& q = c.quad.corners;
        const bool upright = q[0].y == q[1].y && q[2].y == q[3].y && q[0].x == q[2].x && q[1].x == q[3].x;
        if (upright || !c.texture || targets > 0) continue;
        float x0 = q[0].x, x1 = x0, y0 = q[0].y, y1 = y0;
        for (int i = 1; i < 4; ++i) {
            x0 = std::min(x0, q[i].x);
            x1 = std::max(x1, q[i].x);
            y0 = std::min(y0, q[i].y);
            y1 = std::max(y1, q[i].y);
        }
        const int left = std::max(0, static_cast<int>(std::floor(x0)) - 1);
        const int right = std::min(wide, static_cast<int>(std::ceil(x1)) + 1);
        const int top = std::max(0, high - static_cast<int>(std::ceil(y1)) - 1);
        const int bottom = std::min(high, high - static_cast<int>(std::floor(y0)) + 1);
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) mask[static_cast<size_t>(y) * static_cast<size_t>(wide) + static_cast<size_t>(x)] = true;
    }
    return mask;
}

int channelDifference(uint32_t a, uint32_t b) {
    int largest = 0;
    for (int shift = 0; shift < 32; shift += 8)
        largest = std::max(largest, std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)));
    return largest;
}

struct Comparison {
    size_t differing = 0;
    size_t outsideTurned = 0;  // differing where no turned sprite is
    int largestOutside = 0;
    bool same() const { return outsideTurned == 0; }
    const char* verdict() const { return differing == 0 ? "identical" : same() ? "same" : "DIFFERENT"; }
};

Comparison compare(const std::vector<uint32_t>& engine, const std::vector<uint32_t>& plain, const std::vector<bool>& turned) {
    Comparison result;
    for (size_t i = 0; i < engine.size(); ++i) {
        if (engine[i] == plain[i]) continue;
        ++result.differing;
        if (turned[i]) continue;
        ++result.outsideTurned;
        result.largestOutside = std::max(result.largestOutside, channelDifference(engine[i], plain[i]));
    }
    return result;
}

bool savePicture(SDL_Surface* surface, const std::string& path) {
    if (IMG_SavePNG(surface, path.c_str()) == 0) return true;
    std::fprintf(stderr, "draw_bench: cannot write %s: %s\n", path.c_str(), SDL_GetError());
    return false;
}

int usage(const char* problem) {
    std::fprintf(stderr,
                 "draw_bench: %s\n"
                 "usage: draw_bench [--frames N] [--list] [--save DIR]\n"
                 "       draw_bench --mode engine|plain|plain-blend --frames N   (for callgrind)\n",
                 problem);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    long frames = 400;
    std::string mode;
    bool list = false;
    std::string saveTo;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc) frames = std::atol(argv[++i]);
        else if (arg == "--mode" && i + 1 < argc) mode = argv[++i];
        else if (arg == "--list") list = true;
        else if (arg == "--save" && i + 1 < argc) saveTo = argv[++i];
        else return usage(("unknown argument '" + arg + "'").c_str());
    }
    if (frames <= 0) return usage("--frames needs a positive count");
    if (!mode.empty() && mode != "engine" && mode != "plain" && mode != "plain-blend")
        return usage("--mode takes engine, plain or plain-blend");

    std::string error;
    NullRenderer building;
    BenchWorld world;
    PeakPlay peak;
    if (!world.open(&building, kSeed, &error) || !peak.build(2, &error)) {
        std::fprintf(stderr, "draw_bench: %s\n", error.c_str());
        return 1;
    }
    peak.stage();
    for (int i = 0; i < kFramesBeforeFreeze; ++i) peak.frame();
    Scene* scene = Stage::getInstance()->getRunningScene();
    const PeakPlay::Load load = peak.load();

    RecordingRenderer recording;
    recording.beginFrame(Stage::getInstance()->getVisibleSize(), Color4B{0, 0, 0, 255});
    scene->visit(recording, AffineTransform::IDENTITY, 1);
    recording.endFrame();

    if (list) {
        // The frame's quads in draw order: texture, blend mode, opacity and area on screen.
        for (const auto& c : recording.getCommands()) {
            if (c.kind != RecordingRenderer::Command::DrawQuad) continue;
            const auto& q = c.quad.corners;
            const float area = std::fabs((q[1].x - q[0].x) * (q[2].y - q[0].y) - (q[1].y - q[0].y) * (q[2].x - q[0].x));
            std::printf("%-40s %s alpha %3d area %8.0f\n",
                        c.texture ? (c.texture->isRenderTarget() ? "(render target)" : c.texture->getPath().c_str()) : "(solid)",
                        c.blend == BlendMode::Additive ? "add  " : "alpha", q[0].a, area);
        }
    }

    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::createOffscreen(kPixelsWide, kPixelsHigh, &error);
    if (!renderer) {
        std::fprintf(stderr, "draw_bench: %s\n", error.c_str());
        return 1;
    }
    EngineDraw engineDraw(*renderer, scene);
    PlainReplay plain;
    if (!plain.load(renderer->getSdlRenderer(), recording, &error)) {
        std::fprintf(stderr, "draw_bench: %s\n", error.c_str());
        return 1;
    }

    double submit = 0;
    // One frame each first: the engine loads its textures on first use.
    engineDraw.frame(submit);
    const std::vector<uint32_t> enginePixels = pixelsOf(renderer->getLastFrame());
    if (!saveTo.empty() && !savePicture(renderer->getLastFrame(), saveTo + "/engine.png")) return 1;
    const int engineCalls = renderer->getDrawCallCount();
    const int engineQuads = renderer->getQuadCount();
    plain.frame(submit);
    const std::vector<uint32_t> plainPixels = pixelsOf(renderer->getLastFrame());
    if (!saveTo.empty() && !savePicture(renderer->getLastFrame(), saveTo + "/plain.png")) return 1;
    plain.setCopyOpaque(false);
    plain.frame(submit);
    const std::vector<uint32_t> blendPixels = pixelsOf(renderer->getLastFrame());
    plain.setCopyOpaque(true);
    // The engine draws turned sprites itself, sampling each pixel's centre where the sprite
    // lies; SDL's turned copy first truncates its target rectangle to whole pixels and rounds
    // the rotated picture's size, so there the two are up to a pixel or so apart (the tests of
    // the renderer check where turned sprites land). Everywhere else the pictures must be the same.
    const std::vector<bool> turned = turnedSpriteMask(recording, kPixelsWide, kPixelsHigh);
    const Comparison against = compare(enginePixels, plainPixels, turned);
    const Comparison againstBlending = compare(enginePixels, blendPixels, turned);
    if (!mode.empty()) {
        const bool engineSide = mode == "engine";
        plain.setCopyOpaque(mode != "plain-blend");
        double seconds = 0;
        CALLGRIND_START_INSTRUMENTATION;
        for (long i = 0; i < frames; ++i) seconds += engineSide ? engineDraw.frame(submit) : plain.frame(submit);
        CALLGRIND_STOP_INSTRUMENTATION;
        std::printf("draw_bench: %ld %s frames of %d quads, %.1f us per frame\n", frames, mode.c_str(), engineQuads,
                    seconds * 1e6 / static_cast<double>(frames));
        return 0;
    }

    FrameTimes engineSubmit, engineTotal, plainSubmit, plainTotal, blendSubmit, blendTotal;
    for (long i = 0; i < frames; ++i) {
        // Rotating which goes first, so that none always finds the caches warm.
        for (int k = 0; k < 3; ++k) {
            switch ((i + k) % 3) {
                case 0:
                    engineTotal.add(engineDraw.frame(submit));
                    engineSubmit.add(submit);
                    break;
                case 1:
                    plainTotal.add(plain.frame(submit));
                    plainSubmit.add(submit);
                    break;
                default:
                    plain.setCopyOpaque(false);
                    blendTotal.add(plain.frame(submit));
                    blendSubmit.add(submit);
                    plain.setCopyOpaque(true);
                    break;
            }
        }
    }

    std::printf("draw_bench: %ld frames of each, software renderer %dx%d\n", frames, kPixelsWide, kPixelsHigh);
    std::printf("load: level %d, %zu enemies, %zu watermelons in flight, %zu knots, %zu laundry lines, %zu fragments, "
                "shield %s, trail %s\n",
                load.level, load.enemies, load.watermelons, load.knots, load.laundryLines, load.fragments,
                load.shield ? "up" : "down", load.trail ? "on" : "off");
    std::printf("submit: engine %.1f us, plain %.1f us, ratio %.3f\n", engineSubmit.median() * 1e6,
                plainSubmit.median() * 1e6, engineSubmit.median() / plainSubmit.median());
    std::printf("total: engine %.1f us, plain %.1f us, ratio %.3f\n", engineTotal.median() * 1e6,
                plainTotal.median() * 1e6, engineTotal.median() / plainTotal.median());
    std::printf("plain loop blending every quad (as recorded): submit %.1f us, total %.1f us\n",
                blendSubmit.median() * 1e6, blendTotal.median() * 1e6);
    std::printf("pixels: %s (%zu of %zu differ from the plain loop's, %zu of them outside turned sprites, largest "
                "difference there %d; the blending plain loop's: %s)\n",
                against.verdict(), against.differing, enginePixels.size(), against.outsideTurned, against.largestOutside,
                againstBlending.verdict());
    std::printf("quads: %d, texture switches: %d, blend switches: %d, runs: %d, render targets: %d\n", engineQuads,
                recording.countTextureSwitches(), recording.countBlendSwitches(), recording.countRuns(),
                recording.countTargets());
    std::printf("draw calls: engine %d, plain %d (one per run: %s)\n", engineCalls, plain.getDrawCalls(),
                engineCalls == recording.countRuns() + recording.countTargets() ? "yes" : "no");
    return against.same() && againstBlending.same() ? 0 : 1;
}
