#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace engine {

// Writes the store's file on a thread of its own, so that the frame thread never waits for a
// disk. The frame thread hands over whole snapshots; a snapshot not yet started is replaced by a
// newer one (only the newest state matters). Each write is the crash-safe one of AtomicFile.
class StoreWriter {
public:
    struct Snapshot {
        std::string path;
        std::string contents;
        std::string previousPath;  // where the generation before it is kept
    };

    StoreWriter() = default;
    ~StoreWriter();  // writes what is pending, then stops
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    void submit(Snapshot snapshot);
    // Waits until every snapshot handed over so far is written (or failed); true when the last
    // write succeeded.
    bool waitUntilWritten();
    // A snapshot is waiting or being written.
    bool isBusy() const;
    // The most recent write failed (a later success clears it).
    bool lastWriteFailed() const;
    // What went wrong in the most recent write, when it failed; empty otherwise.
    std::string lastError() const;
    // Counts failed writes since the start.
    uint64_t failureCount() const;
    // Counts runs of failed writes (a failure after a success, or the first one, starts one).
    uint64_t failureStreaks() const;
    // Called on the writer thread when a run of failures starts, with what went wrong.
    void setOnFailureStarted(std::function<void(const std::string&)> listener);

    // Writes what is pending and ends the thread; the next submit starts it again.
    void stop();

private:
    void run();

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable written;
    std::thread thread;
    std::optional<Snapshot> pending;
    bool writing = false;
    bool stopping = false;
    bool failed = false;
    std::string error;
    uint64_t failures = 0;
    uint64_t streaks = 0;
    std::function<void(const std::string&)> onFailureStarted;
};

}  // namespace engine
