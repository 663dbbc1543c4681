#pragma once

#include <map>
#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/FrameClock.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

class Application;
class SdlRenderer;

// The desktop program's loop: an SDL window (resizable, high-DPI aware) sized from the view
// the stage has before launch (or the options), sound through SDL2_mixer, mouse and fingers as
// touches in design units, Escape/Backspace/AC Back as the back key, space as a tap at the
// screen centre, F11 and Alt+Enter toggling fullscreen, focus and minimising as
// background/foreground. Each pass of the loop hands the stage the real time since the
// previous one (Stage::runFrame: whole fixed steps, one draw); presents follow vsync where the
// driver really waits for it, and the loop sleeps until the next step is due otherwise, and
// whenever nothing new was presented (a still screen).
//
// With a range of shapes (or an exact shape) in the options, the visible area keeps the shape
// of the first window (the nearest one in the range) for the life of the program: screens are
// laid out once, runs replay, and a window of another shape, a resize or fullscreen only scale
// the picture, with bars where the shapes differ. Without, the visible height follows the
// window (a phone's screen).
class DesktopPlatform {
public:
    struct Options {
        std::string defaultTitle;  // the window's, when the application made no view
        std::string iconFile;      // a PNG for the window's icon; empty: none
        // The window's size in points when the stage has no view before launch (0: a window of
        // the kept shape that fits the desktop, or 320x512). A phone's window fills the screen
        // whatever is asked.
        int windowWide = 0;
        int windowHigh = 0;
        bool fullscreen = false;
        // The range of shapes the visible area may take (only proportions count).
        Size widestShape;
        Size narrowestShape;
        // The visible area's exact shape, whatever the window's (a replay's recorded screen).
        Size visibleShape;
        bool sound = true;
        // After this many frames, save the frame as PNG to `screenshotPath` and stop (< 0: never).
        long screenshotAfterFrames = -1;
        std::string screenshotPath;
        long quitAfterFrames = -1;  // < 0: run until the window closes or the stage ends
        // Called after every frame that ran steps, with the steps so far: tests of the window
        // watch the game through it. `keepFrames` keeps each drawn frame for saveScreenshot.
        std::function<void(long frames)> afterFrame;
        bool keepFrames = false;
        FrameClock::Source clock;   // seconds, monotonic; none: the steady clock
    };
    enum class Result { Finished, NoDisplay, Failed };

    DesktopPlatform();
    ~DesktopPlatform();
    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;

    // Opens the display, launches `app`, runs until the end. `error` says what failed.
    Result run(Application& app, const Options& options, std::string* error = nullptr);
    // Things that did not stop the program (no sound device, ...), for the caller to report.
    const std::vector<std::string>& getWarnings() const { return _warnings; }
    // Steps the stage has run (frames of game time).
    long getFrameCount() const { return _frames; }

private:
    // A window of `wide` x `high` points and its renderer, set on the stage; Finished when both
    // are there, else what failed with `error`.
    Result openWindow(const std::string& title, int wide, int high, const Options& options, std::string* error);
    void handleEvent(const SDL_Event& event);
    Vec2 windowToDesign(float x, float y) const;
    void toggleFullscreen();
    static bool keepsShape(const Options& options);
    static Size chooseVisibleShape(const Options& options, int pixelsWide, int pixelsHigh);
    // The view keeps the shape the options choose for the window as it is now.
    void keepVisibleShape(const Options& options);
    int touchIdFor(long long fingerId);
    void setFocused(bool focused);
    void updateFrameSize();
    void shutdown();

    SDL_Window* _window = nullptr;
    std::unique_ptr<SdlRenderer> _renderer;
    std::vector<std::string> _warnings;
    std::map<long long, int> _fingers;
    bool _mouseDown = false;
    bool _focused = true;
    bool _exposed = false;  // the window has been drawn on the screen
    bool _quit = false;
    bool _videoStarted = false;
    long _frames = 0;
};

}  // namespace engine
