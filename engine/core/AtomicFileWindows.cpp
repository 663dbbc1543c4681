// AtomicFile for the Windows build (AtomicFile.cpp is the POSIX one): the same steps and the
// same promises with the Windows calls. MoveFileEx with MOVEFILE_REPLACE_EXISTING replaces the
// target in one step and MOVEFILE_WRITE_THROUGH returns once the move is on the disk, so there
// is no folder to sync.
#ifdef _WIN32

#include "engine/core/AtomicFile.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <random>
#include <system_error>

namespace engine {

namespace {

std::function<void(AtomicFile::Step)>& stepHook() {
    static std::function<void(AtomicFile::Step)> hook;
    return hook;
}

void step(AtomicFile::Step which) {
    if (const auto& hook = stepHook()) hook(which);
}

std::wstring wide(const std::string& text) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    if (size <= 0) return {};
    std::wstring out(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, out.data(), size);
    out.resize(static_cast<size_t>(size - 1));
    return out;
}

std::string narrow(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), size, nullptr, nullptr);
    out.resize(static_cast<size_t>(size - 1));
    return out;
}

bool fail(std::string* error, const std::string& text, DWORD code) {
    if (error) *error = text + ": " + std::system_category().message(static_cast<int>(code));
    return false;
}

// The same shape as mkstemp's names on POSIX: six letters or digits after a dot.
constexpr size_t UNIQUE_LENGTH = 6;

std::string uniqueSuffix() {
    static const char LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 generator{std::random_device{}() ^ static_cast<unsigned>(GetCurrentProcessId())};
    std::uniform_int_distribution<size_t> pick(0, sizeof LETTERS - 2);
    std::string suffix = ".";
    for (size_t i = 0; i < UNIQUE_LENGTH; ++i) suffix += LETTERS[pick(generator)];
    return suffix;
}

// A fresh file of our own, "<prefix>.XXXXXX", created exclusively: never one that lies there
// already (a leftover, a link, a folder, another writer's).
HANDLE createUnique(const std::string& prefix, std::string& name, DWORD& code) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = prefix + uniqueSuffix();
        const HANDLE file = CreateFileW(wide(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) return file;
        code = GetLastError();
        // A name taken (a file, or a folder: access denied) is stepped around; anything else is
        // a real failure of the folder.
        if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS && code != ERROR_ACCESS_DENIED) break;
    }
    return INVALID_HANDLE_VALUE;
}

bool writeAll(HANDLE file, const std::string& contents, DWORD& code) {
    size_t done = 0;
    while (done < contents.size()) {
        step(AtomicFile::Step::Write);
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(contents.size() - done, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, contents.data() + done, chunk, &written, nullptr)) {
            code = GetLastError();
            return false;
        }
        if (written == 0) {
            code = ERROR_DISK_FULL;
            return false;
        }
        done += written;
    }
    return true;
}

std::function<int(const std::string&, const std::string&)>& hardLinkHook() {
    static std::function<int(const std::string&, const std::string&)> hook;
    return hook;
}

// 0, or an errno value as the POSIX build's link(2) gives, so that the hook means the same on
// both builds.
int hardLink(const std::string& from, const std::string& to) {
    if (const auto& hook = hardLinkHook()) return hook(from, to);
    if (CreateHardLinkW(wide(to).c_str(), wide(from).c_str(), nullptr)) return 0;
    switch (GetLastError()) {
        case ERROR_NOT_SUPPORTED:
        case ERROR_INVALID_FUNCTION:  // FAT and network shares without links
            return ENOTSUP;
        case ERROR_ACCESS_DENIED: return EACCES;
        case ERROR_NOT_SAME_DEVICE: return EXDEV;
        case ERROR_TOO_MANY_LINKS: return EMLINK;
        case ERROR_ALREADY_EXISTS:
        case ERROR_FILE_EXISTS: return EEXIST;
        default: return EIO;
    }
}

bool refusesHardLinks(int code) {
    return code == EPERM || code == EACCES || code == ENOTSUP || code == EOPNOTSUPP || code == EXDEV ||
           code == EMLINK || code == ENOSYS;
}

