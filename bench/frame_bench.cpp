// Whole frames drawn by the engine on SDL's software renderer at a phone's size: a peak play
// frame (see PeakPlay) or the help page over a first run, frozen and drawn again and again
// (clear, the scene graph's walk, the geometry, the pixels, presenting). The art set is the one
// start-up picks for the size.
//
//   frame_bench --screen peak|help|flash|flash-half [--size WxH] [--frames N] [--list]
//                                                         (default 480x800, 60 frames)
//   flash: the peak frame under the season change's white flash at its height (opaque);
//   flash-half: the same with the flash half faded in. Frames are drawn as the stage draws
//   them: visited into a draw list, which is replayed into the renderer.
//   --list prints the frame's quads in draw order (texture, blend, opacity, area in units)
//   valgrind --tool=callgrind --instr-atstart=no build/bench/frame_bench --screen help --size 1080x1920 --frames 5
//   (instructions per frame = total Ir / N; only the measured frames are instrumented)
#include <valgrind/callgrind.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "BenchWorld.h"
#include "FrameTimes.h"
#include "PeakPlay.h"
#include "RecordingRenderer.h"
#include "engine/core/AffineTransform.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Stage.h"
#include "engine/render/DrawList.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Texture.h"
#include "game/play/GameScene.h"

using namespace engine;

namespace {

constexpr unsigned long long kSeed = 20240601;
constexpr int kFramesBeforeFreeze = 10;

int usage() {
    std::fprintf(stderr, "usage: frame_bench --screen peak|help|flash|flash-half [--size WxH] [--frames N] [--list]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string screen;
    int wide = 480, high = 800;
    long frames = 60;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--list") {
            list = true;
            continue;
        }
        if (i + 1 >= argc) return usage();
        const char* value = argv[++i];
        if (arg == "--screen") {
            screen = value;
        } else if (arg == "--size") {
            if (std::sscanf(value, "%dx%d", &wide, &high) != 2 || wide < 1 || high < 1 || wide > 8192 || high > 8192)
                return usage();
        } else if (arg == "--frames") {
            frames = std::strtol(value, nullptr, 10);
            if (frames < 1) return usage();
        } else {
            return usage();
        }
    }
    const bool flash = screen == "flash" || screen == "flash-half";
    if (screen != "peak" && screen != "help" && !flash) return usage();

    std::string error;
    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::createOffscreen(wide, high, &error);
    BenchWorld world;
    if (!renderer || !world.open(renderer.get(), kSeed, &error, wide, high)) {
        std::fprintf(stderr, "frame_bench: %s\n", error.c_str());
        return 1;
    }
    Stage* stage = Stage::getInstance();
    if (screen == "peak" || flash) {
        PeakPlay peak;
        if (!peak.build(2, &error)) {
            std::fprintf(stderr, "frame_bench: %s\n", error.c_str());
            return 1;
        }
        peak.stage();
        for (int i = 0; i < kFramesBeforeFreeze; ++i) peak.frame();
        if (flash) {
            // The flash as the season change shows it, over the scene as it stands.
            ColorLayer* layer = GameScene::getCurrent() ? GameScene::getCurrent()->getFlashLayer() : nullptr;
            if (!layer) {
                std::fprintf(stderr, "frame_bench: the play scene has no flash layer\n");
                return 1;
            }
            layer->setVisible(true);
            layer->setOpacity(screen == "flash" ? 255 : 128);
        }
    } else {
        // The first run of the process opens the help page over itself.
        GameScene::setFirstPlay(true);
        stage->runWithScene(GameScene::createScene());
        for (int i = 0; i < 60; ++i) stage->mainLoop(stage->getAnimationInterval());
    }
    Scene* scene = stage->getRunningScene();
    DrawList drawList;
    auto draw = [&] {
        drawList.beginFrame(stage->getVisibleSize(), Color4B{0, 0, 0, 255});
        scene->visit(drawList, AffineTransform::IDENTITY, 1);
        drawList.endFrame();
        drawList.replay(*renderer);
        drawList.clear();
    };
    draw();  // textures load on first use
    if (list) {
        RecordingRenderer recording;
        recording.beginFrame(stage->getVisibleSize(), Color4B{0, 0, 0, 255});
        scene->visit(recording, AffineTransform::IDENTITY, 1);
        recording.endFrame();
        for (const auto& c : recording.getCommands()) {
            if (c.kind != RecordingRenderer::Command::DrawQuad) continue;
            const auto& q = c.quad.corners;
            const float area = (q[1].x - q[0].x) * (q[2].y - q[0].y) - (q[1].y - q[0].y) * (q[2].x - q[0].x);
            std::printf("%-50s %s alpha %3d area %8.0f\n",
                        c.texture ? (c.texture->isRenderTarget() ? "(render target)" : c.texture->getPath().c_str())
                                  : "(solid)",
                        c.blend == BlendMode::Additive ? "add  " : "alpha", q[0].a, area < 0 ? -area : area);
        }
    }

    FrameTimes times;
    CALLGRIND_START_INSTRUMENTATION;
    for (long i = 0; i < frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        draw();
        times.add(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    std::printf("frame_bench: %s frame at %dx%d, %gx art, %d quads, %d draw calls, median %.2f ms over %ld frames\n",
                screen.c_str(), wide, high, FileUtils::getInstance()->getScaleSet(), renderer->getQuadCount(),
                renderer->getDrawCallCount(), times.median() * 1e3, frames);
    return 0;
}
