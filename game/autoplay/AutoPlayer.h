#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"

class GameScene;

// The bot: decides, once a frame, whether a tap now is what a good player would do. It sees
// only what the screen shows: the live pool lists (positions, velocities, sizes, kinds), the
// panda's state, its shield and extra life, and the time scale. It never reads the random
// source or an enemy's hidden timers (a hovering bird's dive, a fox's dash): those it sees
// when they happen.
//
// How it decides: every object on the screen is moved forward frame by frame with its current
// velocity (and gravity for watermelons, the turn at the edges for foxes), and the panda's
// leap arc, a 0.6 s quadratic curve (72,150)->(240,250)->(408,150), is laid over them. A small
// search over "leap at frame k" plans (with the leaps that follow a landing) scores each plan:
// a deadly contact ends it, a used shield costs, a kill or a shield pack gains. The first frame
// of the best plan tells whether to tap now.
class AutoPlayer {
public:
    // How far ahead it looks, in game seconds.
    static constexpr float HORIZON = 1.6f;
    static constexpr float LEAP_DURATION = 0.6f;
    static constexpr float LEAP_CONTROL_Y = 250;

    AutoPlayer();

    // Whether to tap in the coming frame. False when there is no run, the run is over, or the
    // panda cannot leap now (mid-leap, falling, in a bonus form).
    bool wantsTap();
    bool wantsTap(GameScene* scene);

    // The panda's leap box `elapsed` game seconds into a leap from the left stalk (or the
    // right one), as the game tests it.
    static engine::Rect leapBox(bool fromLeft, float elapsed);
    static engine::Rect climbBox(bool left);

    // Frames planned in the last decision (0 when no search was needed), for tests.
    int getLastPlanFrames() const { return lastPlanFrames; }
    int getLastBestValue() const { return lastBestValue; }

private:
    enum class Role { Killable, Deadly, Pack };
    struct Track {
        Role role;
        int first = 0;  // first frame with a box in the panda's band
        int count = 0;  // frames from `first` with a box
        uint32_t boxes = 0;  // index of the first box in `boxStore`
        int reward = 0;
    };

    void observe();
    void addTrack(Role role, int reward, const std::vector<engine::Rect>& path);
    const engine::Rect* boxAt(const Track& track, int frame) const;
    int plan(int frame, bool left, int protection, uint64_t gone, bool* leapBest);
    int climbOutcome(int frame, bool left, int& protection, uint64_t& gone, bool& dead);
    int leapOutcome(int start, bool fromLeft, int& protection, uint64_t& gone, int& deathFrame);

    struct MemoEntry {
        uint32_t stamp = 0;
        uint64_t key = 0;
        uint64_t gone = 0;
        int value = 0;
    };
    int* findMemo(int frame, bool left, int protection, uint64_t gone, bool& found);

    float step = 1.0f / 60;     // game seconds per frame now
    int frames = 0;             // horizon in frames
    int leapFrames = 0;         // frames spent in the air
    int quietFrames = 0;        // frames the panda cannot be touched (recovering)
    std::vector<Track> tracks;
    std::vector<engine::Rect> boxStore;
    std::vector<engine::Rect> path;  // scratch
    // Per frame: the objects whose box is in the band of the panda's boxes.
    std::vector<std::vector<int>> inBand;
    std::vector<MemoEntry> memo;
    uint32_t stamp = 0;
    int lastPlanFrames = 0;
    int lastBestValue = 0;
};
