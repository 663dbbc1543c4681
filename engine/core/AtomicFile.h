#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Replaces a whole file so that a crash at any instant leaves either the old contents or the
// new ones, never a mix, and never writes through whatever a crash or a stranger left at a
// temporary name (a link, a folder, a half-written file). Every file the program writes goes
// through here: the store, replays, anything later.
//
// The steps: create a temporary file of a unique name beside the target ("<path>.tmp.XXXXXX",
// exclusively, so two writers of one file never share or remove each other's); write all of it
// (short writes and interruptions are retried); fsync; rename over the target (optionally
// keeping the old target as `keepPreviousAs` first); fsync the folder. On failure the temporary
// file is removed and the target is untouched.
class AtomicFile {
public:
    struct Options {
        // When set, an existing regular target is kept under this name before the new file takes
        // its place: the generation before the newest survives beside it. A hard link keeps it
        // where the file system allows one, a copy where it refuses links.
        std::string keepPreviousAs;
    };

    static bool write(const std::string& path, const std::string& contents, std::string* error = nullptr);
    static bool write(const std::string& path, const std::string& contents, const Options& options,
                      std::string* error = nullptr);

    // The name every temporary file of `path` begins with.
    static std::string temporaryPath(const std::string& path) { return path + ".tmp"; }

    // Removes what killed writers of the files `names` left in `folder`: "<name>.tmp" and
    // "<name>.tmp.XXXXXX" files, links and empty folders, nothing else (the folder may be one
    // the user named, with files of their own). Only a process that knows no other writer uses
    // the folder (the holder of its StoreLock) may call it, since a live writer's temporary file
    // looks the same. Returns how many were removed.
    static int removeStaleTemporaries(const std::string& folder, const std::vector<std::string>& names);

    // The steps a write takes, for tests that stop a process between any two of them.
    enum class Step { Create, Write, Sync, KeepPrevious, Rename, SyncFolder };
    // Called before each step of every write in this process (nullptr: none). Tests only.
    static void setStepHook(std::function<void(Step)> hook);
    // Stands in for link(2) when keeping the previous generation (nullptr: the real one), so that
    // tests can play a file system that refuses hard links. Returns 0 or an errno value.
    static void setHardLinkHook(std::function<int(const std::string& from, const std::string& to)> hook);
};

}  // namespace engine
