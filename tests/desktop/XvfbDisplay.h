#pragma once

// An Xvfb display of a test's own, on a number Xvfb picks itself (-displayfd), for the
// object's lifetime.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace desktoptest {

class XvfbDisplay {
public:
    bool start(std::string* why) {
        int fds[2];
        if (pipe(fds) != 0) return fail(why, "no pipe");
        _pid = fork();
        if (_pid == 0) {
            close(fds[0]);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            const std::string fd = std::to_string(fds[1]);
            // -noreset: an X server resets when its last client leaves and refuses connections
            // meanwhile, so on a loaded machine the next case's window found no display.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (_pid < 0) return fail(why, "cannot fork");
        // Xvfb writes its number once it listens; a loaded machine may take a while.
        std::string number;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd wait{fds[0], POLLIN, 0};
            if (poll(&wait, 1, 200) <= 0) continue;
            char buffer[32];
            const ssize_t got = read(fds[0], buffer, sizeof buffer);
            if (got <= 0) break;
            number.append(buffer, static_cast<size_t>(got));
        }
        close(fds[0]);
        if (number.find('\n') == std::string::npos) return fail(why, "Xvfb did not start");
        _display = ":" + number.substr(0, number.find('\n'));
        return true;
    }
    ~XvfbDisplay() {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
        }
    }
    const std::string& name() const { return _display; }

private:
    static bool fail(std::string* why, const char* text) {
        *why = text;
        return false;
    }
    pid_t _pid = -1;
    std::string _display;
};

inline bool haveXvfb() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }

}  // namespace desktoptest
