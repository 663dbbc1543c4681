// Only the web build (emscripten) compiles this port; globs of the platform folder in native
// builds find an empty file.
#ifdef __EMSCRIPTEN__

#include "engine/platform/WebPlatform.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/Audio.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Stage.h"
#include "engine/core/View.h"
#include "engine/input/Touch.h"
#include "engine/platform/DefaultFocusHandler.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Texture.h"
#include "engine/scene/TextureCache.h"

namespace engine {

namespace {

constexpr int MOUSE_TOUCH_ID = 0;
constexpr int SPACE_TOUCH_ID = 1;
constexpr int FIRST_FINGER_TOUCH_ID = 2;
// Time a title frame may spend decoding ahead (one picture or effect is always done).
constexpr double LOAD_AHEAD_MILLISECONDS_PER_FRAME = 6;

std::function<void()>& storageReady() {
    static std::function<void()> ready;
    return ready;
}

}  // namespace

}  // namespace engine

// The browser side, in WebPlatform.js.
extern "C" {
void webPlatformMount(const char* folder);
void webPlatformSync(int onlyIfChanged);
void webPlatformOpenTab(const char* url);
void webPlatformInstallPageHooks();
double webPlatformPageWidth();
double webPlatformPageHeight();
double webPlatformPixelRatio();
void webPlatformPlaceCanvas(double left, double top, double wide, double high, int pixelsWide, int pixelsHigh);
void webPlatformMark(const char* name);
}

// Called from WebPlatform.js (the storage mount, the back gesture).
extern "C" {
EMSCRIPTEN_KEEPALIVE void twinstalks_web_storage_ready() {
    auto ready = std::move(engine::storageReady());
    engine::storageReady() = nullptr;
    if (ready) ready();
}
EMSCRIPTEN_KEEPALIVE void twinstalks_web_back() { engine::Stage::getInstance()->postBackKey(); }
}

namespace engine {

// ---- persistent storage -----------------------------------------------------------------------

void WebPlatform::mountPersistentFolder(const std::string& folder, std::function<void()> ready) {
    storageReady() = std::move(ready);
    webPlatformMount(folder.c_str());
}

void WebPlatform::syncPersistentFolder() { webPlatformSync(0); }

bool WebPlatform::openInNewTab(const std::string& url) {
    const bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    if (!web) return false;
    // With noopener the browser answers null even when the tab opened: nothing to check.
    webPlatformOpenTab(url.c_str());
    return true;
}

// ---- the loop ---------------------------------------------------------------------------------

WebPlatform* WebPlatform::getInstance() {
    static WebPlatform instance;
    return &instance;
}

bool WebPlatform::run(Application& app, const Options& options, std::string* error) {
    auto fail = [&](const std::string& text) {
        if (error) *error = text;
        return false;
    };
    if (_window) return fail("the web platform runs already");
    _options = options;

    // The browser sends touches; SDL's mice made from them would tap twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Keys reach the game wherever the page has them (a click on the bars beside the canvas
    // leaves the focus on the page, not on the canvas): without SDL's keyboard-element hint SDL
    // listens on the window. (The hint's "#window" names an element with that id in this
    // emscripten, which finds none.)
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
        return fail(std::string("no canvas: ") + SDL_GetError());

    if (options.sound) {
        // The browser keeps the audio context suspended until the first tap, click or key; the
        // page resumes it in those events (WebPlatform.js).
        if (auto backend = SdlAudioBackend::create(nullptr)) {
            // The effects the launch preloads decode after the first frame (loadAhead).
            backend->setDeferEffectLoading(true);
            Audio::getInstance()->setBackend(std::move(backend));
        }
    }

    Stage* stage = Stage::getInstance();
    DefaultFocusHandler::install();
    app.initGLContextAttrs();
    fitCanvas();
    // The window is as large as the canvas's backing store, in device pixels, and the page
    // sets the canvas's CSS box itself (webPlatformPlaceCanvas): SDL's own high-DPI scaling
    // would leave the software renderer (no WebGL) a framebuffer of CSS pixels in a canvas of
    // device pixels, and keeps the CSS box of the launch.
    _window = SDL_CreateWindow(options.defaultTitle.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                               static_cast<int>(_canvasPixels.width), static_cast<int>(_canvasPixels.height), 0);
    if (!_window) return fail(std::string("cannot use the canvas: ") + SDL_GetError());
    std::string rendererError;
    _renderer = SdlRenderer::createForWindow(_window, true, &rendererError);
    if (!_renderer) return fail(rendererError);
    stage->setRenderer(_renderer.get());
    // The game lays its scenes out for the screen it finds at launch: the view has the canvas's
    // real size before the application makes its first scene.
    int pixelsWide = 0, pixelsHigh = 0;
    SDL_GetRendererOutputSize(_renderer->getSdlRenderer(), &pixelsWide, &pixelsHigh);
    if (!stage->getView() && pixelsWide > 0 && pixelsHigh > 0) {
        stage->setView(View::createWithRect(options.defaultTitle, Rect(0, 0, static_cast<float>(pixelsWide),
                                                                       static_cast<float>(pixelsHigh))));
    }
    // The game lays its scenes out once, for this shape: a later page of another shape (a
    // turned phone) shows the same picture, scaled to fit.
    if (pixelsWide > 0 && pixelsHigh > 0) {
        _shape = Size(static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh));
        if (View* view = stage->getView()) view->setVisibleShape(_shape);
    }
    webPlatformMark("canvas-ready");
    if (!app.applicationDidFinishLaunching()) return fail("the application did not finish launching");
    webPlatformMark("launched");
    if (View* view = stage->getView(); view && !view->getTitle().empty())
        SDL_SetWindowTitle(_window, view->getTitle().c_str());
    // Again for the view the application may have brought.
    _pageWide = 0;
    fitCanvas();

