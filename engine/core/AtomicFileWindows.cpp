// AtomicFile for the Windows build (AtomicFile.cpp is the POSIX one): the same steps with the
// Windows calls. MoveFileEx with MOVEFILE_REPLACE_EXISTING replaces the target in one step and
// MOVEFILE_WRITE_THROUGH returns once the move is on the disk, so there is no folder to sync.
#ifdef _WIN32

#include "engine/core/AtomicFile.h"

#include <windows.h>

#include <algorithm>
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

bool fail(std::string* error, const std::string& text, DWORD code) {
    if (error) *error = text + ": " + std::system_category().message(static_cast<int>(code));
    return false;
}

// A fresh file of our own at the temporary name; a leftover there is removed, never opened, and
// one that cannot be removed (a folder with something in it) is stepped around with a unique name.
HANDLE createTemporary(const std::string& path, std::string& temporary, DWORD& code) {
    temporary = AtomicFile::temporaryPath(path);
    step(AtomicFile::Step::Create);
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const HANDLE file = CreateFileW(wide(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        code = GetLastError();
        if (file != INVALID_HANDLE_VALUE || (code != ERROR_FILE_EXISTS && code != ERROR_ACCESS_DENIED)) return file;
        temporary = AtomicFile::temporaryPath(path) + "." + std::to_string(random());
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

// The current file becomes the previous generation too, through a second hard link, so the
// target stays in place; where links are not supported no copy is kept this time (never moving
// the only good file away).
void keepPrevious(const std::string& path, const std::string& previous) {
    const std::wstring link = wide(previous + ".tmp");
    DeleteFileW(link.c_str());
    if (!CreateHardLinkW(link.c_str(), wide(path).c_str(), nullptr)) return;
    if (!MoveFileExW(link.c_str(), wide(previous).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        DeleteFileW(link.c_str());
}

}  // namespace

void AtomicFile::setStepHook(std::function<void(Step)> hook) { stepHook() = std::move(hook); }

bool AtomicFile::write(const std::string& path, const std::string& contents, std::string* error) {
    return write(path, contents, Options{}, error);
}

bool AtomicFile::write(const std::string& path, const std::string& contents, const Options& options,
                       std::string* error) {
    std::string temporary;
    DWORD code = 0;
    const HANDLE file = createTemporary(path, temporary, code);
    if (file == INVALID_HANDLE_VALUE) return fail(error, "cannot create '" + temporary + "'", code);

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
        std::error_code ignored;
        if (std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ignored))) {
            step(Step::KeepPrevious);
            keepPrevious(path, options.keepPreviousAs);
        }
    }
    step(Step::Rename);
    if (!MoveFileExW(wide(temporary).c_str(), wide(path).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        code = GetLastError();
        DeleteFileW(wide(temporary).c_str());
        return fail(error, "cannot replace '" + path + "'", code);
    }
    step(Step::SyncFolder);
    return true;
}

}  // namespace engine

#endif  // _WIN32