bool replace(const std::string& from, const std::string& to) {
    return MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

// A copy of `path` under a unique temporary name, flushed, then moved to `previous`.
bool copyAsPrevious(const std::string& path, const std::string& previous) {
    const HANDLE source = CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (source == INVALID_HANDLE_VALUE) return false;
    std::string contents;
    char buffer[16384];
    DWORD n = 0;
    bool read = true;
    while ((read = ReadFile(source, buffer, sizeof buffer, &n, nullptr)) && n > 0) contents.append(buffer, n);
    CloseHandle(source);
    if (!read) return false;
    std::string temporary;
    DWORD code = 0;
    const HANDLE file = createUnique(AtomicFile::temporaryPath(previous), temporary, code);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = writeAll(file, contents, code) && FlushFileBuffers(file);
    ok = CloseHandle(file) && ok;
    ok = ok && replace(temporary, previous);
    if (!ok) DeleteFileW(wide(temporary).c_str());
    return ok;
}

// The current file becomes the previous generation too, while it stays in place the whole
// time: a second hard link where the file system has them (NTFS), a copy where it refuses them
// (FAT). Any other failure keeps no copy this time; the target is never moved away, so a crash
// here still leaves the newest file where it was.
void keepPrevious(const std::string& path, const std::string& previous) {
    // A unique free name for the link: reserved by an exclusive create, then freed for
    // CreateHardLink, which will not overwrite.
    std::string link;
    DWORD reserveCode = 0;
    const HANDLE reserved = createUnique(AtomicFile::temporaryPath(previous), link, reserveCode);
    if (reserved == INVALID_HANDLE_VALUE) return;
    CloseHandle(reserved);
    DeleteFileW(wide(link).c_str());
    const int code = hardLink(path, link);
    if (code == 0) {
        if (!replace(link, previous)) DeleteFileW(wide(link).c_str());
        return;
    }
    if (refusesHardLinks(code)) copyAsPrevious(path, previous);
}

// "<target>.tmp" (what older builds used) or "<target>.tmp.XXXXXX".
bool isTemporaryOf(const std::string& name, const std::string& target) {
    const std::string prefix = AtomicFile::temporaryPath(target);
    if (name.compare(0, prefix.size(), prefix) != 0) return false;
    const size_t rest = name.size() - prefix.size();
    return rest == 0 || (rest == UNIQUE_LENGTH + 1 && name[prefix.size()] == '.');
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
    DWORD code = 0;
    step(Step::Create);
    const HANDLE file = createUnique(temporaryPath(path), temporary, code);
    if (file == INVALID_HANDLE_VALUE)
        return fail(error, "cannot create a temporary file '" + temporaryPath(path) + ".XXXXXX'", code);

    bool ok = writeAll(file, contents, code);
    if (ok) {
        step(Step::Sync);
        if (!FlushFileBuffers(file)) {
            ok = false;
            code = GetLastError();
        }
    }
    if (!CloseHandle(file) && ok) {
        ok = false;
        code = GetLastError();
    }
    if (!ok) {
        DeleteFileW(wide(temporary).c_str());
        return fail(error, "cannot write '" + temporary + "'", code);
    }

    if (!options.keepPreviousAs.empty()) {
        // Only a real file is kept as the previous generation; a folder or a link at the target
        // is simply replaced (or refuses to be, below).
        const DWORD attributes = GetFileAttributesW(wide(path).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES &&
            !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
            step(Step::KeepPrevious);
            keepPrevious(path, options.keepPreviousAs);
        }
    }
    step(Step::Rename);
    if (!replace(temporary, path)) {
        code = GetLastError();
        DeleteFileW(wide(temporary).c_str());
        return fail(error, "cannot replace '" + path + "'", code);
    }
    step(Step::SyncFolder);
    return true;
}

int AtomicFile::removeStaleTemporaries(const std::string& folder, const std::vector<std::string>& names) {
    int removed = 0;
    std::error_code error;
    // Wide paths throughout: the names are UTF-8, which the narrow std::filesystem calls of this
    // C library would read in the ANSI code page.
    for (std::filesystem::directory_iterator it(std::filesystem::path(wide(folder)), error), end;
         !error && it != end; it.increment(error)) {
        const std::filesystem::path entry = it->path();
        const std::string name = narrow(entry.filename().wstring());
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
