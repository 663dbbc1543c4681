#include "engine/core/Stage.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/AffineTransform.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"

namespace engine {

namespace {
constexpr Size DEFAULT_VISIBLE_SIZE{480, 800};
constexpr double DEFAULT_ANIMATION_INTERVAL = 1.0 / 60.0;
}  // namespace

Stage* Stage::getInstance() {
    // Never destroyed: nodes released during static destruction still reach the stage's managers.
    static Stage* const instance = new Stage();
    return instance;
}

ActionManager* Stage::getActionManager() {
    static ActionManager* const manager = new ActionManager();  // never destroyed, as the stage
    return manager;
}

TouchDispatcher* Stage::getTouchDispatcher() { return TouchDispatcher::getInstance(); }

// ---- scene stack ----

void Stage::runWithScene(Scene* scene) {
    if (_stack.empty())
        pushScene(scene);
    else
        replaceScene(scene);
}

void Stage::pushScene(Scene* scene) {
    if (!scene) return;
    _stack.emplace_back(scene);
    _nextScene = scene;
    _sceneSwitchPending = true;
}

void Stage::popScene() {
    if (_stack.empty()) return;
    RefPtr<Scene> popped = std::move(_stack.back());
    _stack.pop_back();
    _nextScene = _stack.empty() ? nullptr : _stack.back();
    _sceneSwitchPending = true;
    if (popped == _runningScene) {
        popped->onExit();
        _runningScene = nullptr;
    }
    popped->cleanup();
    if (_stack.empty()) end();
    // `popped` goes out of scope here: the scene dies now unless someone else holds it.
}

void Stage::replaceScene(Scene* scene) {
    if (!scene) return;
    if (_stack.empty()) {
        pushScene(scene);
        return;
    }
    RefPtr<Scene> keep(scene);  // the caller's scene survives the old one's teardown
    RefPtr<Scene> replaced = std::move(_stack.back());
    _stack.back() = scene;
    _nextScene = scene;
    _sceneSwitchPending = true;
    if (replaced == scene) return;
    if (replaced == _runningScene) {
        replaced->onExit();
        _runningScene = nullptr;
    }
    replaced->cleanup();
}

void Stage::end() { _ended = true; }

void Stage::applyPendingScene() {
    if (!_sceneSwitchPending) return;
    _sceneSwitchPending = false;
    RefPtr<Scene> next = _stack.empty() ? nullptr : _stack.back();
    _nextScene = nullptr;
    if (next == _runningScene) return;
    // The old scene stays on the stack (it was pushed over): it leaves the stage, paused.
    if (_runningScene) _runningScene->onExit();
    _runningScene = next;
    if (_runningScene) _runningScene->onEnter();
}

// ---- view ----

void Stage::setView(View* view) { _view = view; }

Size Stage::getVisibleSize() const { return _view ? _view->getVisibleSize() : DEFAULT_VISIBLE_SIZE; }

Vec2 Stage::getVisibleOrigin() const { return _view ? _view->getVisibleOrigin() : Vec2::ZERO; }

// ---- frame loop ----

void Stage::stopAnimation() { _animating = false; }

void Stage::startAnimation() {
    _animating = true;
    _skipNextDelta = true;
}

void Stage::setRenderer(Renderer* renderer) {
    _renderer = renderer;
    _pictureInvalid = true;
}

bool Stage::keepPicture() {
    if (!_skipStillFrames || _pictureInvalid || !_lastDrawList || _lastListRenderer != _renderer || _drawnFrames == 0)
        return false;
    _keepingPicture = true;
    return true;
}

void Stage::invalidatePictureShowing(const Texture* texture) {
    if (!_lastDrawList || _lastDrawList->uses(texture)) _pictureInvalid = true;
}

int Stage::getDrawCallCount() const { return _renderer ? _renderer->getDrawCallCount() : 0; }

bool Stage::step(double seconds) {
    if (!_animating) {
        // Frozen: no scene switch and no time; only queued work and input (which may restart
        // the loop), and what they autoreleased.
        dispatchInput();
        AutoreleasePool::getInstance()->drain();
        return false;
    }
    applyPendingScene();
    dispatchInput();
    if (!_animating) {
        // The input stopped the loop (the application went to the background): no time passes.
        AutoreleasePool::getInstance()->drain();
        return false;
    }

    seconds = _skipNextDelta ? _animationInterval : std::max(0.0, seconds);
    _skipNextDelta = false;
    const float dt = static_cast<float>(seconds) * _scheduler.getTimeScale();

    getActionManager()->update(dt);
    _scheduler.update(dt);

    AutoreleasePool::getInstance()->drain();
    ++_totalFrames;
    return true;
}

void Stage::draw() {
    // Without a running scene (one was just popped or replaced) the last picture stays up
    // rather than flashing an empty frame.
    if (!_renderer || !_renderer->isDrawing() || !_runningScene) return;
    if (!_drawList) {
        _drawList = std::make_unique<DrawList>();
        _lastDrawList = std::make_unique<DrawList>();
    }
    RefPtr<Scene> drawing = _runningScene;
    _drawList->beginFrame(getVisibleSize(), Color4B{0, 0, 0, 255});
    drawing->visit(*_drawList, AffineTransform::IDENTITY, 1);
    _drawList->endFrame();
    // The renderer the last list went to may have been replaced since (a new window).
    const bool still = _keepingPicture || (_skipStillFrames && !_pictureInvalid && _renderer == _lastListRenderer &&
                                           *_drawList == *_lastDrawList);
    _keepingPicture = false;
    _pictureInvalid = false;
    _presentedLast = !still;
    if (still) {
        ++_stillFrames;
    } else {
        _drawList->replay(*_renderer);
        ++_drawnFrames;
        std::swap(_drawList, _lastDrawList);
        _lastListRenderer = _renderer;
    }
    _drawList->clear();  // lets go of the textures it held
    AutoreleasePool::getInstance()->drain();
}

void Stage::handOverDecodedTextures() {
    // One a frame: each is a copy of a whole picture into the renderer, which at a phone's
    // scale (the art resampled to 3 pixels a unit) is tens of megabytes.
    constexpr int TEXTURES_PER_FRAME = 1;
    if (_renderer && _renderer->isDrawing())
        TextureCache::getInstance()->handOverDecoded(_renderer, TEXTURES_PER_FRAME);
}

void Stage::mainLoop(double seconds) {
    handOverDecodedTextures();
    if (step(seconds)) draw();
}

int Stage::runFrame(double elapsedSeconds) {
    const double interval = _animationInterval > 0 ? _animationInterval : DEFAULT_ANIMATION_INTERVAL;
    handOverDecodedTextures();
    if (!_animating) {
        step(0);
        _pendingSeconds = 0;  // the time spent stopped is not made up
        return 0;
    }
    if (_skipNextDelta) {
        // Restarted: one step now, as if the time spent stopped had not passed.
        _pendingSeconds = interval;
    } else if (elapsedSeconds > 0) {
        // Beyond the catch-up limit a stall's backlog goes: the game pauses for the stall
        // instead of racing through it, and a slow machine cannot spiral into ever more steps.
        _pendingSeconds = std::min(_pendingSeconds + elapsedSeconds, MAX_CATCH_UP_SECONDS);
    }
    // A hair under a whole interval counts as one, so that frames of exactly the interval
    // never lose a step to rounding.
    const double due = interval * (1 - 1e-9);
    int steps = 0;
    while (_pendingSeconds >= due) {
        _pendingSeconds = std::max(0.0, _pendingSeconds - interval);
        if (!step(interval)) break;
        ++steps;
        if (_ended) break;
    }
    if (steps > 0 || _pictureInvalid) draw();
    return steps;
}

double Stage::getTimeToNextStep() const {
    const double interval = _animationInterval > 0 ? _animationInterval : DEFAULT_ANIMATION_INTERVAL;
    return std::max(0.0, interval - _pendingSeconds);
}

// ---- input ----

void Stage::postTouch(TouchPhase phase, int touchId, const Vec2& designPoint) {
    std::lock_guard<std::mutex> lock(_queueMutex);
    _input.push_back(InputEvent{InputEvent::TouchEvent, phase, touchId, designPoint, false, false});
}

void Stage::postBackKey() {
    std::lock_guard<std::mutex> lock(_queueMutex);
    _input.push_back(InputEvent{InputEvent::Back, TouchPhase::Began, 0, Vec2::ZERO, false, false});
}

void Stage::postFocus(bool focused, bool dropHeldInput) {
    std::lock_guard<std::mutex> lock(_queueMutex);
    _input.push_back(
        InputEvent{InputEvent::Focus, TouchPhase::Began, 0, Vec2::ZERO, focused, dropHeldInput && !focused});
}

void Stage::performInFrameThread(std::function<void()> work) {
    if (!work) return;
    std::lock_guard<std::mutex> lock(_queueMutex);
    _queued.push_back(std::move(work));
}

void Stage::dispatchInput() {
    // Taken out under the lock; what the callbacks post now waits for the next frame.
    std::vector<std::function<void()>> work;
    std::vector<InputEvent> input;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        if (_queued.empty() && _input.empty() && (_held.empty() || !_animating)) return;
        work.swap(_queued);
        // What waited for the loop to start comes first: it arrived first.
        input.swap(_held);
        input.insert(input.end(), _input.begin(), _input.end());
        _input.clear();
    }
    for (auto& job : work) job();
    for (const InputEvent& event : input) {
        switch (event.kind) {
            case InputEvent::TouchEvent:
            case InputEvent::Back:
                // A frozen game must not act on a tap (a leap started, its sound played): the
                // press waits for the loop, which a focus change in this same batch may stop.
                if (!_animating) {
                    _held.push_back(event);
                } else if (event.kind == InputEvent::Back) {
                    // A copy: the handler may replace itself.
                    if (auto handler = _backKeyHandler) handler();
                } else {
                    getTouchDispatcher()->dispatch(event.phase, event.touchId, event.point);
                }
                break;
            case InputEvent::Focus:
                if (event.dropHeld) _held.clear();
                if (auto handler = _focusHandler) handler(event.focused);
                break;
        }
    }
}

