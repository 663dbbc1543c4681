/*
 * Gathers one run's counts in memory and merges them into the key-value store when the run ends.
 * beginRun resets and opens the run, the count methods change `run` and `streak` alone, and endRun
 * fills in score and time, then merges and closes, so a repeated endRun does nothing until the
 * next beginRun. Both endRun and load go through eachTotal, which keeps the keys written and the
 * keys read the same.
 */
#include "game/play/PlayerStats.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Store.h"

using engine::Store;

namespace {

const char* const kKindNames[PlayerStats::KINDS] = {"bird", "fox", "monkey", "orangutan",
                                                    "egg", "snake", "watermelon"};

// Negative numbers are raised to zero here, so add never gets a negative operand from the store.
int read(const Store* store, const std::string& key) {
    const auto& values = store->getValues();
    const auto found = values.find(key);
    if (found == values.end() || found->second.isBool) return 0;
    return std::max(0, found->second.number);
}

// The test is rearranged because a + b itself could overflow, which is undefined for int. It holds
// for b of zero or more; a negative b would overflow INT_MAX - b instead.
int add(int a, int b) { return a > INT_MAX - b ? INT_MAX : a + b; }

// Every stored total with its key, for reading and writing alike.
template <typename Totals, typename Visit>
void eachTotal(Totals& t, Visit visit) {
    // The flag picks the merge in endRun: true keeps the larger value, false adds. With 50 stored
    // and 30 from the run, "best" stays 50 while "total" becomes 80.
    visit("runs", t.runs, false);
    visit("time", t.seconds, false);
    visit("total", t.totalScore, false);
    visit("best", t.bestScore, true);
    for (int kind = 0; kind < PlayerStats::KINDS; ++kind)
        visit(kKindNames[kind], t.kills[static_cast<size_t>(kind)], false);
    visit("streak", t.longestStreak, true);
    visit("season", t.furthestSeason, true);
    visit("missions", t.missions, false);
    visit("double", t.doubleKills, false);
    visit("triple", t.tripleKills, false);
}

// Kill kinds are told apart by their text alone: "fox" gives "stats.kills.fox", "runs" gives
// "stats.runs". A new total must therefore not share its name with a kind.
std::string totalKey(const char* name) {
    const std::string plain(name);
    for (int kind = 0; kind < PlayerStats::KINDS; ++kind)
        if (plain == kKindNames[kind]) return "stats.kills." + plain;
    return "stats." + plain;
}

}  // namespace

const char* PlayerStats::kindName(int kind) { return kind >= 0 && kind < KINDS ? kKindNames[kind] : ""; }

PlayerStats* PlayerStats::getInstance() {
    static PlayerStats instance;
    return &instance;
}

std::string PlayerStats::key(const char* name) { return totalKey(name); }

void PlayerStats::beginRun() {
    run = Totals{};
    run.runs = 1;
    run.furthestSeason = 1;
    streak = 0;
    runOpen = true;
}

void PlayerStats::countKill(int kind) {
    if (kind < 0 || kind >= KINDS) return;
    run.kills[static_cast<size_t>(kind)] = add(run.kills[static_cast<size_t>(kind)], 1);
    streak = add(streak, 1);
    run.longestStreak = std::max(run.longestStreak, streak);
}

// The longest streak stays: four kills, a hit and two more kills leave it at 4.
void PlayerStats::breakStreak() { streak = 0; }

// Codes count from 0 but the total from 1, so code 2 is kept as 3.
void PlayerStats::countSeason(int season) { run.furthestSeason = std::max(run.furthestSeason, season + 1); }

void PlayerStats::countMission() { run.missions = add(run.missions, 1); }

void PlayerStats::countDoubleKill() { run.doubleKills = add(run.doubleKills, 1); }

void PlayerStats::countTripleKill() { run.tripleKills = add(run.tripleKills, 1); }

void PlayerStats::endRun(int score, float seconds) {
    if (!runOpen) return;
    runOpen = false;
    run.totalScore = std::max(0, score);
    run.bestScore = run.totalScore;
    // The range test comes before the conversion: zero, negative, NaN and too large times all
    // become 0. 12.5 seconds rounds to 13.
    run.seconds = seconds > 0 && seconds < static_cast<float>(INT_MAX) ? static_cast<int>(std::lround(seconds)) : 0;
    Store* store = Store::getInstance();
    // The totals change together: one save for all of them.
    Store::Batch batch;
    eachTotal(run, [store](const char* name, int value, bool highest) {
        const std::string k = totalKey(name);
        const int stored = read(store, k);
        const int next = highest ? std::max(stored, value) : add(stored, value);
        if (next != stored) store->setIntegerForKey(k, next);
    });
}

PlayerStats::Totals PlayerStats::load() {
    Totals t;
    const Store* store = Store::getInstance();
    eachTotal(t, [store](const char* name, int& value, bool) { value = read(store, totalKey(name)); });
    return t;
}
