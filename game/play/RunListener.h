#pragma once

class GameScene;
namespace engine { class Touch; }

// What a play scene tells whoever watches its runs (the run recorder, which records every run
// as a replay and plays replays back): all of it through this one interface, set once for the
// process (GameScene::setRunListener). Each call names the scene, so a listener can tell a run
// from an older scene still going away.
class RunListener {
public:
    virtual ~RunListener() = default;

    // The scene is built, before its first frame.
    virtual void beginRun(GameScene* scene) = 0;
    // A touch reached the play scene; false: ignore it (a live finger during a replay).
    virtual bool acceptTap(GameScene* scene, const engine::Touch* touch) = 0;
    // The scene finished a frame's step.
    virtual void onFrame(GameScene* scene) = 0;
    // A dialog covers the scene, or it leaves the stage.
    virtual void onSuspend(GameScene* scene) = 0;
    // A kill or a shield pack by the panda (an enemy kind or the watermelon kind).
    virtual void onKill(GameScene* scene, int kind, bool kong) = 0;
    virtual void onPack(GameScene* scene) = 0;
    virtual void onGameOver(GameScene* scene) = 0;
    // The run under way is the player's own (not a replay, not the attract mode's): what it
    // scores is kept.
    virtual bool isPlayersRun() const = 0;
    // A recorded run is being played back: the viewer's own pauses would change it.
    virtual bool isPlayingBack() const = 0;
    // The scene goes.
    virtual void endRun(GameScene* scene) = 0;
};
