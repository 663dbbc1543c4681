#pragma once

#include <functional>
#include <string>
#include <vector>

// Opens a web page in the player's browser (xdg-open). Only http and https addresses are
// passed on, as one argument of an argument vector: no shell ever sees them.
class UrlOpener {
public:
    // Starts the program named by argv[0] (searched on PATH); true when it started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    // "http://" or "https://" followed by something, with no spaces or control characters.
    static bool isWebAddress(const std::string& url);
    // False when the address is refused or the browser could not be started.
    static bool open(const std::string& url);

    // Tests record instead of starting a browser; an empty launcher restores the real one.
    static void setLauncher(Launcher launcher);
    static bool spawn(const std::vector<std::string>& argv);
};
