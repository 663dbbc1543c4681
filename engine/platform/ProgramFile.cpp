/*
 * Asks the system for the running executable's path: the module file name on Windows, the
 * /proc/self/exe link elsewhere.
 */
#include "engine/platform/ProgramFile.h"

#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace engine {

std::filesystem::path ProgramFile::path() {
#ifdef _WIN32
    // Long paths are possible: the buffer grows until the name fits.
    std::vector<wchar_t> name(MAX_PATH);
    while (true) {
        const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) return {};
        // A truncated name returns the whole buffer size, so 260 of 260 means another try with
        // 520.
        if (length < name.size()) return std::filesystem::path(std::wstring(name.data(), length));
        name.resize(name.size() * 2);
    }
#else
    // Passing an error code makes an unreadable link yield an empty path instead of an exception.
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program;
#endif
}

}  // namespace engine
