#pragma once

#include <functional>
#include <string>

namespace engine {

// Replaces a whole file so that a crash at any instant leaves either the old contents or the
// new ones, never a mix, and never writes through whatever a crash or a stranger left at the
// temporary name (a link, a folder, a half-written file). Every file the program writes goes
// through here: the store, replays, anything later.
//
// The steps: remove a leftover at "<path>.tmp"; create it afresh, exclusively and without
// following links; write all of it (short writes and interruptions are retried); fsync; rename
// over the target (optionally keeping the old target as `keepPreviousAs` first); fsync the
// folder. On failure the temporary file is removed and the target is untouched.
class AtomicFile {
public:
    struct Options {
        // When set, an existing regular target is renamed to this name before the new file takes
        // its place: the generation before the newest survives beside it.
        std::string keepPreviousAs;
    };

    static bool write(const std::string& path, const std::string& contents, std::string* error = nullptr);
    static bool write(const std::string& path, const std::string& contents, const Options& options,
                      std::string* error = nullptr);

    static std::string temporaryPath(const std::string& path) { return path + ".tmp"; }

    // The steps a write takes, for tests that stop a process between any two of them.
    enum class Step { Create, Write, Sync, KeepPrevious, Rename, SyncFolder };
    // Called before each step of every write in this process (nullptr: none). Tests only.
    static void setStepHook(std::function<void(Step)> hook);
};

}  // namespace engine
