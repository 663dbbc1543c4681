#pragma once

#include <array>
#include <string>

// What the player has done over every run, for the statistics page: counted during a run where
// the game counts it, added to the totals in the store when the run ends. A missing or damaged
// stored value (not a number, or below zero) reads as zero; totals stop at the largest int.
class PlayerStats {
public:
    // Kill kinds: the enemy kind codes 0 to 5 (the kong counts as the orangutan it is), then
    // the watermelon.
    static constexpr int WATERMELON = 6;
    static constexpr int KINDS = 7;
    static const char* kindName(int kind);  // "bird", "fox", "monkey", "orangutan", "egg", "snake", "watermelon"

    struct Totals {
        int runs = 0;
        int seconds = 0;          // time played
        int totalScore = 0;
        int bestScore = 0;
        std::array<int, KINDS> kills{};
        int longestStreak = 0;    // kills in a row without a hit
        int furthestSeason = 0;   // 1 for the first season; 0 before any run
        int missions = 0;         // missions completed
        int doubleKills = 0;
        int tripleKills = 0;
    };

    static PlayerStats* getInstance();
    // The store key of each total: "stats.runs", "stats.kills.bird", ...
    static std::string key(const char* name);

    // A run begins: its own counts start from zero.
    void beginRun();
    void countKill(int kind);
    // A hit the shield took, or the fall: the streak of kills starts again.
    void breakStreak();
    void countSeason(int season);  // the season code the run has reached (0 first)
    void countMission();
    void countDoubleKill();
    void countTripleKill();
    // The run ended with `score` after `seconds`: its counts go into the store, once however
    // often the end is reported.
    void endRun(int score, float seconds);
    bool isRunOpen() const { return runOpen; }

    // The totals as stored.
    static Totals load();
    // The totals the run in progress has so far (not yet stored).
    const Totals& getRun() const { return run; }

private:
    PlayerStats() = default;

    Totals run;
    int streak = 0;  // kills since the last hit
    bool runOpen = false;
};
