#include "host/desktop/UrlOpener.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#elif !defined(__EMSCRIPTEN__)
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

extern char** environ;
#endif

namespace {

UrlOpener::Launcher& launcher() {
    static UrlOpener::Launcher current;
    return current;
}

bool startsWithNoCase(const std::string& text, const char* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= text.size()) return false;
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool UrlOpener::isWebAddress(const std::string& url) {
    size_t start = 0;
    if (startsWithNoCase(url, "https://")) {
        start = 8;
    } else if (startsWithNoCase(url, "http://")) {
        start = 7;
    } else {
        return false;
    }
    if (url.size() == start || url[start] == '/') return false;
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte == 0x7F) return false;
    }
    return true;
}

bool UrlOpener::open(const std::string& url) {
    if (!isWebAddress(url)) return false;
    const std::vector<std::string> argv{"xdg-open", url};
    return launcher() ? launcher()(argv) : spawn(argv);
}

void UrlOpener::setLauncher(Launcher l) { launcher() = std::move(l); }

bool UrlOpener::spawn(const std::vector<std::string>& argv) {
#if defined(_WIN32)
    // Windows hands the address to the player's browser itself (argv[1]: the address).
    if (argv.size() < 2) return false;
    const int wide = MultiByteToWideChar(CP_UTF8, 0, argv[1].c_str(), -1, nullptr, 0);
    if (wide <= 0) return false;
    std::wstring url(static_cast<size_t>(wide), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, argv[1].c_str(), -1, url.data(), wide);
    const auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
#elif defined(__EMSCRIPTEN__)
    // A page starts no programs: the web build sets a launcher that opens a tab instead.
    (void)argv;
    return false;
#else
    if (argv.empty()) return false;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    // The browser gets standard input, output and error and nothing else of ours: not the music
    // file, the audio device or a pipe of the driver (descriptors opened without close-on-exec
    // by the libraries beneath us would otherwise live on in it).
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t child = 0;
    const int started = posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return false;
    // Reaped off the frame loop: xdg-open may take a moment to hand the page to a browser.
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
#endif
}