void Stage::reset() {
    // Scenes first, so their nodes unregister from the managers while those still work.
    if (_runningScene) _runningScene->onExit();
    std::vector<RefPtr<Scene>> scenes;
    scenes.swap(_stack);
    if (_runningScene && std::find(scenes.begin(), scenes.end(), _runningScene) == scenes.end())
        scenes.push_back(_runningScene);
    _runningScene = nullptr;
    _nextScene = nullptr;
    _sceneSwitchPending = false;
    for (auto& scene : scenes) scene->cleanup();
    scenes.clear();

    std::vector<std::function<void()>> work;
    std::vector<InputEvent> input;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        work.swap(_queued);
        input.swap(_input);
    }
    work.clear();
    _held.clear();
    _backKeyHandler = nullptr;
    _focusHandler = nullptr;

    AutoreleasePool::getInstance()->drain();
    _scheduler.removeAll();
    getActionManager()->removeAllActions();
    getTouchDispatcher()->removeAllListeners();
    AutoreleasePool::getInstance()->drain();

    _scheduler.setTimeScale(1);
    _animationInterval = DEFAULT_ANIMATION_INTERVAL;
    _animating = true;
    _skipNextDelta = false;
    _totalFrames = 0;
    _pendingSeconds = 0;
    _drawList.reset();
    _lastDrawList.reset();
    _lastListRenderer = nullptr;
    _pictureInvalid = true;
    _skipStillFrames = true;
    _presentedLast = false;
    _drawnFrames = 0;
    _stillFrames = 0;
    _ended = false;
    // The renderer belongs to whoever set it and may be gone by the next run.
    _renderer = nullptr;
}

}  // namespace engine
