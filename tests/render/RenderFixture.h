#pragma once

// A stage that draws with the software renderer into an off-screen surface, and what the
// render tests need to look at the result.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Stage.h"
#include "engine/core/View.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/BitmapFont.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

namespace rendertest {

struct Pixel {
    int r = 0, g = 0, b = 0, a = 0;
};

inline std::ostream& operator<<(std::ostream& out, const Pixel& p) {
    // Lets a Pixel be streamed into the message of a failed expectation.
    return out << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}

// Channels within `tolerance` of each other.
inline bool near(const Pixel& p, int r, int g, int b, int tolerance = 2) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance &&
           std::abs(p.b - b) <= tolerance;
}

inline Pixel pixelAt(SDL_Surface* surface, int x, int y) {
    Pixel p;
    // A point off the frame, or a missing frame, reads as all zeros, which a test cannot tell from
    // a black pixel.
    if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return p;
    // The pitch counts bytes, so the row is found with a byte pointer. The cast on the next line
    // then indexes whole pixels, which needs a surface of 32 bits per pixel.
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    Uint32 value = reinterpret_cast<const Uint32*>(row)[x];
    Uint8 r, g, b, a;
    SDL_GetRGBA(value, surface->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

inline std::string outputFolder() {
    std::filesystem::create_directories(RENDER_OUT_DIR);
    return RENDER_OUT_DIR;
}

inline std::string testdata(const std::string& name) {
    return std::string(TWINSTALKS_TESTDATA_DIR) + "/" + name;
}

inline bool haveTestdata() { return std::filesystem::is_directory(TWINSTALKS_TESTDATA_DIR); }

// The renderer's own test sheets, which the build makes (tools/samplesheet): sample-plain (upright,
// untrimmed) and sample-turned-trimmed, of frames with a red marker at their content's top-left.
inline std::string sampleSheet(const std::string& name) {
    return std::string(TWINSTALKS_SAMPLE_SHEET_DIR) + "/" + name;
}

inline void cleanEngine() {
    engine::Stage::getInstance()->reset();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::BitmapFont::purgeCache();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::AutoreleasePool::getInstance()->drain();
}

// The stage on a screen of `wide` x `high` pixels with the design width 480.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override { useScreen(480, 800); }

    void TearDown() override {
        // The stage has to let go of the renderer before the renderer is destroyed.
        cleanEngine();
        _renderer.reset();
    }

    void useScreen(int wide, int high) {
        cleanEngine();
        _renderer.reset();
        std::string error;
        _renderer = engine::SdlRenderer::createOffscreen(wide, high, &error);
        // A failed ASSERT leaves only this function, so the caller goes on unless it checks
        // HasFatalFailure.
        ASSERT_TRUE(_renderer) << error;
        engine::Stage* stage = engine::Stage::getInstance();
        engine::View* view = engine::View::createWithRect(
            "test", engine::Rect(0, 0, static_cast<float>(wide), static_cast<float>(high)));
        // The width is always 480 design units: a 720 pixel wide screen shows 1.5 pixels per unit.
        view->setDesignResolutionSize(480, 800, engine::ResolutionPolicy::FixedWidth);
        stage->setView(view);
        stage->setRenderer(_renderer.get());
    }

    // Runs `scene` and draws one frame.
    void draw(engine::Scene* scene) {
        engine::Stage* stage = engine::Stage::getInstance();
        stage->runWithScene(scene);
        // The stage advances by exactly one animation interval, so a test does not depend on the
        // clock.
        stage->mainLoop(stage->getAnimationInterval());
    }

    engine::Scene* newScene() { return engine::Scene::create(); }

    Pixel at(int x, int y) const { return pixelAt(_renderer->getLastFrame(), x, y); }
    // The pixel under a point in design units (y up).
    Pixel atDesign(float x, float y) const {
        const float scale = static_cast<float>(frame()->w) / 480.0f;
        // On a 720x1280 screen (300, 530) becomes column 450 and row 1280 - 795 = 485. A y of 0
        // gives the row just below the frame, so points need a y above 0.
        return at(static_cast<int>(x * scale), static_cast<int>(frame()->h - y * scale));
    }
    SDL_Surface* frame() const { return _renderer->getLastFrame(); }

    // Keeps the frame as build/tests/render/out/NAME.png for people to look at.
    void keep(const std::string& name) {
        std::string error;
        const std::string path = outputFolder() + "/" + name + ".png";
        EXPECT_TRUE(_renderer->saveScreenshot(path, &error)) << error;
    }

    std::unique_ptr<engine::SdlRenderer> _renderer;
};

}  // namespace rendertest
