#pragma once

#include <memory>
#include <string>

#include "engine/core/Size.h"
#include "engine/core/Vec2.h"

namespace engine {

class Application;
class NullRenderer;
class Renderer;
class SdlRenderer;

// Runs the game without a window: every frame is exactly the stage's frame interval, input is
// posted by the caller (a script, a test). Draws with SDL's software renderer into an
// off-screen surface when pictures are wanted, otherwise with the null renderer.
class HeadlessPlatform {
public:
    struct Options {
        int pixelsWide = 480;  // the pretend screen
        int pixelsHigh = 800;
        bool drawing = false;  // true: software renderer, screenshots possible
        std::string title;  // the view's
    };

    HeadlessPlatform();
    ~HeadlessPlatform();
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    // Gives the stage a view of the screen size (before launching, so the application finds
    // one) and a renderer, then launches the application. False, with `error`, on failure.
    bool launch(Application& app, const Options& options, std::string* error = nullptr);

    // Runs `count` frames of the stage's frame interval: one fixed step each.
    void runFrames(long count);
    // A touch that goes down and up at `designPoint` within the next frame (not run here).
    void postTap(const Vec2& designPoint);
    long getFrameCount() const { return _frames; }

    Size getVisibleSize() const;
    Renderer* getRenderer() const;
    SdlRenderer* getSdlRenderer() const { return _sdlRenderer.get(); }
    // PNG of the last drawn frame; fails with `error` when not drawing.
    bool saveScreenshot(const std::string& path, std::string* error = nullptr);

private:
    std::unique_ptr<NullRenderer> _nullRenderer;
    std::unique_ptr<SdlRenderer> _sdlRenderer;
    long _frames = 0;
    bool _launched = false;
};

}  // namespace engine
