/*
 * Plays frame animations from two parallel lists, one of positions in the frame list and one of
 * durations, with currentFrame pointing into both. The animate() overloads funnel into the one
 * that takes listeners, which fills the lists and shows the first step; update() then moves along
 * them. Emptying the lists is what stops playback, and isAnimating() reads that state.
 */
#include "game/sprites/AnimatedSprite.h"

AnimatedSprite* AnimatedSprite::create(const FrameList& frameList) {
    auto* sprite = new AnimatedSprite();
    sprite->init(frameList);
    sprite->autorelease();
    return sprite;
}

bool AnimatedSprite::init(const FrameList& frameList) {
    engine::Sprite::init();
    frames.assign(frameList.begin(), frameList.end());
    // Room for a step per frame (and the one extra duration animate() may be given), so that
    // starting an animation later, in the middle of play, does not allocate.
    frameIndexes.reserve(frames.size() + 1);
    frameDurations.reserve(frames.size() + 1);
    if (!frames.empty()) setSpriteFrame(frames[0].get());
    currentFrame = 0;
    loop = 0;
    elapsed = 0;
    startAnimateListener = nullptr;
    changeFrameAnimateListener = nullptr;
    endAnimateListener = nullptr;
    return true;
}

AnimatedSprite::~AnimatedSprite() { frames.clear(); }

engine::SpriteFrame* AnimatedSprite::getFrame(int index) const {
    if (index < 0 || index >= static_cast<int>(frames.size())) return nullptr;
    return frames[index].get();
}

void AnimatedSprite::showFrame(int index) {
    if (auto* frame = getFrame(index)) setSpriteFrame(frame);
}

// Restarts from the first step, replacing the lists, loop count and listeners of whatever was
// playing. The start listener runs after the first picture is set, and not at all when there are
// no steps.
void AnimatedSprite::animate(const std::vector<double>& durations, const std::vector<int>& indexes,
                             int loopCount, const Listener& onStart,
                             const ChangeFrameListener& onChangeFrame, const Listener& onEnd) {
    frameDurations = durations;
    frameIndexes = indexes;
    loop = loopCount;
    startAnimateListener = onStart;
    changeFrameAnimateListener = onChangeFrame;
    endAnimateListener = onEnd;
    // Cuts both lists to the shorter length, so 3 indexes with 2 durations play 2 steps. update()
    // uses one position for both and relies on the equal sizes.
    if (frameIndexes.size() > frameDurations.size()) {
        frameIndexes.resize(frameDurations.size());
    } else {
        frameDurations.resize(frameIndexes.size());
    }
    elapsed = 0;
    currentFrame = 0;
    if (frameIndexes.empty()) return;  // nothing to play; callers always give a step
    showFrame(frameIndexes[0]);
    if (startAnimateListener) startAnimateListener(this);
}

// Passing null listeners clears those set earlier, so the listener setters must be called after
// this, not before.
void AnimatedSprite::animate(const std::vector<double>& durations, const std::vector<int>& indexes,
                             int loopCount) {
    animate(durations, indexes, loopCount, nullptr, nullptr, nullptr);
}

// The argument's type picks the overload: true becomes -1 and repeats forever, while the integer 1
// means one repeat.
void AnimatedSprite::animate(const std::vector<double>& durations, const std::vector<int>& indexes,
                             bool loopForever) {
    animate(durations, indexes, loopForever ? -1 : 0);
}

// With 5 frames, from 1 and to 3, the indexes are 1, 2, 3 and there are 4 durations.
void AnimatedSprite::animate(double duration, int from, int to, int loopCount) {
    std::vector<double> durations;
    std::vector<int> indexes;
    // The durations may end one longer than the indexes; animate() trims them.
    for (int i = 0; i < static_cast<int>(frames.size()); ++i) {
        durations.push_back(duration);
        if (from + i > to) break;
        indexes.push_back(from + i);
    }
    animate(durations, indexes, loopCount);
}

void AnimatedSprite::animate(double duration, bool loopForever) {
    std::vector<double> durations(frames.size(), duration);
    std::vector<int> indexes;
    for (int i = 0; i < static_cast<int>(frames.size()); ++i) indexes.push_back(i);
    animate(durations, indexes, loopForever);
}

void AnimatedSprite::setCurrentFrame(int n) {
    currentFrame = n;
    showFrame(n);
}

void AnimatedSprite::setVisible(bool visible) {
    engine::Sprite::setVisible(visible);
    // No listener is told, and showing the sprite again does not resume playback.
    if (!visible) {
        frameIndexes.clear();
        frameDurations.clear();
    }
}

void AnimatedSprite::onEnter() {
    engine::Sprite::onEnter();
    scheduleUpdate();
}

void AnimatedSprite::onExit() {
    engine::Sprite::onExit();
}

void AnimatedSprite::update(float dt) {
    if (frameDurations.empty()) return;
    elapsed += dt;
    // With a duration of 0.1 and a dt of 0.04, the step ends on the third update, at 0.12.
    if (frameDurations[currentFrame] > static_cast<double>(elapsed)) return;
    // At most one step per frame; the time beyond the step's duration is dropped.
    elapsed = 0;
    ++currentFrame;
    int next;
    const int length = static_cast<int>(frameIndexes.size());
    if (currentFrame < length) {
        next = frameIndexes[currentFrame];
    } else if (loop < 0) {
        currentFrame = 0;
        next = frameIndexes[0];
    } else {
        // Counts down the repeats: with loop at 1, the first pass ends at 0 and starts over, the
        // second ends at -1 and finishes.
        --loop;
        if (loop < 0) {
            currentFrame = length - 1;
            next = frameIndexes[currentFrame];
            // Cleared before the listeners run, so an animation started by the end listener keeps
            // its lists. next is read first because it comes from the list being emptied.
            frameIndexes.clear();
            frameDurations.clear();
            // Keep ourselves alive: the end listener may remove this sprite from its parent.
            engine::RefPtr<AnimatedSprite> self(this);
            if (endAnimateListener) endAnimateListener(this);
            if (changeFrameAnimateListener) changeFrameAnimateListener(this, next);
            showFrame(next);
            return;
        } else {
            currentFrame = 0;
            next = frameIndexes[0];
        }
    }
    if (changeFrameAnimateListener) changeFrameAnimateListener(this, next);
    showFrame(next);
}