    emscripten_set_visibilitychange_callback(this, 0, [](int type, const EmscriptenVisibilityChangeEvent* event,
                                                         void* platform) -> EM_BOOL {
        return visibilityCallback(type, event, platform);
    });
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, 0,
                                   [](int, const EmscriptenUiEvent*, void* platform) -> EM_BOOL {
                                       static_cast<WebPlatform*>(platform)->fitCanvas();
                                       return 0;
                                   });
    webPlatformInstallPageHooks();

    _previousTime = emscripten_get_now();
    // 0 frames per second: the browser's own frame callback (requestAnimationFrame) sets the pace.
    emscripten_set_main_loop_arg(frameCallback, this, 0, 0);
    return true;
}

void WebPlatform::frameCallback(void* platform) { static_cast<WebPlatform*>(platform)->frame(); }

void WebPlatform::frame(bool mustStep) {
    Stage* stage = Stage::getInstance();
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
    // A page that changed size or pixel ratio since the last frame (the resize event may come
    // late, and a change of pixel ratio alone sends none).
    fitCanvas();

    const double now = emscripten_get_now();
    // Whole fixed steps for the time since the last callback, whatever the display's rate; the
    // stage caps the backlog of a hidden tab or a stall.
    double elapsed = (now - _previousTime) / 1000.0;
    // Input reaches the game in a step; a frame that ends the page's callbacks must run one,
    // however soon after the last it comes.
    // So must the first: the title is drawn in the first callback, not one display frame later.
    if (mustStep || !_firstDrawn) elapsed = std::max(elapsed, stage->getTimeToNextStep());
    stage->runFrame(elapsed);
    _previousTime = now;
    ++_frames;
    // A callback may pass without drawing (no step due yet): the page's start-up ends at the
    // first frame actually drawn.
    if (!_firstDrawn && stage->getDrawnFrames() > 0) {
        _firstDrawn = true;
        webPlatformMark("first-frame");
    } else if (_firstDrawn && !_loadedAhead) {
        loadAhead(LOAD_AHEAD_MILLISECONDS_PER_FRAME);
    }

    // The store saves its file at once (at game over, say): the browser's storage gets it in
    // the same frame, not a timer's tick later when the player may have left.
    webPlatformSync(1);
    if (stage->isEnded()) emscripten_cancel_main_loop();
}

int WebPlatform::visibilityCallback(int, const void* event, void* platform) {
    auto* self = static_cast<WebPlatform*>(platform);
    const auto* change = static_cast<const EmscriptenVisibilityChangeEvent*>(event);
    self->setFocused(!change->hidden);
    if (change->hidden) {
        // A hidden page gets no more frame callbacks: run one now so the game hears of it (it
        // pauses and saves), then write the store to the browser's storage.
        self->frame(true);
        syncPersistentFolder();
    }
    return 0;
}

long WebPlatform::getFrameDecodeCount() const { return _renderer ? _renderer->getFrameDecodeCount() : 0; }

size_t WebPlatform::getEffectsWaiting() const {
    auto* sound = dynamic_cast<SdlAudioBackend*>(Audio::getInstance()->getBackend());
    return sound ? sound->getDeferredEffectCount() : 0;
}

void WebPlatform::loadAhead(double budgetMilliseconds) {
    const double start = emscripten_get_now();
    auto spent = [&] { return emscripten_get_now() - start >= budgetMilliseconds; };
    TextureCache* cache = TextureCache::getInstance();
    for (const std::string& path : cache->getPaths()) {
        Texture* texture = cache->getTextureForKey(path);
        if (!texture || texture->getBackendHandle()) continue;
        _renderer->prepareTexture(texture);
        if (spent()) return;
    }
    if (auto* sound = dynamic_cast<SdlAudioBackend*>(Audio::getInstance()->getBackend())) {
        const double left = budgetMilliseconds - (emscripten_get_now() - start);
        if (sound->loadDeferredEffects(std::max(0.0, left) / 1000.0) > 0) return;
    }
    _loadedAhead = true;
    webPlatformMark("loaded-ahead");
}

