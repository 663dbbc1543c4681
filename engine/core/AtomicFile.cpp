#include "engine/core/AtomicFile.h"

// POSIX; AtomicFileWindows.cpp is the Windows build's.
#ifndef _WIN32

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

std::function<void(AtomicFile::Step)>& stepHook() {
    static std::function<void(AtomicFile::Step)> hook;
    return hook;
}

void step(AtomicFile::Step which) {
    if (const auto& hook = stepHook()) hook(which);
}

bool fail(std::string* error, const std::string& text, int code) {
    if (error) *error = text + ": " + std::strerror(code);
    return false;
}

// Short writes and interruptions are normal (signals, pipes, quotas near their end); only a
// write that makes no progress for a real reason ends the attempt.
bool writeAll(int fd, const std::string& contents, int& code) {
    size_t done = 0;
    int idleRetries = 0;
    while (done < contents.size()) {
        step(AtomicFile::Step::Write);
        const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            idleRetries = 0;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && idleRetries++ < 100) {
            pollfd wait{fd, POLLOUT, 0};
            ::poll(&wait, 1, 10);
            continue;
        }
        code = n < 0 ? errno : ENOSPC;  // a zero-byte write is a full device by another name
        return false;
    }
    return true;
}

bool syncFolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const int directory = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0) return false;
    const bool ok = ::fsync(directory) == 0;
    ::close(directory);
    return ok;
}

// A fresh file of our own at the temporary name. Whatever lies there is a leftover of an
// earlier attempt (or planted): it is removed, never opened. A folder that cannot be removed
// (it holds something) is stepped around with a unique name instead.
int createTemporary(const std::string& path, std::string& temporary, int& code) {
    temporary = AtomicFile::temporaryPath(path);
    step(AtomicFile::Step::Create);
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) {
        code = errno;
        return fd;
    }
    std::vector<char> name(temporary.begin(), temporary.end());
    const char suffix[] = ".XXXXXX";
    name.insert(name.end(), suffix, suffix + sizeof suffix);  // with its NUL
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    code = errno;
    if (fd >= 0) {
        ::fchmod(fd, 0666 & ~[] {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            return mask;
        }());
        temporary.assign(name.data());
    }
    return fd;
}

// The current file becomes the previous generation too. A second hard link keeps the target in
// place the whole time; where links are not supported it is renamed away instead, which leaves
// a moment with only the previous generation (returns false then: the target has moved).
bool keepPrevious(const std::string& path, const std::string& previous) {
    const std::string link = previous + ".tmp";
    ::unlink(link.c_str());
    if (::link(path.c_str(), link.c_str()) == 0) {
        if (std::rename(link.c_str(), previous.c_str()) != 0) ::unlink(link.c_str());
        return true;
    }
    // Any other failure (a full folder, a read-only one) keeps no copy this time, rather than
    // moving the only good file away.
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EXDEV && errno != EMLINK) return true;
    return std::rename(path.c_str(), previous.c_str()) != 0;
}

}  // namespace

void AtomicFile::setStepHook(std::function<void(Step)> hook) { stepHook() = std::move(hook); }

bool AtomicFile::write(const std::string& path, const std::string& contents, std::string* error) {
    return write(path, contents, Options{}, error);
}

bool AtomicFile::write(const std::string& path, const std::string& contents, const Options& options,
                       std::string* error) {
    std::string temporary;
    int code = 0;
    const int fd = createTemporary(path, temporary, code);
    if (fd < 0) return fail(error, "cannot create '" + temporary + "'", code);

    bool ok = writeAll(fd, contents, code);
    if (ok) {
        step(Step::Sync);
        if (::fsync(fd) != 0) {
            ok = false;
            code = errno;
        }
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        code = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return fail(error, "cannot write '" + temporary + "'", code);
    }

    bool movedAway = false;
    if (!options.keepPreviousAs.empty()) {
        // Only a real file is kept as the previous generation; a folder or a link at the target
        // is simply replaced (or refuses to be, below).
        struct stat target {};
        if (::lstat(path.c_str(), &target) == 0 && S_ISREG(target.st_mode)) {
            step(Step::KeepPrevious);
            movedAway = !keepPrevious(path, options.keepPreviousAs);
        }
    }
    step(Step::Rename);
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        code = errno;
        ::unlink(temporary.c_str());
        if (movedAway) std::rename(options.keepPreviousAs.c_str(), path.c_str());
        return fail(error, "cannot replace '" + path + "'", code);
    }
    // Makes the rename itself durable; the new contents are already safe if this fails.
    step(Step::SyncFolder);
    syncFolderOf(path);
    return true;
}

}  // namespace engine

#endif  // _WIN32
