#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FrameClock.h"
#include "engine/core/Vec2.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

class Application;
class SdlRenderer;

// The desktop program's loop: an SDL window (resizable, high-DPI aware) sized from the view
// the stage has before launch (or the options), sound through SDL2_mixer, mouse and fingers as touches in design
// units, Escape/Backspace/AC Back as the back key, space as a tap at the screen centre, focus
// and minimising as background/foreground. Each pass of the loop hands the stage the real time
// since the previous one (Stage::runFrame: whole fixed steps, one draw); presents follow vsync
// where the driver really waits for it, and the loop sleeps until the next step is due
// otherwise, and whenever nothing new was presented (a still screen).
class DesktopPlatform {
public:
    struct Options {
        std::string defaultTitle;  // the window's, when the application made no view
        // The window's size in points when the stage has no view before launch (0: 320x512).
        // A phone's window fills the screen whatever is asked.
        int windowWide = 0;
        int windowHigh = 0;
        bool sound = true;
        // After this many frames, save the frame as PNG to `screenshotPath` and stop (< 0: never).
        long screenshotAfterFrames = -1;
        std::string screenshotPath;
        long quitAfterFrames = -1;  // < 0: run until the window closes or the stage ends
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
    Result openWindow(const std::string& title, int wide, int high, bool keepFrames, std::string* error);
    void handleEvent(const SDL_Event& event);
    Vec2 windowToDesign(float x, float y) const;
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
    bool _quit = false;
    bool _videoStarted = false;
    long _frames = 0;
};

}  // namespace engine
