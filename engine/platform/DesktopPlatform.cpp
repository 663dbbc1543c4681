#include "engine/platform/DesktopPlatform.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/FrameClock.h"
#include "engine/core/PictureFit.h"
#include "engine/core/SafeArea.h"
#include "engine/core/Stage.h"
#include "engine/core/View.h"
#include "engine/input/Touch.h"
#include "engine/platform/DefaultFocusHandler.h"
#include "engine/platform/HostOwnsDisplay.h"
#include "engine/platform/HostedDisplay.h"
#include "engine/platform/RendererChoice.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/TextureCache.h"

namespace engine {

namespace {

constexpr float DEFAULT_WINDOW_WIDE = 320;
constexpr float DEFAULT_WINDOW_HIGH = 512;
// A window made to fit the desktop leaves room for panels and the title bar.
constexpr float WINDOW_DESKTOP_SHARE = 0.9f;
constexpr int MOUSE_TOUCH_ID = 0;
constexpr int SPACE_TOUCH_ID = 1;
constexpr int FIRST_FINGER_TOUCH_ID = 2;
// Presents that return this much faster than the frame interval mean vsync is not waiting
// (virtual displays, some drivers); after this many in a row the frame cap takes over.
constexpr double VSYNC_SUSPICIOUS_FRACTION = 0.5;
constexpr int VSYNC_SUSPICIOUS_FRAMES = 30;
// The frames before a --screenshot-after shot are all drawn anew (more than one frame's
// bounded catch-up of steps).
constexpr int SCREENSHOT_FRESH_STEPS = 10;

}  // namespace

DesktopPlatform::DesktopPlatform() = default;

DesktopPlatform::~DesktopPlatform() { shutdown(); }

DesktopPlatform::Result DesktopPlatform::run(Application& app, const Options& options,
                                             std::string* error) {
    auto fail = [&](Result result, const std::string& text) {
        if (error) *error = text;
        shutdown();
        return result;
    };

#if defined(__linux__) && !TWINSTALKS_HOST_OWNS_DISPLAY
    // Asking SDL would try every driver, and some print to the terminal on the way.
    auto unset = [](const char* name) { const char* v = SDL_getenv(name); return !v || !*v; };
    if (unset("DISPLAY") && unset("WAYLAND_DISPLAY") && unset("SDL_VIDEODRIVER"))
        return fail(Result::NoDisplay, "no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)");
#endif
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
#if TWINSTALKS_HOST_OWNS_DISPLAY
    HostedDisplay::prepareVideo();
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail(Result::NoDisplay, std::string("no display: ") + SDL_GetError());
    _videoStarted = true;
    if (SDL_GetNumVideoDisplays() < 1)
        return fail(Result::NoDisplay, std::string("no display: ") + SDL_GetError());
#if !TWINSTALKS_HOST_OWNS_DISPLAY
    // Without a display SDL settles for a driver that shows nothing; that only counts as a
    // display when someone asked for it by name (SDL_VIDEODRIVER=offscreen for tests).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(requested && driver == requested))
        return fail(Result::NoDisplay, "no display found (no X11 or Wayland display for the window)");
#endif

    if (options.sound) {
        std::string audioError;
        if (auto backend = SdlAudioBackend::create(&audioError))
            Audio::getInstance()->setBackend(std::move(backend));
        else
            _warnings.push_back(audioError + " (playing without sound)");
    }

    // The window and renderer come first, so the view is made from the real drawable size
    // before the application launches: its first screen is laid out for the screen it is
    // shown on (a phone's window fills the screen, whatever size is asked for here).
    Stage* stage = Stage::getInstance();
    View* given = stage->getView();
    const float zoom = given && given->getFrameZoom() > 0 ? given->getFrameZoom() : 1.0f;
    const Size frame = given ? given->getFrameSize() : Size();
    int wide = 0, high = 0;
    if (frame.width > 0 && frame.height > 0) {
        wide = static_cast<int>(std::lround(frame.width * zoom));
        high = static_cast<int>(std::lround(frame.height * zoom));
    } else if (options.windowWide > 0 && options.windowHigh > 0) {
        wide = options.windowWide;
        high = options.windowHigh;
    } else if (keepsShape(options)) {
        // A window of the visible shape, as large as it is in pixels but never taller or wider
        // than most of the desktop.
        const Size shape = options.visibleShape.width > 0 && options.visibleShape.height > 0 ? options.visibleShape
                                                                                            : options.widestShape;
        float fit = 1;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
            fit = std::min({1.0f, WINDOW_DESKTOP_SHARE * static_cast<float>(usable.w) / shape.width,
                            WINDOW_DESKTOP_SHARE * static_cast<float>(usable.h) / shape.height});
        wide = std::max(1, static_cast<int>(std::lround(shape.width * fit)));
        high = std::max(1, static_cast<int>(std::lround(shape.height * fit)));
    } else {
        wide = static_cast<int>(DEFAULT_WINDOW_WIDE);
        high = static_cast<int>(DEFAULT_WINDOW_HIGH);
    }
    const std::string title = !given || given->getTitle().empty() ? options.defaultTitle : given->getTitle();
    std::string openError;
    const Result opened = openWindow(title, wide, high, options, &openError);
    if (opened != Result::Finished) return fail(opened, openError);
    if (!given) {
        int pixelsWide = 0, pixelsHigh = 0;
        if (SDL_GetRendererOutputSize(_renderer->getSdlRenderer(), &pixelsWide, &pixelsHigh) != 0 ||
            pixelsWide <= 0 || pixelsHigh <= 0) {
            pixelsWide = wide;
            pixelsHigh = high;
        }
        stage->setView(View::createWithRect(
            options.defaultTitle, Rect(0, 0, static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh))));
    }
    updateFrameSize();
    View* launched = stage->getView();
    keepVisibleShape(options);
#if TWINSTALKS_HOST_OWNS_DISPLAY
    if (!launched->hasVisibleShape()) launched->setVisibleShape(HostedDisplay::launchShape(*launched));
#endif

