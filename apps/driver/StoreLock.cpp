#include "apps/driver/StoreLock.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace twinstalks {

StoreLock::~StoreLock() { release(); }

#ifdef _WIN32

StoreLock::Result StoreLock::acquire(const std::string& folder, std::string* error) {
    release();
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::filesystem::path file = std::filesystem::path(folder) / FILE_NAME;
    // Shared read and write, so that the second copy opens the file and learns from the lock
    // that it is held, rather than from a sharing violation.
    HANDLE handle = CreateFileW(file.wstring().c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        if (error) *error = "cannot open '" + file.string() + "' (Windows error " + std::to_string(GetLastError()) + ")";
        return Result::Failed;
    }
    OVERLAPPED whole{};
    if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole)) {
        const DWORD code = GetLastError();
        CloseHandle(handle);
        if (code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING) return Result::Held;
        if (error) *error = "cannot lock '" + file.string() + "' (Windows error " + std::to_string(code) + ")";
        return Result::Failed;
    }
    _handle = handle;
    return Result::Acquired;
}

void StoreLock::release() {
    if (!_handle) return;
    CloseHandle(static_cast<HANDLE>(_handle));  // closing the handle drops its lock
    _handle = nullptr;
}

bool StoreLock::isHeld() const { return _handle != nullptr; }

#else

StoreLock::Result StoreLock::acquire(const std::string& folder, std::string* error) {
    release();
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::string file = (std::filesystem::path(folder) / FILE_NAME).string();
    // Never through a link someone left at the name; a read-only lock file (a read-only copy of
    // the folder) still takes a lock.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = "cannot open '" + file + "': " + std::strerror(errno);
        return Result::Failed;
    }
    // flock rather than fcntl's record locks: those belong to the process and vanish when any
    // descriptor of the file closes; flock's stays with this descriptor.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int code = errno;
        ::close(fd);
        if (code == EWOULDBLOCK) return Result::Held;
        if (error) *error = "cannot lock '" + file + "': " + std::strerror(code);
        return Result::Failed;
    }
    _fd = fd;
    return Result::Acquired;
}

void StoreLock::release() {
    if (_fd < 0) return;
    ::close(_fd);  // closing the descriptor drops its lock
    _fd = -1;
}

bool StoreLock::isHeld() const { return _fd >= 0; }

#endif

}  // namespace twinstalks
