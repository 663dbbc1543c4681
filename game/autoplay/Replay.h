#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One recorded run: what it started from (the seed, the screen height, the stored best score
// and mission position, which change how a run plays), what the player did (taps and the
// moments the run was covered by a dialog, by run frame), and how it ended.
//
// File layout (little-endian), version 1:
//   "TSRP"  u8 version  u8 flags  u16 zero
//   u64 seed  f32 visible width  f32 visible height  i32 best score  i32 last mission
//   u32 run frames  i32 score  u8 end  u64 end state hash
//   u32 event count, then per event one varint: (frames since the previous event) * 2 + kind,
//   in its shortest encoding
//   u64 FNV-1a of every byte before it
// Every number is checked against what the game can hold (ScreenLimits, the score and mission
// ranges, the limits below) before a replay is played.
// A tap a second apart takes one or two bytes.
class Replay {
public:
    static constexpr uint8_t VERSION = 1;
    // A one-hour run takes about 10 KB and 216,000 frames; these allow a day of play and refuse
    // what no run can hold before any of it is read.
    static constexpr size_t MAX_FILE_BYTES = 4u << 20;
    static constexpr uint32_t MAX_FRAMES = 24u * 3600 * 60;
    static constexpr uint32_t MAX_EVENTS = 1'000'000;
    // Taps and covers that reach the play scene in one frame (one finger, the odd double tap).
    static constexpr uint32_t MAX_EVENTS_PER_FRAME = 8;

    enum class Event : uint8_t { Tap = 0, Suspend = 1 };
    enum class End : uint8_t { Unfinished = 0, GameOver = 1, Left = 2 };
    // Set by older builds when a run was stepped with measured frame times: it may not play
    // back exactly. Runs now always step by the fixed interval; the bit is still read.
    static constexpr uint8_t FLAG_UNEVEN_FRAMES = 1;

    struct Entry {
        uint32_t frame = 0;  // run frames (play-scene steps) before the event
        Event kind = Event::Tap;
        bool operator==(const Entry&) const = default;
    };

    uint8_t flags = 0;
    uint64_t seed = 0;
    float visibleWidth = 480;
    float visibleHeight = 800;
    int32_t bestScore = -1;    // the stored best score when the run began; -1: none
    int32_t lastMission = -1;  // the last completed mission when the run began; -1: none
    uint32_t frames = 0;
    int32_t score = 0;
    End end = End::Unfinished;
    uint64_t endHash = 0;
    std::vector<Entry> events;

    bool operator==(const Replay&) const = default;

    std::string serialise() const;
    // False, with a reason, for anything but a whole, undamaged file of a known version.
    static bool parse(const std::string& bytes, Replay& out, std::string* error = nullptr);

    // Replaces `path` whole (AtomicFile): a crash or a link at the temporary name cannot harm it.
    bool save(const std::string& path, std::string* error = nullptr) const;
    static bool load(const std::string& path, Replay& out, std::string* error = nullptr);

    static const char* endName(End end);
    int countTaps() const;
};
