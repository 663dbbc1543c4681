#pragma once

#include <string>

namespace twinstalks {

// One writer per store folder: an advisory lock on "<folder>/store.lock", held from acquire()
// until this object goes (or the process ends, however it ends: the system drops the lock of a
// killed process, so nothing stale is ever left to clear by hand). Two copies of the game on
// one store would otherwise each save their own state over the other's.
//
// POSIX: flock(2) on the lock file. Windows: LockFileEx on it. The lock file itself holds
// nothing and stays in the folder.
class StoreLock {
public:
    enum class Result {
        Acquired,
        Held,    // another process holds the folder
        Failed,  // the lock file cannot be made or opened (`error` says why)
    };
    static constexpr const char* FILE_NAME = "store.lock";

    StoreLock() = default;
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    // Never waits: a held lock answers Held at once.
    Result acquire(const std::string& folder, std::string* error = nullptr);
    void release();
    bool isHeld() const;

private:
#ifdef _WIN32
    void* _handle = nullptr;
#else
    int _fd = -1;
#endif
};

}  // namespace twinstalks
