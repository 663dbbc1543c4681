#include "game/autoplay/RunRecorder.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Stage.h"
#include "engine/core/Store.h"
#include "engine/input/Touch.h"
#include "game/autoplay/PlaybackPause.h"
#include "game/autoplay/StateHash.h"
#include "game/missions/MyAchievement.h"
#include "game/play/GameData.h"
#include "game/play/GameScene.h"

using namespace engine;

namespace {

uint64_t drawSeed() {
    const auto high = static_cast<uint64_t>(Random::next() * 4294967296.0);
    const auto low = static_cast<uint64_t>(Random::next() * 4294967296.0);
    return (high << 32) | low;
}

void postTap(int id) {
    Stage* stage = Stage::getInstance();
    const Size visible = stage->getVisibleSize();
    // The middle of the screen, clear of the overlay's pause button.
    const Vec2 point(visible.width / 2, visible.height / 2);
    stage->postTouch(TouchPhase::Began, id, point);
    stage->postTouch(TouchPhase::Ended, id, point);
}

}  // namespace

RunRecorder* RunRecorder::getInstance() {
    static RunRecorder* instance = new RunRecorder();  // lives for the whole process
    return instance;
}

void RunRecorder::reset() {
    active = nullptr;
    current = Replay();
    stats = RunStats();
    nextSeed.reset();
    armed.reset();
    playback.reset();
    nextEvent = 0;
    keeping = true;
    keepThisRun = true;
    ended = false;
    replayStore = ScratchStore();  // forgotten, not restored: the store in use stays
}

void RunRecorder::playNext(const Replay& replay) {
    armed = replay;
    nextSeed.reset();
}

void RunRecorder::prepareReplay(const Replay& replay) {
    ScratchStore::Values values = Store::getInstance()->getValues();
    values.erase(GameData::KEY_HIGH_SCORE);
    values.erase(MyAchievement::KEY);
    if (replay.bestScore >= 0) values[GameData::KEY_HIGH_SCORE] = Store::Value{false, replay.bestScore};
    if (replay.lastMission >= 0) values[MyAchievement::KEY] = Store::Value{false, replay.lastMission};
    if (!replayStore.isActive()) keepingBeforeReplay = keeping;
    replayStore.begin(values);
    GameScene::setFirstPlay(false);  // the help page's time is in the replay
    keeping = false;
    playNext(replay);
}

void RunRecorder::beginRun(GameScene* scene) {
    if (active && active != scene) finish(Replay::End::Left);
    active = scene;
    ended = false;
    ++runCount;
    playback = std::move(armed);
    armed.reset();
    nextEvent = 0;

    uint64_t seed = 0;
    if (playback) {
        seed = playback->seed;
    } else if (nextSeed) {
        seed = *nextSeed;
    } else if (Random::getDrawCount() == 0) {
        seed = Random::getSeed();  // freshly seeded (the program's --seed): the run keeps it
    } else {
        seed = drawSeed();
    }
    nextSeed.reset();
    Random::seed(seed);

    Store* store = Store::getInstance();
    const Size visible = Stage::getInstance()->getVisibleSize();
    current = Replay();
    current.seed = seed;
    current.visibleWidth = visible.width;
    current.visibleHeight = visible.height;
    // Outside these ranges only a hand-edited store goes; the game reads those as the nearest.
    current.bestScore = std::clamp(store->getIntegerForKey(GameData::KEY_HIGH_SCORE, -1), -1, GameData::MAX_SCORE);
    current.lastMission = std::clamp(store->getIntegerForKey(MyAchievement::KEY, -1), -1, MyAchievement::COUNT - 1);
    keepThisRun = keeping && !playback;
    stats.begin(current.lastMission);
    // Taps that reached the play scene before its first step arrive in its first frame.
    continuePlayback();
}

bool RunRecorder::acceptTap(GameScene*, const Touch* touch) {
    if (!active || ended) return true;
    if (playback && (!touch || touch->getId() != PLAYBACK_TOUCH_ID)) return false;
    current.events.push_back(Replay::Entry{current.frames, Replay::Event::Tap});
    return true;
}

void RunRecorder::onFrame(GameScene* scene) {
    if (scene != active || ended) return;
    ++current.frames;
    stats.observe();
    continuePlayback();
}

void RunRecorder::continuePlayback() {
    if (!playback || !active || ended) return;
    const std::vector<Replay::Entry>& events = playback->events;
    while (nextEvent < events.size() && events[nextEvent].frame <= current.frames) {
        const Replay::Entry entry = events[nextEvent++];
        if (entry.kind == Replay::Event::Tap) {
            postTap(PLAYBACK_TOUCH_ID);
            continue;
        }
        // The play scene leaves the stage next frame; what follows at this frame is posted once
        // the stand-in dialog has gone again. (Nothing can cover a run before its first step.)
        if (entry.frame == current.frames && current.frames > 0) {
            Stage::getInstance()->pushScene(PlaybackPause::createScene());
            return;
        }
    }
}

Replay RunRecorder::snapshot() const {
    Replay now = current;
    if (active && !ended) {
        now.score = GameData::getInstance()->getScore();
        now.endHash = StateHash::compute();
    }
    return now;
}

void RunRecorder::onKill(GameScene* scene, int kind, bool kong) {
    if (scene == active && !ended) stats.onKill(kind, kong);
}

void RunRecorder::onPack(GameScene* scene) {
    if (scene == active && !ended) stats.onPack();
}

void RunRecorder::onSuspend(GameScene* scene) {
    if (scene != active || ended) return;
    // Only a dialog covering the run is part of it: one pushed over it leaves the run's scene in
    // the stack. A scene that leaves for good (home, retry) is not covered, it is gone; its run
    // ends as it stood, whether a dialog had covered it before (pause, then home) or not.
    const Stage* stage = Stage::getInstance();
    const Node* root = scene;
    while (root->getParent()) root = root->getParent();
    bool inStack = false;
    for (const auto& stacked : stage->getSceneStack()) inStack = inStack || stacked.get() == root;
    if (!inStack) return;
    current.events.push_back(Replay::Entry{current.frames, Replay::Event::Suspend});
}

void RunRecorder::onGameOver(GameScene* scene) {
    if (scene != active || ended) return;
    stats.observe();
    finish(Replay::End::GameOver);
}

void RunRecorder::endRun(GameScene* scene) {
    if (scene != active) return;
    finish(Replay::End::Left);
    active = nullptr;
    const bool wasPlayback = playback.has_value();
    playback.reset();
    // The replayed run is over: what the player plays next is theirs again, saved and kept.
    if (wasPlayback && replayStore.isActive()) {
        replayStore.end();
        keeping = keepingBeforeReplay;
    }
}

void RunRecorder::finish(Replay::End end) {
    if (ended || !active) return;
    ended = true;
    current.end = end;
    current.score = GameData::getInstance()->getScore();
    current.endHash = StateHash::compute();
    if (keepThisRun && onRunFinished) onRunFinished(current);
}
