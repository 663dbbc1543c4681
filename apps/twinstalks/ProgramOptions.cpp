/*
 * Turns the command line into a ProgramOptions, reading it strictly from left to right. Each
 * option takes its values from the words after it, and small readers accept a value only when the
 * whole word is valid and in range. The first mistake ends the parse with false and a message for
 * the user, and combinations of options are checked once all words are read. The usage text is
 * kept beside the parser by hand.
 */
#include "apps/twinstalks/ProgramOptions.h"

#include "game/app/Language.h"

#include <charconv>
#include <cstring>

#include "game/app/AppDelegate.h"
#include "game/app/ScreenLimits.h"
#include "engine/scene/Texture.h"

namespace twinstalks {

namespace {

constexpr int MAX_SCREEN_PIXELS = ScreenLimits::MAX_PIXELS;
// A screen-sized surface (the weather, a dialog's still picture) is a texture of the screen's pixels.
static_assert(MAX_SCREEN_PIXELS <= engine::Texture::MAX_SIZE, "--size must stay within what a texture can be");
constexpr int MAX_AUTOPLAY_RUNS = 1000000;
constexpr long MAX_FRAME_LIMIT = 100'000'000;
// The message for a wrong --attract value spells this limit out as 3600, so the two have to change
// together.
constexpr float MAX_ATTRACT_DELAY = 3600;

// Succeeds only if the number fills the whole text: "12x" stops at the x, so ptr is not end.
// from_chars also refuses leading spaces, a plus sign and values too big for the type, and ignores
// the locale. After a false return out may already hold the part that was read, 12 in this
// example, so callers must not use it.
template <typename T>
bool readWhole(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, out);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

bool readSize(const std::string& text, int& wide, int& high) {
    // The first x divides the text: "480x800" gives 480 and 800. In "1x2x3" the second part is
    // "2x3", which readWhole refuses.
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (!readWhole(text.substr(0, x), w) || !readWhole(text.substr(x + 1), h)) return false;
    // Zero and negative sizes have to be gone before the shape is worked out below, because the
    // height is divided by the width there.
    if (w <= 0 || h <= 0 || w > MAX_SCREEN_PIXELS || h > MAX_SCREEN_PIXELS) return false;
    // The shape decides the visible height in design units, which the game can only draw so tall.
    if (!ScreenLimits::visibleHeightFits(AppDelegate::DESIGN_WIDTH * static_cast<float>(h) / static_cast<float>(w)))
        return false;
    // Written only after every check has passed, so a refused size leaves the caller's values as
    // they were.
    wide = w;
    high = h;
    return true;
}

// YYYY-MM-DD, a real day of the Gregorian calendar, as YYYYMMDD.
bool readDate(const std::string& text, int& out) {
    // The exact length comes first; it makes the fixed positions used here and in the substr calls
    // valid.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    int year = 0, month = 0, day = 0;
    if (!readWhole(text.substr(0, 4), year) || !readWhole(text.substr(5, 2), month) ||
        !readWhole(text.substr(8, 2), day))
        return false;
    // readWhole lets a minus sign through, so a month of "-1" is caught here. The month must also
    // be known to be 1 to 12 before it indexes the table below.
    if (year < 1 || month < 1 || month > 12 || day < 1) return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Every fourth year, except centuries not divisible by 400: 2024 and 2000 are leap years, 1900
    // is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // 2024-02-29 passes, since 29 is not above 28 + 1; 2023-02-29 is refused, since 29 is above
    // 28.
    if (day > kDays[month - 1] + (month == 2 && leap ? 1 : 0)) return false;
    // 2024-05-01 becomes 20240000 + 500 + 1 = 20240501. The largest possible result, 99991231,
    // fits an int, and such numbers sort in date order.
    out = year * 10000 + month * 100 + day;
    return true;
}

}  // namespace

// Defaults and language codes are typed into this text, not taken from the constants or
// Language::codes(), so a change there has to be repeated here.
std::string ProgramOptions::usage() {
    return "usage:\n"
           "  twinstalks --version    prints the version\n"
           "  twinstalks [--assets DIR] [--store DIR] [--seed N] [--no-sound]\n"
           "             [--size WxH] [--fullscreen] [--screenshot-after N FILE] [--frames N]\n"
           "      plays in a window (--size: the window in pixels; F11 or Alt+Enter toggles\n"
           "      fullscreen)\n"
           "  twinstalks --headless [--script FILE|-] [--seed N] [--size WxH]\n"
           "             [--assets DIR] [--store DIR]\n"
           "      plays a script without a window (standard input when FILE is - or not given);\n"
           "      the store is a fresh empty folder unless --store is given\n"
           "  twinstalks --autoplay [N] [--seed S] [--frame-limit F] [--size WxH] ...\n"
           "      the bot plays N runs (default 1), run i with the seed S+i, each to its game over\n"
           "      or F frames (default 216000); one JSON line per run\n"
           "  twinstalks [--headless] --replay FILE [--script FILE|-]\n"
           "      plays a recorded run back (last.replay and best.replay are kept next to the\n"
           "      store); headless it prints how the replayed run ended and exits 1 when it\n"
           "      differs from the recording; a replay never writes the player's store\n"
           "  --date YYYY-MM-DD   the day written beside a best score on the local leaderboard\n"
           "                      (headless default 2000-01-01, so output never depends on the\n"
           "                      clock or the time zone; in the window, today)\n"
           "  --attract SECONDS   idle time on the title screen before a run plays itself in\n"
           "                      the window (default 10, 0: never)\n"
           "  --lang CODE         the language: en de es fr it pt ru (default: the player's\n"
           "                      choice in the options, else the system's; headless: English)\n"
           "script lines: frames N | tap [X Y] | back | background | foreground |\n"
           "              screenshot FILE | dump | # comment | autoplay FRAMES [SEED] |\n"
           "              runframes N | replay play FILE | replay save FILE | press NAME | ...\n";
}

// On false, out may already hold the options read before the mistake, so the caller should use it
// only after true. An option given twice keeps its last value, and argv[0], the program's name, is
// skipped.
bool ProgramOptions::parse(int argc, const char* const* argv, ProgramOptions& out,
                           std::string* error) {
    // The caller may pass no error string. The result is always false, which lets each check
    // report and leave in one return statement.
    auto fail = [&](const std::string& text) {
        if (error) *error = text;
        return false;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Moves i onto the value, so the loop does not read that word again as an option. A
        // leading dash is no obstacle, which is how "--script -" gets its "-". At the end of the
        // line it returns false and leaves i alone.
        auto next = [&](std::string& value) {
            if (i + 1 >= argc) return false;
            value = argv[++i];
            return true;
        };
        std::string value;
        // Help and version only set a flag and the loop goes on, so a wrong option after them
        // still fails the parse.
        if (option == "--help" || option == "-h") {
            out.help = true;
        } else if (option == "--version") {
            out.version = true;
        } else if (option == "--headless") {
            out.headless = true;
        } else if (option == "--fullscreen") {
            out.fullscreen = true;
        } else if (option == "--no-sound") {
            out.sound = false;
        } else if (option == "--assets") {
            if (!next(value) || value.empty()) return fail("--assets needs a folder");
            out.assets = value;
        } else if (option == "--store") {
            if (!next(value) || value.empty()) return fail("--store needs a folder");
            out.store = value;
        } else if (option == "--script") {
            if (!next(value) || value.empty()) return fail("--script needs a file (or - for standard input)");
            out.script = value;
            out.scriptGiven = true;
        } else if (option == "--autoplay") {
            int runs = 1;
            // The count is optional: a following word that is not an option must be one. A
            // negative number is a wrong count, not the next option.
            const bool negative = i + 1 < argc && argv[i + 1][0] == '-' &&
                                  argv[i + 1][1] >= '0' && argv[i + 1][1] <= '9';
            // Only looks ahead. "--autoplay 5" reads 5, "--autoplay --seed 7" leaves the count at
            // 1 and the next word to the loop, and "--autoplay -3" enters here and is refused by
            // the range check.
            if (i + 1 < argc && (argv[i + 1][0] != '-' || negative)) {
                if (!readWhole(std::string(argv[i + 1]), runs) || runs < 1 || runs > MAX_AUTOPLAY_RUNS)
                    return fail("--autoplay takes a number of runs from 1 to " + std::to_string(MAX_AUTOPLAY_RUNS) +
                                ", not '" + std::string(argv[i + 1]) + "'");
                // The count was read without next(), so it has to be stepped over here, or the
                // loop would take it for an unknown option.
                ++i;
            }
            out.autoplayRuns = runs;
            // The bot's runs imply headless, so --headless need not be given as well.
            out.headless = true;
        } else if (option == "--frame-limit") {
            long frames = -1;
            if (!next(value) || !readWhole(value, frames) || frames < 1 || frames > MAX_FRAME_LIMIT)
                return fail("--frame-limit needs a frame count from 1 to " + std::to_string(MAX_FRAME_LIMIT));
            out.frameLimit = frames;
        } else if (option == "--replay") {
            if (!next(value) || value.empty()) return fail("--replay needs a replay file");
            out.replay = value;
        } else if (option == "--attract") {
            float seconds = -1;
            // Written as !(seconds >= 0) because from_chars accepts "nan", and a comparison with
            // NaN is false: seconds < 0 would let it through. "inf" is stopped by the upper limit.
            if (!next(value) || !readWhole(value, seconds) || !(seconds >= 0) || seconds > MAX_ATTRACT_DELAY)
                return fail("--attract needs a number of seconds from 0 to 3600");
            out.attractDelay = seconds;
        } else if (option == "--date") {
            int date = 0;
            if (!next(value) || !readDate(value, date)) return fail("--date needs a day as YYYY-MM-DD, e.g. 2024-05-01");
            out.date = date;
        } else if (option == "--seed") {
            uint64_t seed = 0;
            // For an unsigned type from_chars takes no minus sign, so "-1" is refused and does not
            // wrap round to a huge seed.
            if (!next(value) || !readWhole(value, seed))
                return fail("--seed needs a whole number from 0 to 18446744073709551615");
            out.seed = seed;
        } else if (option == "--size") {
            out.sizeGiven = true;
            if (!next(value) || !readSize(value, out.pixelsWide, out.pixelsHigh))
                return fail("--size needs WIDTHxHEIGHT in pixels, e.g. 480x800 (1 to " +
                            std::to_string(MAX_SCREEN_PIXELS) + " each, and a shape from 4:1 wide to 1:8.5 tall)");
        } else if (option == "--screenshot-after") {
            long frames = -1;
            std::string file;
            // Takes two words, and the left-to-right order of || matters: the count is read and
            // checked before next() fetches the file name.
            if (!next(value) || !readWhole(value, frames) || frames < 1 || !next(file) || file.empty())
                return fail("--screenshot-after needs a frame count (1 or more) and a PNG file");
            out.screenshotAfter = frames;
            out.screenshotFile = file;
        } else if (option == "--lang") {
            // The code exactly as the list spells it: a locale ("de_DE") or capitals ("DE") is
            // named back with the code it resembles, rather than taken on a guess.
            std::string known;
            // Each code is added with a space before it, so the list can follow "one of" directly
            // in the messages.
            for (const std::string& code : Language::codes()) known += " " + code;
            if (!next(value)) return fail("--lang needs a language code, one of" + known);
            const std::string code = Language::match(value);
            if (code.empty()) return fail("--lang: unknown language '" + value + "' (one of" + known + ")");
            if (code != value) return fail("--lang: '" + value + "' is not a language code; did you mean '" + code + "'?");
            out.language = code;
        } else if (option == "--frames") {
            long frames = -1;
            if (!next(value) || !readWhole(value, frames) || frames < 1)
                return fail("--frames needs a frame count (1 or more)");
            out.quitAfter = frames;
        } else {
            return fail("unknown option '" + option + "'");
        }
    }
    // These checks wait until the loop is over because the options may come in any order; inside
    // it, the outcome would depend on which came first.
    if (out.autoplayRuns && !out.replay.empty()) return fail("--autoplay and --replay do not go together");
    if (out.autoplayRuns && out.scriptGiven) return fail("--autoplay plays by itself: it takes no --script");
    return true;
}

}  // namespace twinstalks
