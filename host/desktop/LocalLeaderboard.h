#pragma once

#include <string>
#include <vector>

// The desktop's stand-in for the hosted leaderboard: the player's best scores with the day each
// was reached, best first, kept in the store as integers ("leaderboard.N.score" and
// "leaderboard.N.date", N from 0, the date as YYYYMMDD).
class LocalLeaderboard {
public:
    static constexpr int CAPACITY = 6;

    struct Entry {
        int score;
        int date;  // YYYYMMDD, local time
        bool operator==(const Entry&) const = default;
    };

    // Best first. Entries that a hand-edited store left unusable (no score, a score not above
    // zero) are dropped and the rest put in order.
    static std::vector<Entry> load();
    // Keeps the score unless it is not above zero, already listed (the game submits its stored
    // best again each time the leaderboard opens), or below every entry of a full list.
    static bool submit(int score, int date);

    // The local day, or the day set by setToday (a headless run must not depend on the clock).
    static int today();
    // 0 goes back to the clock.
    static void setToday(int date);
    static std::string formatDate(int date);  // "2024-05-01"

    static std::string scoreKey(int rank);
    static std::string dateKey(int rank);

private:
    static void save(const std::vector<Entry>& entries);
};
