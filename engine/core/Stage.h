#pragma once

#include <functional>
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
class Renderer;
class Scene;
class TouchDispatcher;

// The scene stack and the frame loop. One frame (mainLoop), in order:
//   1. apply a pending switch of the running scene (old leaves the stage, new enters);
//   2. run work queued from other threads, then dispatch input gathered since the last frame
//      (touches, back key, focus changes);
//   3. dt = measured frame time × the scheduler's time scale;
//   4. actions advance by dt; 5. per-frame steps run by dt;
//   6. draw the running scene (skipped when the renderer does not draw);
//   7. drain the autorelease pool.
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
    // nothing but apply queued work and input. The first frame after a restart is given the
    // frame interval, not the time spent stopped.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return _animating; }
    void mainLoop(double measuredSeconds);
    unsigned long getTotalFrames() const { return _totalFrames; }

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
    void postFocus(bool focused);  // false: background; true: foreground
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
    Scheduler _scheduler;
    Renderer* _renderer = nullptr;

    struct InputEvent {
        enum Kind { TouchEvent, Back, Focus } kind;
        TouchPhase phase;
        int touchId;
        Vec2 point;
        bool focused;
    };
    std::vector<InputEvent> _input;
    std::function<void()> _backKeyHandler;
    std::function<void(bool)> _focusHandler;
    std::mutex _queueMutex;
    std::vector<std::function<void()>> _queued;
};

}  // namespace engine