    DefaultFocusHandler::install();
    // Pictures the application preloads decode on a worker while the window opens.
    SdlRenderer::installPixelDecoder();
    app.initGLContextAttrs();
    if (!app.applicationDidFinishLaunching())
        return fail(Result::Failed, "the application did not finish launching");

    // An application that brings a view of its own (a replay of a recorded screen) gets a
    // window of that shape: a new one, as a resized window takes its size only later and the
    // first frames must already have the shape asked for. The textures loaded so far load
    // again into the new renderer when next drawn.
    View* own = stage->getView();
    const Size ownFrame = own ? own->getFrameSize() : Size();
    if (own && own != launched && ownFrame.width > 0 && ownFrame.height > 0) {
        const float ownZoom = own->getFrameZoom() > 0 ? own->getFrameZoom() : 1.0f;
        const int ownWide = static_cast<int>(std::lround(ownFrame.width * ownZoom));
        const int ownHigh = static_cast<int>(std::lround(ownFrame.height * ownZoom));
        if (ownWide != wide || ownHigh != high) {
            stage->setRenderer(nullptr);
            _renderer.reset();
            SDL_DestroyWindow(_window);
            _window = nullptr;
            SDL_PumpEvents();
            SDL_FlushEvent(SDL_WINDOWEVENT);  // the closed window's, which no longer apply
            const Result reopened = openWindow(own->getTitle().empty() ? title : own->getTitle(), ownWide, ownHigh,
                                               options, &openError);
            if (reopened != Result::Finished) return fail(reopened, openError);
        }
        if (!own->hasVisibleShape()) keepVisibleShape(options);
    }
    updateFrameSize();

    FrameClock clock(options.clock);
    uint64_t safeArea = SafeArea::getInstance()->getGeneration();
    bool vsyncWaits = _renderer->hasVsync() && !_renderer->isSoftware();
    int quickPresents = 0;

    while (!_quit && !stage->isEnded()) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) handleEvent(event);
        if (_quit) break;
        if (SafeArea::getInstance()->getGeneration() != safeArea) {
            safeArea = SafeArea::getInstance()->getGeneration();
            updateFrameSize();
            stage->invalidatePicture();
        }

        // The screenshot is of a frame drawn for it: a still picture kept from earlier may
        // have been read back while the window was still changing size (fullscreen, under a
        // loaded machine), and frames since then drew nothing new.
        if (options.screenshotAfterFrames >= 0 && _frames + SCREENSHOT_FRESH_STEPS >= options.screenshotAfterFrames)
            stage->invalidatePicture();
        const double frameStart = clock.now();
        const int steps = stage->runFrame(clock.lap());
        _frames += steps;
        if (steps > 0 && options.afterFrame) options.afterFrame(_frames);

        if (options.screenshotAfterFrames >= 0 && _frames >= options.screenshotAfterFrames) {
            std::string shotError;
            if (!_renderer->saveScreenshot(options.screenshotPath, &shotError))
                return fail(Result::Failed, shotError);
            break;
        }
        if (options.quitAfterFrames >= 0 && _frames >= options.quitAfterFrames) break;

        // A presented frame waits for vsync where the driver really waits; a still frame, a
        // frame with no step due and a stopped loop sleep until the next step is due.
        const double interval = stage->getAnimationInterval();
        const double spent = clock.now() - frameStart;
        const bool presented = steps > 0 && stage->didPresentLastFrame();
        if (vsyncWaits && presented) {
            quickPresents = spent < interval * VSYNC_SUSPICIOUS_FRACTION ? quickPresents + 1 : 0;
            if (quickPresents >= VSYNC_SUSPICIOUS_FRAMES) vsyncWaits = false;
        }
        if (!vsyncWaits || !presented) {
            const double left = (stage->isAnimating() ? stage->getTimeToNextStep() : interval) - spent;
            if (left > 0) SDL_Delay(static_cast<Uint32>(std::ceil(left * 1000.0)));
        }
    }
    shutdown();
    return Result::Finished;
}

