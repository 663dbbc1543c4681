/*
 * Keeps a short list of distinct best scores in the store, one score key and one date key per
 * rank. submit reads the list through load, inserts the new score in order and has save rewrite
 * every rank, so gaps or bad entries that load skipped disappear at the next accepted score. A
 * date of 0 stands for an unknown day throughout.
 */
#include "host/desktop/LocalLeaderboard.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "engine/core/Store.h"

std::string LocalLeaderboard::scoreKey(int rank) { return "leaderboard." + std::to_string(rank) + ".score"; }

std::string LocalLeaderboard::dateKey(int rank) { return "leaderboard." + std::to_string(rank) + ".date"; }

std::vector<LocalLeaderboard::Entry> LocalLeaderboard::load() {
    const engine::Store* store = engine::Store::getInstance();
    std::vector<Entry> entries;
    for (int rank = 0; rank < CAPACITY; ++rank) {
        if (!store->hasKey(scoreKey(rank))) continue;
        const int score = store->getIntegerForKey(scoreKey(rank), 0);
        if (score <= 0) continue;
        // Of two equal scores the one at the lower rank stays, with its date.
        const bool duplicate =
            std::any_of(entries.begin(), entries.end(), [score](const Entry& e) { return e.score == score; });
        if (!duplicate) entries.push_back(Entry{score, store->getIntegerForKey(dateKey(rank), 0)});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.score > b.score; });
    return entries;
}

bool LocalLeaderboard::submit(int score, int date) {
    if (score <= 0) return false;
    std::vector<Entry> entries = load();
    if (std::any_of(entries.begin(), entries.end(), [score](const Entry& e) { return e.score == score; })) return false;
    // The first lower entry marks the place: 60 goes before 50 in 90, 70, 50. With no lower entry
    // it goes last, if there is room.
    const auto at = std::find_if(entries.begin(), entries.end(), [score](const Entry& e) { return e.score < score; });
    if (at == entries.end() && static_cast<int>(entries.size()) >= CAPACITY) return false;
    entries.insert(at, Entry{score, date});
    // A full list briefly holds seven entries; the cut drops the lowest.
    if (static_cast<int>(entries.size()) > CAPACITY) entries.resize(CAPACITY);
    save(entries);
    return true;
}

void LocalLeaderboard::save(const std::vector<Entry>& entries) {
    engine::Store* store = engine::Store::getInstance();
    // One write for the whole list: a crash never leaves scores with other scores' dates.
    engine::Store::Batch batch;
    for (int rank = 0; rank < CAPACITY; ++rank) {
        if (rank < static_cast<int>(entries.size())) {
            store->setIntegerForKey(scoreKey(rank), entries[rank].score);
            store->setIntegerForKey(dateKey(rank), entries[rank].date);
        } else {
            // Ranks past the end are cleared, or load would bring old entries back.
            if (store->hasKey(scoreKey(rank))) store->removeKey(scoreKey(rank));
            if (store->hasKey(dateKey(rank))) store->removeKey(dateKey(rank));
        }
    }
}

namespace {
int gFixedToday = 0;
}  // namespace

void LocalLeaderboard::setToday(int date) { gFixedToday = date; }

int LocalLeaderboard::today() {
    if (gFixedToday > 0) return gFixedToday;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    if (localtime_s(&local, &now) != 0) return 0;  // Windows' thread-safe form, arguments swapped
#else
    if (!localtime_r(&now, &local)) return 0;
#endif
    // tm_year counts from 1900 and tm_mon from 0: 124, 4 and 1 give 20240501.
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

std::string LocalLeaderboard::formatDate(int date) {
    if (date <= 0) return "";
    // Undoes the packing: 20240501 / 10000 is 2024, 202405 % 100 is 5, and the last two digits are
    // the day.
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date / 10000, date / 100 % 100, date % 100);
    return text;
}
