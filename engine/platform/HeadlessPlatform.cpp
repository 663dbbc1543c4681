/*
 * Drives the stage without a window, one fixed step per requested frame. launch() gives the stage
 * a renderer and, if it has none, a view, and only then starts the application; runFrames()
 * advances the game and postTap() queues input for it. The stage is a shared singleton that gets a
 * raw pointer to a renderer owned here, so the destructor has to take that pointer back.
 */
#include "engine/platform/HeadlessPlatform.h"

#include "engine/core/Application.h"
#include "engine/core/Stage.h"
#include "engine/core/View.h"
#include "engine/input/Touch.h"
#include "engine/platform/DefaultFocusHandler.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/TextureCache.h"

namespace engine {

namespace {
constexpr int TAP_TOUCH_ID = 0;
}

HeadlessPlatform::HeadlessPlatform() = default;

HeadlessPlatform::~HeadlessPlatform() {
    TextureCache::getInstance()->setPixelDecoder(nullptr);  // stops its decoding, too
    Stage* stage = Stage::getInstance();
    // Runs before the members are destroyed, so the stage is not left with a dangling pointer. A
    // renderer that someone else has set since stays in place.
    if (stage->getRenderer() == getRenderer()) stage->setRenderer(nullptr);
}

bool HeadlessPlatform::launch(Application& app, const Options& options, std::string* error) {
    if (_launched) {
        if (error) *error = "the headless platform was launched already";
        return false;
    }
    if (options.pixelsWide <= 0 || options.pixelsHigh <= 0) {
        if (error)
            *error = "screen size " + std::to_string(options.pixelsWide) + "x" +
                     std::to_string(options.pixelsHigh) + " is not positive";
        return false;
    }
    Stage* stage = Stage::getInstance();
    if (options.drawing) {
        _sdlRenderer = SdlRenderer::createOffscreen(options.pixelsWide, options.pixelsHigh, error);
        if (!_sdlRenderer) return false;
        stage->setRenderer(_sdlRenderer.get());
        SdlRenderer::installPixelDecoder();
    } else {
        _nullRenderer = std::make_unique<NullRenderer>();
        stage->setRenderer(_nullRenderer.get());
        TextureCache::getInstance()->setPixelDecoder(nullptr);  // nothing is drawn: nothing to decode
    }
    // A view the stage already has is kept; the pixel size then only sets the size of the
    // off-screen surface, if there is one.
    if (!stage->getView()) {
        stage->setView(View::createWithRect(
            options.title,
            Rect(0, 0, static_cast<float>(options.pixelsWide), static_cast<float>(options.pixelsHigh))));
    }
    DefaultFocusHandler::install();
    // Set before the application starts, so a failed start still blocks a second launch. The
    // earlier failures (bad size, no renderer) leave it false and launch() may be called again.
    _launched = true;
    app.initGLContextAttrs();
    if (!app.applicationDidFinishLaunching()) {
        if (error) *error = "the application did not finish launching";
        return false;
    }
    return true;
}

void HeadlessPlatform::runFrames(long count) {
    Stage* stage = Stage::getInstance();
    for (long i = 0; i < count; ++i) {
        // Exactly one frame interval: one fixed step, as a script expects of a frame.
        stage->runFrame(stage->getAnimationInterval());
        ++_frames;
    }
}

// Both phases carry the same id, so the end belongs to the touch that just began.
void HeadlessPlatform::postTap(const Vec2& designPoint) {
    Stage* stage = Stage::getInstance();
    stage->postTouch(TouchPhase::Began, TAP_TOUCH_ID, designPoint);
    stage->postTouch(TouchPhase::Ended, TAP_TOUCH_ID, designPoint);
}

Size HeadlessPlatform::getVisibleSize() const { return Stage::getInstance()->getVisibleSize(); }

// Null until launch() has made one of the two renderers.
Renderer* HeadlessPlatform::getRenderer() const {
    if (_sdlRenderer) return _sdlRenderer.get();
    return _nullRenderer.get();
}

bool HeadlessPlatform::saveScreenshot(const std::string& path, std::string* error) {
    if (!_sdlRenderer) {
        if (error) *error = path + ": not written: this run does not draw";
        return false;
    }
    // Only frames run through runFrames() count here.
    if (_frames == 0) {
        if (error) *error = path + ": not written: no frame has been drawn yet";
        return false;
    }
    return _sdlRenderer->saveScreenshot(path, error);
}

}  // namespace engine