DesktopPlatform::Result DesktopPlatform::openWindow(const std::string& title, int wide, int high,
                                                    const Options& options, std::string* error) {
#if TWINSTALKS_HOST_OWNS_DISPLAY
    const Uint32 flags = HostedDisplay::windowFlags();
#else
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
#endif
    _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, wide, high, flags);
    if (!_window) {
        *error = std::string("cannot open a window: ") + SDL_GetError();
        return Result::NoDisplay;
    }
    if (!options.iconFile.empty()) {
        if (SDL_Surface* icon = IMG_Load(options.iconFile.c_str())) {
            SDL_SetWindowIcon(_window, icon);
            SDL_FreeSurface(icon);
        } else {
            _warnings.push_back("cannot load the window icon " + options.iconFile + ": " + IMG_GetError());
        }
    }
    _renderer = RendererChoice::createFromEnvironment(_window, _warnings, error);
    if (!_renderer) return Result::Failed;
    if (options.screenshotAfterFrames >= 0 || options.keepFrames) _renderer->setKeepFrames(true);
    Stage::getInstance()->setRenderer(_renderer.get());
    return Result::Finished;
}

void DesktopPlatform::shutdown() {
    TextureCache::getInstance()->setPixelDecoder(nullptr);  // stops its decoding, too
    Stage* stage = Stage::getInstance();
    if (_renderer && stage->getRenderer() == _renderer.get()) stage->setRenderer(nullptr);
    _renderer.reset();
    if (_window) {
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }
    // Closes the mixer while SDL is still up.
    if (dynamic_cast<SdlAudioBackend*>(Audio::getInstance()->getBackend()))
        Audio::getInstance()->setBackend(std::make_unique<RecordingAudioBackend>());
    if (_videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        _videoStarted = false;
    }
}

void DesktopPlatform::updateFrameSize() {
    View* view = Stage::getInstance()->getView();
    if (!view || !_renderer) return;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(_renderer->getSdlRenderer(), &w, &h) == 0 && w > 0 && h > 0)
        view->setFrameSize(static_cast<float>(w), static_cast<float>(h));
    // Zero on the desktop; a phone's bars and cut-out as its host reports them.
    const Insets insets = SafeArea::getInstance()->getInsets();
    view->setSafeInsets(insets);
    _renderer->setSafeInsets(insets);
}

bool DesktopPlatform::keepsShape(const Options& options) {
    const auto given = [](const Size& s) { return s.width > 0 && s.height > 0; };
    return given(options.visibleShape) || given(options.widestShape) || given(options.narrowestShape);
}

void DesktopPlatform::keepVisibleShape(const Options& options) {
    View* view = Stage::getInstance()->getView();
    if (!view || !_renderer || !keepsShape(options)) return;
    int pixelsWide = 0, pixelsHigh = 0;
    if (SDL_GetRendererOutputSize(_renderer->getSdlRenderer(), &pixelsWide, &pixelsHigh) != 0 || pixelsWide <= 0 ||
        pixelsHigh <= 0)
        return;
    view->setVisibleShape(chooseVisibleShape(options, pixelsWide, pixelsHigh));
}

Size DesktopPlatform::chooseVisibleShape(const Options& options, int pixelsWide, int pixelsHigh) {
    if (options.visibleShape.width > 0 && options.visibleShape.height > 0) return options.visibleShape;
    const Size window(static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh));
    const auto proportion = [](const Size& s) { return s.height / s.width; };
    const bool hasWidest = options.widestShape.width > 0 && options.widestShape.height > 0;
    const bool hasNarrowest = options.narrowestShape.width > 0 && options.narrowestShape.height > 0;
    if (hasWidest && proportion(window) < proportion(options.widestShape)) return options.widestShape;
    if (hasNarrowest && proportion(window) > proportion(options.narrowestShape)) return options.narrowestShape;
    return window;
}

