#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Size.h"
#include "engine/core/Vec2.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

class Application;
class SdlRenderer;

// The game in a browser page (emscripten): one canvas, sized to fill the page in portrait with
// the design width across and a visible height the design allows, drawn with WebGL through
// SDL's renderer (or SDL's software renderer where WebGL is missing). The browser's frame
// callback drives the loop (Stage::runFrame with the time since the last callback: whole fixed
// steps, one draw); mouse and fingers are touches in design units; keys pressed anywhere on the
// page reach the game; Escape and the browser's back gesture are the back key; a hidden page is
// background; sound starts with the first tap, click or key (browsers keep audio off until a
// gesture); the store's folder lives in the browser's persistent storage (IndexedDB) and is
// written there as soon as it changes and when the page is hidden, with a copy in the page's
// local storage, which a reload or a closed tab cannot cut short.
//
// The canvas: at launch its shape is the page's (the design width across, the visible height
// kept within the design's range); the game is laid out for that shape, which it keeps for
// good. Whenever the page changes size or pixel ratio (a turned phone, a resized window) the
// canvas becomes the largest box of that shape on the page, its backing store that box times
// the pixel ratio, and the picture is drawn again at once (a resized canvas is blank).
//
// Start-up: the page draws its first frame with only what that frame shows loaded (pictures
// load at their first draw); the sound effects and the pictures the application registered
// but did not draw yet (a run's backdrops, its dialogs) are decoded after it, a little each
// frame while the title shows, and all at once at the first tap or key, so that none is left
// to decode in a frame of play. There are no threads to decode on, as the desktop does.
//
// Not supported: several canvases, pages that change the canvas size themselves, threads.
class WebPlatform {
public:
    struct Options {
        std::string defaultTitle;  // the application's name, for the view it did not make
        bool sound = true;
        // Visible height in design units allowed by the game's layout; the canvas keeps its
        // shape inside this range and the page shows bars beyond it.
        float designWidth = 480;
        float shortestHeight = 800;
        float tallestHeight = 1067;
    };

    // Mounts `folder` on the browser's persistent storage and reads what a previous visit left
    // there, then calls `ready` (later, from the browser's event loop). Call before the store
    // opens the folder.
    static void mountPersistentFolder(const std::string& folder, std::function<void()> ready);
    // Writes the persistent folder back to the browser's storage now (it is also written each
    // second when something in it changed, and when the page is hidden or closed).
    static void syncPersistentFolder();
    // Opens an http(s) address in a new tab; false for anything else.
    static bool openInNewTab(const std::string& url);

    static WebPlatform* getInstance();

    // Launches `app` and hands the loop to the browser; returns at once (the page goes on
    // running). False, with `error`, when the canvas or the renderer cannot be had.
    bool run(Application& app, const Options& options, std::string* error = nullptr);
    long getFrameCount() const { return _frames; }
    // Whether everything the launch left for after the first frame has been loaded.
    bool isLoadedAhead() const { return _loadedAhead; }
    // Pictures the renderer decoded itself at their first draw, and effects still to decode.
    long getFrameDecodeCount() const;
    size_t getEffectsWaiting() const;
    bool isAudioStarted() const { return _audioStarted; }

private:
    WebPlatform() = default;
    static void frameCallback(void* platform);
    static int visibilityCallback(int eventType, const void* event, void* platform);
    // One frame of the page; `mustStep`: run at least one step (the page is being hidden).
    void frame(bool mustStep = false);
    void handleEvent(const SDL_Event& event);
    // Sizes and places the canvas for the page as it is now; true when anything changed.
    bool fitCanvas();
    // Mouse positions come in the window's units (the canvas's pixels), fingers as a share of
    // the canvas.
    Vec2 pixelsToDesign(float x, float y) const;
    int touchIdFor(long long fingerId);
    void setFocused(bool focused);
    // Decodes what the launch left for later (effects, pictures not drawn yet): at least one,
    // then more while less than `budgetMilliseconds` have passed.
    void loadAhead(double budgetMilliseconds);

    Options _options;
    SDL_Window* _window = nullptr;
    std::unique_ptr<SdlRenderer> _renderer;
    std::map<long long, int> _fingers;
    Size _canvasPixels;  // the backing store, the SDL window's size
    // The page the canvas was last fitted to (CSS pixels and pixel ratio).
    double _pageWide = 0, _pageHigh = 0, _pixelRatio = 0;
    // The visible shape the game was laid out for (from the launch on).
    Size _shape;
    double _previousTime = 0;
    bool _mouseDown = false;
    bool _focused = true;
    bool _audioStarted = false;
    bool _firstDrawn = false;
    bool _loadedAhead = false;
    long _frames = 0;
};

}  // namespace engine
