#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace twinstalks {

// The command line of the program:
//   twinstalks [--assets DIR] [--store DIR] [--seed N] [--no-sound] [--lang CODE] [--size WxH]
//              [--fullscreen] [--screenshot-after N FILE] [--frames N]       desktop window
//   twinstalks --headless [--script FILE|-] [--size WxH] [--assets DIR] ...   automation
//   twinstalks --autoplay [N] [--seed S] [--frame-limit F]                    the bot, headless
//   twinstalks [--headless] --replay FILE                                    a recorded run
struct ProgramOptions {
    bool help = false;
    bool version = false;           // --version: print it and stop
    bool headless = false;
    std::string assets;             // empty: the folder the build put the assets in
    std::optional<std::string> store;
    std::optional<uint64_t> seed;
    std::string script = "-";       // "-": standard input
    bool scriptGiven = false;
    std::optional<int> autoplayRuns;  // --autoplay: that many runs, run i seeded S + i
    long frameLimit = 216000;       // frames per --autoplay run (one hour of game time)
    std::string replay;             // --replay FILE
    float attractDelay = 10;        // desktop: idle seconds on the title before it plays itself
    int pixelsWide = 480;           // headless screen; the window when --size is given
    bool fullscreen = false;
    int pixelsHigh = 800;
    bool sizeGiven = false;
    bool sound = true;
    long screenshotAfter = -1;      // desktop: save a frame and stop
    std::string screenshotFile;
    long quitAfter = -1;            // desktop: stop after so many frames
    // The day the local leaderboard writes beside a score, YYYYMMDD. Headless runs use a fixed
    // day unless --date gives one, so a script's output does not depend on the clock or the
    // time zone; the window uses the real day unless --date gives one.
    std::optional<int> date;
    static constexpr int HEADLESS_DATE = 20000101;
    std::string language;           // --lang CODE: over the player's choice and the system's

    // False, with `error`, for an unknown option or a bad value.
    static bool parse(int argc, const char* const* argv, ProgramOptions& out, std::string* error);
    static std::string usage();
};

}  // namespace twinstalks