Vec2 DesktopPlatform::windowToDesign(float x, float y) const {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(_window, &w, &h);
    if (w <= 0 || h <= 0 || !_renderer) return Vec2::ZERO;
    if (SDL_GetRendererOutputSize(_renderer->getSdlRenderer(), &pw, &ph) != 0 || pw <= 0 || ph <= 0) {
        pw = w;
        ph = h;
    }
    // Window points to pixels (they differ on high-density screens), then through the bars.
    const View* view = Stage::getInstance()->getView();
    const PictureFit fit = PictureFit::compute(Size(static_cast<float>(pw), static_cast<float>(ph)),
                                               Stage::getInstance()->getVisibleSize(),
                                               view ? view->getSafeInsets() : Insets());
    return fit.toDesign(x * static_cast<float>(pw) / static_cast<float>(w),
                        y * static_cast<float>(ph) / static_cast<float>(h));
}

void DesktopPlatform::toggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    Stage::getInstance()->invalidatePicture();
    updateFrameSize();
}

int DesktopPlatform::touchIdFor(long long fingerId) {
    auto found = _fingers.find(fingerId);
    if (found != _fingers.end()) return found->second;
    // Ids stay small and are reused once their finger lifts.
    int id = FIRST_FINGER_TOUCH_ID;
    while (std::any_of(_fingers.begin(), _fingers.end(),
                       [id](const auto& finger) { return finger.second == id; }))
        ++id;
    _fingers[fingerId] = id;
    return id;
}

void DesktopPlatform::setFocused(bool focused) {
    if (focused == _focused) return;
    _focused = focused;
    Stage::getInstance()->postFocus(focused);
}

void DesktopPlatform::handleEvent(const SDL_Event& event) {
    Stage* stage = Stage::getInstance();
    switch (event.type) {
        case SDL_QUIT:
            _quit = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            _mouseDown = true;
            stage->postTouch(TouchPhase::Began, MOUSE_TOUCH_ID,
                             windowToDesign(event.button.x + 0.5f, event.button.y + 0.5f));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) break;
            stage->postTouch(TouchPhase::Moved, MOUSE_TOUCH_ID,
                             windowToDesign(event.motion.x + 0.5f, event.motion.y + 0.5f));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                !_mouseDown)
                break;
            _mouseDown = false;
            stage->postTouch(TouchPhase::Ended, MOUSE_TOUCH_ID,
                             windowToDesign(event.button.x + 0.5f, event.button.y + 0.5f));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int w = 0, h = 0;
            SDL_GetWindowSize(_window, &w, &h);
            const Vec2 point = windowToDesign(event.tfinger.x * static_cast<float>(w),
                                              event.tfinger.y * static_cast<float>(h));
            const long long finger = static_cast<long long>(event.tfinger.fingerId);
            if (event.type == SDL_FINGERDOWN) {
                stage->postTouch(TouchPhase::Began, touchIdFor(finger), point);
            } else if (_fingers.count(finger)) {
                const bool up = event.type == SDL_FINGERUP;
                stage->postTouch(up ? TouchPhase::Ended : TouchPhase::Moved, _fingers[finger], point);
                if (up) _fingers.erase(finger);
            }
            break;
        }
        case SDL_KEYDOWN: {
            if (event.key.repeat) break;
            const SDL_Keycode key = event.key.keysym.sym;
            const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
            if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
                toggleFullscreen();
            } else if (key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK) {
                stage->postBackKey();
            } else if (key == SDLK_SPACE) {
                const Size visible = stage->getVisibleSize();
                const Vec2 centre(visible.width * 0.5f, visible.height * 0.5f);
                stage->postTouch(TouchPhase::Began, SPACE_TOUCH_ID, centre);
                stage->postTouch(TouchPhase::Ended, SPACE_TOUCH_ID, centre);
            }
            break;
        }
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_HIDDEN:
                    // X11 hides a new window once on its way to the screen: only a window that
                    // has been on the screen is hidden for real.
                    if (_exposed) setFocused(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    setFocused(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    // Away, whatever the focus was: a run started in a window whose focus a busy
                    // window manager never gave back must still pause when it is minimised.
                    _focused = true;
                    setFocused(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                // A hidden window shown again is back (a window opened hidden first, as
                // SDL's off-screen driver does, would otherwise start frozen).
                case SDL_WINDOWEVENT_SHOWN:
                    setFocused(true);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    updateFrameSize();
                    stage->invalidatePicture();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    _exposed = true;
                    // The window system may have lost what was presented last.
                    stage->invalidatePicture();
                    break;
                default:
                    break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            setFocused(false);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            setFocused(true);
            break;
        default:
            break;
    }
}

}  // namespace engine
