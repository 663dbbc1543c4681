#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "game/autoplay/Replay.h"
#include "game/autoplay/RunStats.h"
#include "game/autoplay/ScratchStore.h"
#include "game/play/RunListener.h"

class GameScene;
namespace engine { class Touch; }

// Records every run as a replay and plays replays back. The play scene tells it when a run
// begins (it then re-seeds the random source with the run's seed), when a tap reaches the
// play scene, when the play scene finishes a frame, when a dialog covers it, when the game is
// over and when the scene goes. Frames are counted in play-scene steps from the run's first
// one, so time spent under a dialog does not count.
//
// Playing back, the recorder re-seeds with the replay's seed, posts each tap through the
// stage's input queue so that it arrives at the frame it arrived at first, and covers the play
// scene for a frame wherever a dialog covered it (the frame loop's order of steps changes when
// a scene comes back, so that must happen at the same frame too). Live fingers are ignored.
class RunRecorder : public RunListener {
public:
    // Touches posted by a replay, and by the attract mode's bot, carry their own ids.
    static constexpr int PLAYBACK_TOUCH_ID = 91;
    static constexpr int AUTOPILOT_TOUCH_ID = 90;

    static RunRecorder* getInstance();

    // ---- what the play scene tells it ----
    void beginRun(GameScene* scene) override;
    bool acceptTap(GameScene* scene, const engine::Touch* touch) override;
    void onFrame(GameScene* scene) override;
    void onSuspend(GameScene* scene) override;
    void onKill(GameScene* scene, int kind, bool kong) override;
    void onPack(GameScene* scene) override;
    void onGameOver(GameScene* scene) override;
    void endRun(GameScene* scene) override;
    // The program is closing with a run in progress: it ends here, as if its scene went.
    void leaveRun() { finish(Replay::End::Left); }
    // Posts what is due at this frame of a replay (the stand-in for a dialog calls it when it
    // has gone).
    void continuePlayback();

    // ---- control ----
    // The next run's seed (once); without one, a run seeded freshly keeps that seed and a later
    // run draws its seed from the random source.
    void setNextSeed(uint64_t seed) { nextSeed = seed; }
    // The next run plays `replay` back. The run's start (stored best score, mission position,
    // screen size) is the caller's to set up.
    void playNext(const Replay& replay);
    // Everything for the next run to play `replay` back, but the play scene: a store in memory
    // holding the replay's best score and mission position (the player's store is never
    // written by a replay), no help page, the run not kept. The caller then builds the play
    // scene, with no other play scene alive. When that scene goes, the player's store and
    // keeping come back: later runs in the process save as usual.
    void prepareReplay(const Replay& replay);
    // Runs begun while this is off are not handed to the finished-run listener (attract mode,
    // replays).
    void setKeeping(bool keep) { keeping = keep; }
    bool isKeeping() const { return keeping; }
    // The run in progress is the player's own: neither a replay nor the attract run.
    bool isPlayersRun() const override { return active != nullptr && keepThisRun; }
    using Listener = std::function<void(const Replay&)>;
    void setOnRunFinished(Listener listener) { onRunFinished = std::move(listener); }

    // ---- state ----
    bool isRunActive() const { return active != nullptr; }
    // The run in progress, or the last one, has ended (game over, or its scene went).
    bool isRunOver() const { return ended; }
    // Runs begun since the process started.
    uint64_t getRunCount() const { return runCount; }
    bool isPlayingBack() const override { return playback.has_value(); }
    uint32_t getRunFrame() const { return current.frames; }
    // The run in progress, or the last one.
    const Replay& getRecording() const { return current; }
    // The recording as of now: a run in progress with its score and state hash of this moment.
    Replay snapshot() const;
    const RunStats& getStats() const { return stats; }
    // The frames the replay being played covers (0 when none).
    uint32_t getPlaybackFrames() const { return playback ? playback->frames : 0; }
    // Back to no run, no replay, keeping on (tests).
    void reset();

private:
    RunRecorder() = default;
    void finish(Replay::End end);

    GameScene* active = nullptr;
    Replay current;
    RunStats stats;
    std::optional<uint64_t> nextSeed;
    std::optional<Replay> armed;     // to play at the next run
    std::optional<Replay> playback;  // playing now
    size_t nextEvent = 0;
    bool keeping = true;
    bool keepingBeforeReplay = true;
    bool keepThisRun = true;
    bool ended = false;
    uint64_t runCount = 0;
    Listener onRunFinished;
    ScratchStore replayStore;
};
