// Which renderer the desktop window draws with: the choice from OpenGL's renderer string and
// from TWINSTALKS_RENDERER, and the real choice in a window on an Xvfb display of the test's
// own (no GPU there: Mesa's CPU rasterizer runs OpenGL, so the software renderer is chosen).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Size.h"
#include "engine/platform/RendererChoice.h"
#include "engine/render/Quad.h"
#include "engine/render/SdlRenderer.h"
#include "XvfbDisplay.h"

using namespace engine;
using desktoptest::XvfbDisplay;
using desktoptest::haveXvfb;

// The AMD row guards against a plain search for "LLVM": that word stands in llvmpipe's string too,
// so such a match would send a real GPU to the software renderer.
TEST(RendererChoiceTest, AnOpenGlDriverOnTheCpuIsToldApartFromAGpu) {
    const struct {
        const char* glRenderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},  // classic swrast
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navy_flounder, LLVM 15.0.6, DRM 3.49)", false},  // LLVM, but a GPU
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(RendererChoice::isSoftwareRasterizer(c.glRenderer), c.software) << c.glRenderer;
}

// A null value stands for a variable that is not set. An unknown word such as "vulkan" falls back
// to the automatic choice but must also leave a message, while "opengl" is accepted in both
// spellings.
TEST(RendererChoiceTest, TheEnvironmentWishesOpenGlSoftwareOrNothing) {
    using Wish = RendererChoice::Wish;
    const struct {
        const char* value;
        Wish wish;
        bool problem;
    } cases[] = {{nullptr, Wish::Automatic, false}, {"", Wish::Automatic, false},   {"opengl", Wish::OpenGL, false},
                 {"OpenGL", Wish::OpenGL, false},   {"software", Wish::Software, false}, {"vulkan", Wish::Automatic, true}};
    for (const auto& c : cases) {
        // Made anew for each row, so a message from one row cannot pass for the next one's.
        std::string problem;
        EXPECT_EQ(RendererChoice::wishFrom(c.value, &problem), c.wish) << (c.value ? c.value : "(unset)");
        EXPECT_EQ(!problem.empty(), c.problem) << problem;
    }
}

// Holds one display, SDL's video subsystem and at most one window per test. TearDown runs before
// the members are destroyed, so SDL lets go of the display before the server behind it is ended.
class RendererChoiceWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!haveXvfb()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
        std::string why;
        ASSERT_TRUE(_xvfb.start(&why)) << why;
        // SDL reads these when its video subsystem starts, so they must be set before
        // SDL_InitSubSystem.
        setenv("DISPLAY", _xvfb.name().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        _video = true;
    }
    // Also runs after SetUp has skipped or failed, hence both checks. The window goes before the
    // subsystem it belongs to.
    void TearDown() override {
        if (_window) SDL_DestroyWindow(_window);
        if (_video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Overwrites _window without destroying the old one: a caller that opens another must first
    // destroy the last and set _window to null.
    SDL_Window* openWindow() {
        _window = SDL_CreateWindow("renderer choice", 0, 0, 240, 400, SDL_WINDOW_RESIZABLE);
        return _window;
    }

    XvfbDisplay _xvfb;
    bool _video = false;
    SDL_Window* _window = nullptr;
};

// On Xvfb OpenGL is Mesa's CPU rasterizer: left to itself the window draws with SDL's software
// renderer, which still shows the frame; either wish is kept.
TEST_F(RendererChoiceWindowTest, ACpuRasterizerGivesTheSoftwareRendererUnlessTheEnvironmentSaysOtherwise) {
    using Wish = RendererChoice::Wish;
    // What OpenGL runs on here decides what the automatic choice must be.
    std::string openGl;
    {
        ASSERT_TRUE(openWindow()) << SDL_GetError();
        std::vector<std::string> warnings;
        std::string error;
        std::unique_ptr<SdlRenderer> gl = RendererChoice::create(_window, Wish::OpenGL, warnings, &error, &openGl);
        ASSERT_TRUE(gl) << error;
        // OpenGL was wished for, so another driver here means it could not be had, and the cases
        // below would have nothing to compare.
        if (gl->getDriverName() != "opengl") GTEST_SKIP() << "no OpenGL on this display: " << openGl;
        gl.reset();
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }
    // Keeps the test valid on a display with a GPU as well: a string with one of these names makes
    // "software" the expected automatic driver, any other string "opengl".
    const bool cpu = openGl.find("llvmpipe") != std::string::npos || openGl.find("softpipe") != std::string::npos ||
                     openGl.find("Software Rasterizer") != std::string::npos;
    const struct {
        const char* name;
        Wish wish;
        const char* driver;
    } cases[] = {{"automatic", Wish::Automatic, cpu ? "software" : "opengl"},
                 {"opengl wished", Wish::OpenGL, "opengl"},
                 {"software wished", Wish::Software, "software"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(openWindow()) << SDL_GetError();
        std::vector<std::string> warnings;
        std::string error, why;
        std::unique_ptr<SdlRenderer> renderer = RendererChoice::create(_window, c.wish, warnings, &error, &why);
        ASSERT_TRUE(renderer) << error;
        EXPECT_EQ(renderer->getDriverName(), c.driver) << why;
        EXPECT_TRUE(warnings.empty()) << warnings.front();
        // The chosen renderer shows a frame in the window.
        renderer->setKeepFrames(true);
        renderer->beginFrame(Size(480, 800), Color4B{0, 0, 0, 255});
        Quad quad;
        // Corners run (0,0), (480,0), (0,800), (480,800), so the quad covers the whole 480 x 800
        // frame.
        const float xs[4] = {0, 480, 0, 480}, ys[4] = {0, 0, 800, 800};
        for (int i = 0; i < 4; ++i) quad.corners[i] = {xs[i], ys[i], 0, 0, 20, 200, 40, 255};
        renderer->drawQuad(nullptr, quad, BlendMode::Alpha);
        renderer->endFrame();
        SDL_Surface* frame = renderer->getLastFrame();
        ASSERT_TRUE(frame);
        Uint8 r = 0, g = 0, b = 0;
        // The pitch counts bytes and a pixel takes four. A 240 x 400 frame with a pitch of 960
        // gives 120 + 200 * 960 / 4 = 48120.
        SDL_GetRGB(static_cast<const Uint32*>(frame->pixels)[frame->w / 2 + frame->h / 2 * frame->pitch / 4], frame->format,
                   &r, &g, &b);
        // The background's green is 0, so 200 proves that the quad was drawn.
        EXPECT_EQ(g, 200) << "the window's middle pixel: " << int(r) << "," << int(g) << "," << int(b);
        renderer.reset();
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }
}
