#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"
#include "engine/core/View.h"
#include "engine/input/Touch.h"

namespace engine {

class ActionManager;
class DrawList;
class Renderer;
class Scene;
class Texture;
class TouchDispatcher;

// The scene stack and the frame loop. One step, in order:
//   1. apply a pending switch of the running scene (old leaves the stage, new enters);
//   2. run work queued from other threads, then dispatch input gathered since the last step
//      (touches, back key, focus changes);
//   3. dt = the step's time × the scheduler's time scale (read anew at every step);
//   4. actions advance by dt; 5. per-frame steps run by dt; then the autorelease pool drains.
// A frame first hands the renderer a few pictures decoded ahead (TextureCache::preload),
// then runs its steps, then draws the running scene once (skipped when the renderer does
// not draw, and when the draw list equals the last one drawn and nothing invalidated the
// picture), then drains the pool again.
//
// Platforms call runFrame with the real time elapsed since their previous frame: the stage
// runs as many whole frame intervals as the time gathered holds, so the game's speed follows
// the clock whatever the display's refresh rate, and every step is the same length, so runs
// replay exactly. Scripted frames (tests, tools) call mainLoop, one step of a given length.
// Stack calls change the stack at once: a popped or replaced scene is released within the
// call; the running scene switches at the next frame's step 1.
class Stage {
public:
    static Stage* getInstance();

    // ---- scene stack ----
    void runWithScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();  // popping the last scene ends the program
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return _runningScene.get(); }
    // Bottom to top.
    const std::vector<RefPtr<Scene>>& getSceneStack() const { return _stack; }
    void end();  // stop the program at the end of this frame
    bool isEnded() const { return _ended; }

    // ---- view ----
    View* getView() const { return _view.get(); }
    void setView(View* view);
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Size getWinSize() const { return getVisibleSize(); }

    // ---- frame loop ----
    void setAnimationInterval(double seconds) { _animationInterval = seconds; }
    double getAnimationInterval() const { return _animationInterval; }
    // Stopping freezes everything; the platform keeps calling mainLoop, which then does
    // nothing but run queued work and focus changes. Touches and back-key presses wait in the
    // queue until the loop starts again. The first frame after a restart is given the frame
    // interval, not the time spent stopped.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return _animating; }
    // The platform's frame, `elapsedSeconds` of real time after its previous one (any value;
    // a browser's frame callback passes the difference of its timestamps). Runs the whole
    // frame intervals the time gathered so far holds, at most MAX_CATCH_UP_SECONDS of them (a
    // longer stall drops its backlog rather than spiralling), then draws once when a step ran
    // or the picture was invalidated. Returns the number of steps run.
    int runFrame(double elapsedSeconds);
    // Real time until the next step is due (for platforms that sleep between frames).
    double getTimeToNextStep() const;
    // One step of exactly `seconds` (time scale applied), then a draw: scripted frames.
    void mainLoop(double seconds);
    // Steps run since the start (or the last reset).
    unsigned long getTotalFrames() const { return _totalFrames; }
    static constexpr double MAX_CATCH_UP_SECONDS = 0.25;

    // ---- still frames ----
    // The picture on screen no longer matches the last draw list (the window was exposed or
    // resized, a render texture shown on screen was drawn into): the next frame draws.
    void invalidatePicture() { _pictureInvalid = true; }
    // `texture` was drawn into: the picture on screen is stale if the last frame showed it. A
    // texture not on screen (a dialog's still picture still being made) leaves it as it is.
    void invalidatePictureShowing(const Texture* texture);
    // Called while the frame is being drawn: asks that the screen keep the picture it shows
    // (a dialog still making its picture over frames shows what was there until it is whole).
    // True when it can: the frame is then neither drawn nor presented. False when the picture
    // on screen is stale or still frames are drawn anyway; the caller then draws as usual.
    bool keepPicture();
    // Frames drawn and presented, and frames whose draw list equalled the last one (or that
    // kept the picture) and were neither drawn nor presented.
    unsigned long getDrawnFrames() const { return _drawnFrames; }
    unsigned long getStillFrames() const { return _stillFrames; }
    // Whether the last frame that drew presented a new picture.
    bool didPresentLastFrame() const { return _presentedLast; }
    // Off: every frame draws and presents (benchmarks that time drawing a still scene).
    void setStillFrameSkip(bool skip) { _skipStillFrames = skip; }

    Scheduler* getScheduler() { return &_scheduler; }
    ActionManager* getActionManager();
    TouchDispatcher* getTouchDispatcher();
    Renderer* getRenderer() const { return _renderer; }
    void setRenderer(Renderer* renderer);  // not owned
    // Draw calls of the last drawn frame.
    int getDrawCallCount() const;

    // ---- input (queued; dispatched at step 2 of the next frame) ----
    void postTouch(TouchPhase phase, int touchId, const Vec2& designPoint);
    void postBackKey();
    // false: background; true: foreground. Going to the background with `dropHeldInput`
    // forgets the touches and back-key presses not delivered yet (the host knows they are stale).
    void postFocus(bool focused, bool dropHeldInput = false);
    void setBackKeyHandler(std::function<void()> handler) { _backKeyHandler = std::move(handler); }
    // Called with false when the application goes to the background, true when it returns.
    void setFocusHandler(std::function<void(bool)> handler) { _focusHandler = std::move(handler); }
    // Thread-safe: `work` runs on the frame-loop thread at step 2 of the next frame.
    void performInFrameThread(std::function<void()> work);

    // Back to a fresh state: every scene released, scheduler, actions, listeners and queues
    // emptied, time scale 1, counters reset. For tests and a new launch.
    void reset();

private:
    Stage() = default;
    void applyPendingScene();
    void dispatchInput();
    bool step(double seconds);  // false: the loop is stopped and no time passed
    void draw();
    void handOverDecodedTextures();

    std::vector<RefPtr<Scene>> _stack;
    RefPtr<Scene> _runningScene;
    RefPtr<Scene> _nextScene;
    bool _sceneSwitchPending = false;
    bool _ended = false;
    RefPtr<View> _view;
    double _animationInterval = 1.0 / 60.0;
    bool _animating = true;
    bool _skipNextDelta = false;
    unsigned long _totalFrames = 0;
    double _pendingSeconds = 0;  // real time gathered and not yet stepped
    Scheduler _scheduler;
    Renderer* _renderer = nullptr;

    struct InputEvent {
        enum Kind { TouchEvent, Back, Focus } kind;
        TouchPhase phase;
        int touchId;
        Vec2 point;
        bool focused;
        bool dropHeld;
    };
    std::vector<InputEvent> _input;
    // Touches and back-key presses that arrived while the loop was stopped (frame thread only).
    std::vector<InputEvent> _held;
    std::function<void()> _backKeyHandler;
    std::function<void(bool)> _focusHandler;
    std::mutex _queueMutex;
    std::vector<std::function<void()>> _queued;

    std::unique_ptr<DrawList> _drawList;      // the frame being drawn
    std::unique_ptr<DrawList> _lastDrawList;  // the picture on screen
    Renderer* _lastListRenderer = nullptr;  // where the last list went
    bool _pictureInvalid = true;
    bool _skipStillFrames = true;
    bool _presentedLast = false;
    bool _keepingPicture = false;  // keepPicture was granted for the frame being drawn
    unsigned long _drawnFrames = 0;
    unsigned long _stillFrames = 0;
};

}  // namespace engine
