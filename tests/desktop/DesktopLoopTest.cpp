// The desktop program's frame loop in a real window (an Xvfb display of the test's own) on a
// fake clock: whatever the display's pace (30, 60, 144 Hz, uneven frames of 22 to 71 ms, a
// vsync present that returns at once), the game runs 60 steps per second of the clock, give or
// take one. The clock moves by a share of the frame's length at every reading, so the loop's
// own readings (the frame's start, the lap, what the frame spent) see that pace, however many
// readings a frame makes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "XvfbDisplay.h"
#include "engine/core/Application.h"
#include "engine/core/Stage.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// A scene whose picture changes at every step, so that every frame with a step presents.
class ChangingApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        // Pacing only: a focus change (a loaded display may send one as the window opens)
        // would stop the steps while the clock goes on.
        Stage::getInstance()->setFocusHandler([](bool) {});
        Scene* scene = Scene::create();
        ColorLayer* layer = ColorLayer::create(Color4B{0, 0, 0, 255});
        scene->addChild(layer);
        layer->schedule([layer, shade = 0](float) mutable {
            shade = (shade + 1) % 256;
            layer->setColor(Color3B{static_cast<uint8_t>(shade), 0, 0});
        }, 0, "shade");
        Stage::getInstance()->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

}  // namespace

TEST(DesktopLoopTest, SixtyStepsASecondAtAnyPace) {
    if (!desktoptest::haveXvfb()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
    desktoptest::XvfbDisplay display;
    std::string why;
    ASSERT_TRUE(display.start(&why)) << why;
    setenv("DISPLAY", display.name().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    const struct {
        const char* name;
        std::vector<double> frames;  // seconds, repeated
        const char* renderer;        // TWINSTALKS_RENDERER
    } cases[] = {
        {"30 Hz", {1.0 / 30}, "software"},
        {"60 Hz", {1.0 / 60}, "software"},
        {"144 Hz", {1.0 / 144}, "software"},
        {"uneven frames of 22 to 71 ms", {0.022, 0.071, 0.035, 0.048, 0.029, 0.064}, "software"},
        // On Xvfb OpenGL's vsync returns at once: the loop must find out and pace itself.
        {"a vsync present that returns at once", {1.0 / 60}, "opengl"},
    };
    constexpr long STEPS = 240;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setenv("TWINSTALKS_RENDERER", c.renderer, 1);
        double now = 1000.0;
        size_t reading = 0;
        DesktopPlatform::Options options;
        options.sound = false;
        options.windowWide = 240;
        options.windowHigh = 400;
        options.quitAfterFrames = STEPS;
        // A third of a frame at every reading: a frame's three readings make one frame.
        options.clock = [&] {
            now += c.frames[(reading++ / 3) % c.frames.size()] / 3;
            return now;
        };
        const double start = now;
        Stage::getInstance()->reset();
        ChangingApp app;
        DesktopPlatform platform;
        std::string error;
        ASSERT_EQ(platform.run(app, options, &error), DesktopPlatform::Result::Finished) << error;
        const double seconds = now - start;
        ASSERT_GT(seconds, 0);
        const double perSecond = static_cast<double>(platform.getFrameCount()) / seconds;
        EXPECT_NEAR(perSecond, 60.0, 1.0) << platform.getFrameCount() << " steps in " << seconds << " s of the clock";
        Stage::getInstance()->reset();
    }
    unsetenv("TWINSTALKS_RENDERER");
}
