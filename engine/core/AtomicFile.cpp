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

constexpr char UNIQUE_SUFFIX[] = ".XXXXXX";

// A fresh file of our own, "<prefix>.XXXXXX", never one that lies there already (a leftover, a
// link, another writer's). mkstemp rather than mkostemp: Android's C library has the latter only
// from API 23 on; close-on-exec is set at once after, before anything else runs on this thread.
int createUnique(const std::string& prefix, std::string& name, int& code) {
    std::vector<char> pattern(prefix.begin(), prefix.end());
    pattern.insert(pattern.end(), UNIQUE_SUFFIX, UNIQUE_SUFFIX + sizeof UNIQUE_SUFFIX);  // with its NUL
    const int fd = ::mkstemp(pattern.data());
    code = errno;
    if (fd < 0) return fd;
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    // mkstemp makes the file private (0600); a saved file gets the permissions any new file of
    // the user would have, as before, but never fewer than the owner's reading and writing: a
    // mask that takes those too (the browser build's C library starts with 0777) would leave a
    // store that no later launch can read.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, (0666 & ~mask) | S_IRUSR | S_IWUSR);
    name.assign(pattern.data());
    return fd;
}

std::function<int(const std::string&, const std::string&)>& hardLinkHook() {
    static std::function<int(const std::string&, const std::string&)> hook;
    return hook;
}

int hardLink(const std::string& from, const std::string& to) {
    if (const auto& hook = hardLinkHook()) return hook(from, to);
    return ::link(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// What a file system answers when it has no hard links at all, or none for us: Android's app
// storage says EACCES, others EPERM or ENOTSUP.
bool refusesHardLinks(int code) {
    return code == EPERM || code == EACCES || code == ENOTSUP || code == EOPNOTSUPP || code == EXDEV ||
           code == EMLINK || code == ENOSYS;
}

// A copy of `path` under a unique temporary name, made durable, then renamed to `previous`.
bool copyAsPrevious(const std::string& path, const std::string& previous) {
    const int source = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (source < 0) return false;
    std::string contents;
    char buffer[16384];
    ssize_t n;
    while ((n = ::read(source, buffer, sizeof buffer)) != 0) {
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(source);
            return false;
        }
        contents.append(buffer, static_cast<size_t>(n));
    }
    ::close(source);
    std::string temporary;
    int code = 0;
    const int fd = createUnique(AtomicFile::temporaryPath(previous), temporary, code);
    if (fd < 0) return false;
    bool ok = writeAll(fd, contents, code) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), previous.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

// The current file becomes the previous generation too, while it stays in place the whole
// time: a second hard link where the file system has them, a copy where it refuses them. Any
// other failure (a full folder, a read-only one) keeps no copy this time; the target is never
// moved away, so a crash here still leaves the newest file where it was.
void keepPrevious(const std::string& path, const std::string& previous) {
    // A unique free name for the link: reserved by mkstemp, then freed for link(2), which will
    // not overwrite. Another writer taking the same name in between makes link fail: no copy.
    std::string link;
    int code = 0;
    const int fd = createUnique(AtomicFile::temporaryPath(previous), link, code);
    if (fd < 0) return;
    ::close(fd);
    ::unlink(link.c_str());
    code = hardLink(path, link);
    if (code == 0) {
        std::rename(link.c_str(), previous.c_str());
        // Gone after a rename, except where `previous` already was this very file (another writer
        // kept it a moment ago): rename then does nothing and the link would stay behind.
        ::unlink(link.c_str());
        return;
    }
    if (refusesHardLinks(code)) copyAsPrevious(path, previous);
}

// "<target>.tmp" (what older builds used) or "<target>.tmp.XXXXXX" (mkstemp's).
bool isTemporaryOf(const std::string& name, const std::string& target) {
    const std::string prefix = AtomicFile::temporaryPath(target);
    if (name.compare(0, prefix.size(), prefix) != 0) return false;
    const size_t rest = name.size() - prefix.size();
    return rest == 0 || (rest == sizeof UNIQUE_SUFFIX - 1 && name[prefix.size()] == '.');
}

}  // namespace

void AtomicFile::setStepHook(std::function<void(Step)> hook) { stepHook() = std::move(hook); }

void AtomicFile::setHardLinkHook(std::function<int(const std::string&, const std::string&)> hook) {
    hardLinkHook() = std::move(hook);
}

bool AtomicFile::write(const std::string& path, const std::string& contents, std::string* error) {
    return write(path, contents, Options{}, error);
}

bool AtomicFile::write(const std::string& path, const std::string& contents, const Options& options,
                       std::string* error) {
    std::string temporary;
    int code = 0;
    step(Step::Create);
    const int fd = createUnique(temporaryPath(path), temporary, code);
    if (fd < 0) return fail(error, "cannot create a temporary file '" + temporaryPath(path) + ".XXXXXX'", code);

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

    if (!options.keepPreviousAs.empty()) {
        // Only a real file is kept as the previous generation; a folder or a link at the target
        // is simply replaced (or refuses to be, below).
        struct stat target {};
        if (::lstat(path.c_str(), &target) == 0 && S_ISREG(target.st_mode)) {
            step(Step::KeepPrevious);
            keepPrevious(path, options.keepPreviousAs);
        }
    }
    step(Step::Rename);
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        code = errno;
        ::unlink(temporary.c_str());
        return fail(error, "cannot replace '" + path + "'", code);
    }
    // Makes the rename itself durable; the new contents are already safe if this fails.
    step(Step::SyncFolder);
    syncFolderOf(path);
    return true;
}

int AtomicFile::removeStaleTemporaries(const std::string& folder, const std::vector<std::string>& names) {
    int removed = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::filesystem::path entry = it->path();
        const std::string name = entry.filename().string();
        bool ours = false;
        for (const std::string& target : names) ours = ours || isTemporaryOf(name, target);
        if (!ours) continue;
        // remove() takes a link itself (never what it points to) and only an empty folder.
        std::error_code ignored;
        if (std::filesystem::remove(entry, ignored)) ++removed;
    }
    return removed;
}

}  // namespace engine

#endif  // _WIN32
