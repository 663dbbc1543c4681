#pragma once

#include <cstddef>
#include <string>

class GameScene;

// A play scene at peak load, built for real on the real assets: level 120 (every spawn delay at
// its minimum, time scale 1.25), a wave of twelve enemies on both stalks with monkeys about to
// throw, watermelons in flight, the shield up and a streak trail shed behind the panda, the
// spawn director still running. Within every wave, measured like any frame, three enemies'
// kill bursts go off (frame KILL_FRAME) and the season changes (frame SEASON_FRAME: the art
// swap of a season change mid-run, with its new stalks, backdrop and weather). The wave is staged again before every batch of frames, so that
// nothing reaches the panda and the load stays the same for as long as frames are measured;
// staging is not part of a measured frame.
class PeakPlay {
public:
    // Frames a wave lasts: in a third of a second nothing crosses the gap to the panda.
    static constexpr int FRAMES_PER_WAVE = 20;
    static constexpr int LEVEL = 120;
    static constexpr int KILL_FRAME = 4;
    static constexpr int SEASON_FRAME = 9;

    struct Load {
        int level = 0;
        size_t enemies = 0, watermelons = 0, items = 0, knots = 0, laundryLines = 0;
        size_t fragments = 0, popUps = 0;
        bool shield = false;
        bool trail = false;
        int trailLevel = 0;
        long nodes = 0;
    };

    // Multiplies the load from the next stage() on: `factor` copies of the wave and of the
    // melons in flight, and the trail's fragments shed `factor` times a frame (the extra ones
    // beside the panda's, as part of the frame). 1 is the peak load itself.
    void setLoadFactor(int factor) { loadFactor = factor < 1 ? 1 : factor; }
    int getLoadFactor() const { return loadFactor; }

    // Builds the scene on the stage the BenchWorld prepared, raises the level, stages the first
    // wave and runs warm-up waves so that the trail's fragments reach their steady number.
    // `trailLevel` 2 sheds a fragment on every frame, 1 on about seven frames in ten.
    bool build(int trailLevel, std::string* error);
    // Clears the wave of the last batch and stages a fresh one (not a measured frame).
    void stage();
    // One frame of the game, as the platform runs it.
    void frame();
    // A wave: stage(), then FRAMES_PER_WAVE frames.
    void wave();

    Load load() const;
    GameScene* scene() const { return play; }

private:
    GameScene* play = nullptr;
    int trailLevel = 2;
    int frameOfWave = 0;
    int season = 0;
    int loadFactor = 1;
};
