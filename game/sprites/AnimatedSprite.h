#pragma once

#include <functional>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

// A sprite that plays its own frame-by-frame animations: a sequence of positions in a fixed
// frame list, each shown for its own duration, once, n more times, or forever. Driven by its
// own per-frame step, so it follows the time scale and stops while off the stage.
class AnimatedSprite : public engine::Sprite {
public:
    using Listener = std::function<void(AnimatedSprite*)>;
    using ChangeFrameListener = std::function<void(AnimatedSprite*, int)>;
    using FrameList = std::vector<engine::SpriteFrame*>;

    static AnimatedSprite* create(const FrameList& frames);
    virtual bool init(const FrameList& frames);

    void animate(const std::vector<double>& durations, const std::vector<int>& indexes, int loop,
                 const Listener& onStart, const ChangeFrameListener& onChangeFrame,
                 const Listener& onEnd);
    void animate(const std::vector<double>& durations, const std::vector<int>& indexes, int loop);
    void animate(const std::vector<double>& durations, const std::vector<int>& indexes, bool loop);
    void animate(double duration, int from, int to, int loop);
    void animate(double duration, bool loop);

    void setCurrentFrame(int n);
    virtual int getCurrentFrame() const { return currentFrame; }
    virtual int getLoop() const { return loop; }
    bool isAnimating() const { return !frameDurations.empty(); }
    size_t getFrameCount() const { return frames.size(); }
    engine::SpriteFrame* getFrame(int index) const;

    virtual Listener getStartAnimateListener() const { return startAnimateListener; }
    virtual void setStartAnimateListener(const Listener& l) { startAnimateListener = l; }
    virtual ChangeFrameListener getChangeFrameAnimateListener() const { return changeFrameAnimateListener; }
    virtual void setChangeFrameAnimateListener(const ChangeFrameListener& l) { changeFrameAnimateListener = l; }
    virtual Listener getEndAnimateListener() const { return endAnimateListener; }
    virtual void setEndAnimateListener(const Listener& l) { endAnimateListener = l; }

    // Hiding stops the animation on the frame shown.
    void setVisible(bool visible) override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

protected:
    AnimatedSprite() = default;
    ~AnimatedSprite() override;
    void showFrame(int index);

    std::vector<engine::RefPtr<engine::SpriteFrame>> frames;
    std::vector<int> frameIndexes;
    std::vector<double> frameDurations;
    int currentFrame = 0;
    int loop = 0;
    float elapsed = 0;
    Listener startAnimateListener;
    ChangeFrameListener changeFrameAnimateListener;
    Listener endAnimateListener;
};
