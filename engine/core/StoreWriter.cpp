/*
 * Hands snapshots from callers to one background thread that writes them to disk. submit fills a
 * single pending slot and wakes run, which moves the snapshot out, writes it with the mutex
 * released and records the outcome. That mutex guards the slot, the flags and the counters;
 * waiters are woken once the slot is empty.
 */
#include "engine/core/StoreWriter.h"

#include "engine/core/AtomicFile.h"

namespace engine {

StoreWriter::~StoreWriter() { stop(); }

void StoreWriter::submit(Snapshot snapshot) {
    std::lock_guard<std::mutex> lock(mutex);
    pending = std::move(snapshot);
    // Not joinable means never started or already joined by stop; stopping must be cleared, or the
    // new thread would exit as soon as its slot is empty.
    if (!thread.joinable()) {
        stopping = false;
        thread = std::thread([this] { run(); });
    }
    wake.notify_one();
}

bool StoreWriter::waitUntilWritten() {
    std::unique_lock<std::mutex> lock(mutex);
    written.wait(lock, [this] { return !pending && !writing; });
    return !failed;
}

bool StoreWriter::isBusy() const {
    std::lock_guard<std::mutex> lock(mutex);
    return pending || writing;
}

bool StoreWriter::lastWriteFailed() const {
    std::lock_guard<std::mutex> lock(mutex);
    return failed;
}

std::string StoreWriter::lastError() const {
    std::lock_guard<std::mutex> lock(mutex);
    return failed ? error : std::string();
}

uint64_t StoreWriter::failureCount() const {
    std::lock_guard<std::mutex> lock(mutex);
    return failures;
}

uint64_t StoreWriter::failureStreaks() const {
    std::lock_guard<std::mutex> lock(mutex);
    return streaks;
}

void StoreWriter::setOnFailureStarted(std::function<void(const std::string&)> listener) {
    std::lock_guard<std::mutex> lock(mutex);
    onFailureStarted = std::move(listener);
}

void StoreWriter::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!thread.joinable()) return;
        stopping = true;
        wake.notify_one();
    }
    thread.join();
}

void StoreWriter::run() {
    std::unique_lock<std::mutex> lock(mutex);
    while (true) {
        wake.wait(lock, [this] { return pending || stopping; });
        if (!pending) break;  // stopping, and everything is written
        Snapshot snapshot = std::move(*pending);
        pending.reset();
        writing = true;
        lock.unlock();
        std::string why;
        const bool ok = AtomicFile::write(snapshot.path, snapshot.contents,
                                          AtomicFile::Options{snapshot.previousPath}, &why);
        lock.lock();
        error = ok ? std::string() : why;
        writing = false;
        // Computed before failed is overwritten, as it needs the previous outcome: fail, fail, ok,
        // fail counts three failures but two streaks.
        const bool started = !ok && !failed;
        failed = !ok;
        if (!ok) ++failures;
        if (started) {
            ++streaks;
            if (onFailureStarted) {
                // Copied under the lock because the call runs without it: setOnFailureStarted may
                // replace the member meanwhile, and the listener may query this object without
                // deadlock.
                const auto listener = onFailureStarted;
                lock.unlock();
                listener(why);
                lock.lock();
            }
        }
        if (!pending) written.notify_all();
    }
    written.notify_all();
}

}  // namespace engine