// ---- the canvas -------------------------------------------------------------------------------

bool WebPlatform::fitCanvas() {
    const double pageWide = webPlatformPageWidth();
    const double pageHigh = webPlatformPageHeight();
    // (A page zoomed out below one device pixel per CSS pixel keeps one: the picture stays sharp.)
    const double ratio = std::max(1.0, webPlatformPixelRatio());
    if (pageWide <= 0 || pageHigh <= 0) return false;
    if (pageWide == _pageWide && pageHigh == _pageHigh && ratio == _pixelRatio) return false;
    _pageWide = pageWide;
    _pageHigh = pageHigh;
    _pixelRatio = ratio;
    // Before the launch the design width spans the canvas and its height follows the page
    // unless that would show more or less than the layout allows; from the launch on the
    // canvas keeps the shape the game was laid out for.
    // (In doubles from whole numbers: 360 x 1600 / 720 is exactly 800, where a float quotient
    // first would floor it to 799.)
    double shapeWide = _shape.width, shapeHigh = _shape.height;
    if (shapeWide <= 0) {
        shapeWide = _options.designWidth;
        shapeHigh = std::clamp(pageHigh * _options.designWidth / pageWide, static_cast<double>(_options.shortestHeight),
                               static_cast<double>(_options.tallestHeight));
    }
    double wide = pageWide;
    double high = std::floor(pageWide * shapeHigh / shapeWide);
    if (high > pageHigh) {
        high = pageHigh;
        wide = std::floor(pageHigh * shapeWide / shapeHigh);
    }
    const int pixelsWide = std::max(1, static_cast<int>(std::floor(wide * ratio)));
    const int pixelsHigh = std::max(1, static_cast<int>(std::floor(high * ratio)));
    _canvasPixels = Size(static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh));
    if (_window) SDL_SetWindowSize(_window, pixelsWide, pixelsHigh);
    // After SDL, which sizes the backing store too.
    webPlatformPlaceCanvas(std::floor((pageWide - wide) / 2), std::floor((pageHigh - high) / 2), wide, high,
                           pixelsWide, pixelsHigh);
    if (!_window) return true;
    View* view = Stage::getInstance()->getView();
    int w = 0, h = 0;
    if (view && SDL_GetRendererOutputSize(_renderer->getSdlRenderer(), &w, &h) == 0 && w > 0 && h > 0)
        view->setFrameSize(static_cast<float>(w), static_cast<float>(h));
    // A resized canvas is blank, and a still screen (the title, a dialog, a paused run) would
    // not be drawn again until something on it moved.
    Stage::getInstance()->invalidatePicture();
    return true;
}

Vec2 WebPlatform::pixelsToDesign(float x, float y) const {
    if (_canvasPixels.width <= 0) return Vec2::ZERO;
    const float unitsPerPixel = Stage::getInstance()->getVisibleSize().width / _canvasPixels.width;
    return {x * unitsPerPixel, (_canvasPixels.height - y) * unitsPerPixel};
}

// ---- input ------------------------------------------------------------------------------------

int WebPlatform::touchIdFor(long long fingerId) {
    auto found = _fingers.find(fingerId);
    if (found != _fingers.end()) return found->second;
    int id = FIRST_FINGER_TOUCH_ID;
    while (std::any_of(_fingers.begin(), _fingers.end(), [id](const auto& finger) { return finger.second == id; }))
        ++id;
    _fingers[fingerId] = id;
    return id;
}

void WebPlatform::setFocused(bool focused) {
    if (focused == _focused) return;
    _focused = focused;
    Stage::getInstance()->postFocus(focused);
}

void WebPlatform::handleEvent(const SDL_Event& event) {
    Stage* stage = Stage::getInstance();
    // A tap may start a run: whatever is still to be decoded is decoded now, on the title,
    // rather than at its first use in play.
    const bool pressed = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_FINGERDOWN ||
                         (event.type == SDL_KEYDOWN && !event.key.repeat);
    if (pressed && !_loadedAhead) loadAhead(INFINITY);
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            _mouseDown = true;
            stage->postTouch(TouchPhase::Began, MOUSE_TOUCH_ID, pixelsToDesign(event.button.x, event.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) break;
            stage->postTouch(TouchPhase::Moved, MOUSE_TOUCH_ID, pixelsToDesign(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !_mouseDown)
                break;
            _mouseDown = false;
            stage->postTouch(TouchPhase::Ended, MOUSE_TOUCH_ID, pixelsToDesign(event.button.x, event.button.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Vec2 point = pixelsToDesign(event.tfinger.x * _canvasPixels.width,
                                              event.tfinger.y * _canvasPixels.height);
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
            if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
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
            if (event.window.event == SDL_WINDOWEVENT_HIDDEN) setFocused(false);
            if (event.window.event == SDL_WINDOWEVENT_SHOWN) setFocused(true);
            break;
        default:
            break;
    }
}

}  // namespace engine

#endif  // __EMSCRIPTEN__
