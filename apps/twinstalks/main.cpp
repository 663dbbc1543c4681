// The Twin Stalks program: the game in a window, or headless under a script (automation,
// tests, bots). Errors go to standard error with what is wrong; dump lines to standard output.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <iostream>
#include <string>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "apps/driver/AssetCheck.h"
#include "apps/driver/BuiltinCommands.h"
#include "apps/driver/CommandRegistry.h"
#include "apps/driver/DumpRegistry.h"
#include "apps/driver/InputText.h"
#include "apps/driver/StoreFolder.h"
#include "apps/driver/StoreLock.h"
#include "apps/driver/Script.h"
#include "apps/driver/TempFolder.h"
#include "apps/driver/WindowWatch.h"
#include "apps/twinstalks/BootApplication.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/DesktopTransport.h"
#include "host/desktop/LocalLeaderboard.h"
#include "apps/twinstalks/DriverExtensions.h"
#include "apps/twinstalks/GameCommands.h"
#include "apps/twinstalks/ProgramOptions.h"
#include "engine/core/AssetMiss.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Random.h"
#include "engine/core/Stage.h"
#include "engine/core/Store.h"
#include "engine/platform/DesktopMessageBox.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/PreferredLocales.h"
#include "engine/platform/ProgramFile.h"
#include "game/app/Language.h"
#include "game/app/HomeScene.h"
#include "game/app/Product.h"
#include "game/autoplay/Replay.h"
#include "game/autoplay/RunRecorder.h"
#include "game/play/GameData.h"
#include "game/play/GameScene.h"

namespace {

using namespace twinstalks;
using engine::Stage;

constexpr int EXIT_USAGE = 2;
// Another copy of the game holds the store folder: nothing was run and nothing written.
constexpr int EXIT_STORE_IN_USE = 2;
constexpr const char* PROGRAM = Product::FILE_NAME;

// Messages quote scripts, file names and replays from anywhere: their control bytes are shown,
// not sent to the terminal.
int complain(const std::string& text, int status = EXIT_FAILURE) {
    std::cerr << PROGRAM << ": " << InputText::escapeForTerminal(text) << "\n";
    return status;
}

// The desktop program keeps the last run and the best run next to the store.
constexpr const char* LAST_REPLAY = "last.replay";
constexpr const char* BEST_REPLAY = "best.replay";

// One copy of the game per store folder, held until the program ends: two copies would each
// save their own state over the other's. Returns 0 when this process may use the folder, else
// the exit status. A lock that cannot be made at all (a read-only folder, a file in its place)
// does not stop the game: what fails then is every save, which is reported at the end.
int lockStore(twinstalks::StoreLock& lock, const std::string& folder, bool desktop) {
    std::string why;
    switch (lock.acquire(folder, &why)) {
        case StoreLock::Result::Acquired:
            // No other writer can be at work in the folder now: what temporary files are left
            // there are a killed process's.
            engine::AtomicFile::removeStaleTemporaries(folder, {engine::Store::FILE_NAME,
                                                                std::string(engine::Store::FILE_NAME) +
                                                                    engine::Store::PREVIOUS_SUFFIX,
                                                                LAST_REPLAY, BEST_REPLAY});
            return 0;
        case StoreLock::Result::Failed:
            complain("warning: " + why + "; a second copy of the game on this saved game would not be stopped");
            return 0;
        case StoreLock::Result::Held:
            break;
    }
    complain("the game is already open on the saved game in '" + folder + "' (another copy holds '" + folder + "/" +
                 StoreLock::FILE_NAME + "'); close that copy first" + (desktop ? "" : ", or give another --store DIR"));
    if (desktop)
        engine::DesktopMessageBox::showError(Product::TITLE, std::string(Product::TITLE) +
                                                                 " is already open. Switch to its window, or close "
                                                                 "it before starting the game again.");
    return EXIT_STORE_IN_USE;
}

// The last save of the run, waited for. A program whose player's progress did not reach the
// disk does not report success: the store's path and the reason, and exit 1.
bool finishSaving() {
    engine::Store* store = engine::Store::getInstance();
    if (store->flush()) return true;
    std::string why = store->getLastSaveError();
    complain("the game could not be saved to '" + store->getFilePath() + "'" + (why.empty() ? "" : ": " + why));
    return false;
}

// Saves go to the store's writer thread; a damaged save file is said once, here.
void openStore(const std::string& folder) {
    engine::Store* store = engine::Store::getInstance();
    store->setBackgroundWriting(true);
    // Once for each run of failed saves (the game shows its own notice); the next change tries again.
    store->setOnSaveFailureStarted([](const std::string& why) {
        complain("warning: the game could not be saved (" + why + "); it tries again at the next change");
    });
    store->open(folder);
    if (const std::string problem = store->describeOpenProblem(); !problem.empty())
        complain("warning: " + problem);
}

// An installed program finds its assets in ../share/twinstalks/assets next to its own folder
// (so /usr/bin/twinstalks reads /usr/share/twinstalks/assets, wherever the prefix); a program
// run from the build folder uses the assets the build made.
// On Windows the assets are in the assets folder beside the program (as the zip unpacks).
std::string defaultAssetFolder() {
    std::error_code error;
#ifdef _WIN32
    const std::filesystem::path beside = engine::ProgramFile::path().parent_path() / "assets";
    if (std::filesystem::is_directory(beside, error)) return beside.string();
#else
    const std::filesystem::path program = engine::ProgramFile::path();
    if (!program.empty()) {
        const std::filesystem::path installed = program.parent_path().parent_path() / "share/twinstalks/assets";
        if (std::filesystem::is_directory(installed, error)) return installed.string();
    }
#endif
    return TWINSTALKS_ASSET_DIR;
}

constexpr const char* WINDOW_ICON = "icon.png";

void keepRuns(const std::string& folder) {
    RunRecorder::getInstance()->setOnRunFinished([folder](const Replay& run) {
        if (run.frames == 0) return;
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        const std::string last = folder + "/" + LAST_REPLAY;
        const std::string best = folder + "/" + BEST_REPLAY;
        std::string error;
        if (!run.save(last, &error)) complain("warning: " + error);
        Replay previous;
        if (!Replay::load(best, previous) || run.score > previous.score) {
            if (!run.save(best, &error)) complain("warning: " + error);
        }
    });
}

// The window replay: the title screen is skipped for the recorded run (the window keeps the
// recorded screen's shape, see runDesktop).
class ReplayApplication : public BootApplication {
public:
    explicit ReplayApplication(Replay replay) : replay(std::move(replay)) {}
    bool applicationDidFinishLaunching() override {
        Stage* stage = Stage::getInstance();
        if (!BootApplication::applicationDidFinishLaunching()) return false;
        RunRecorder::getInstance()->prepareReplay(replay);
        stage->replaceScene(GameScene::createScene());
        return true;
    }

private:
    Replay replay;
};

// Scripts and standard input are read up to the script limit and no further.
bool readScript(const std::string& file, std::string& text, std::string& source, std::string& problem) {
    source = file == "-" ? "(standard input)" : file;
    switch (InputText::readBounded(file, Script::MAX_BYTES, text)) {
        case InputText::Read::Done:
            return true;
        case InputText::Read::TooLarge:
            problem = source + ": too large for a script (more than " + std::to_string(Script::MAX_BYTES >> 20) + " MB)";
            return false;
        case InputText::Read::Failed:
            break;
    }
    problem = "cannot read the script '" + file + "'";
    return false;
}

int runHeadless(const ProgramOptions& options) {
    std::string text, source;
    // --autoplay and --replay play by themselves; a script then only comes when asked for.
    const bool wantsScript = options.scriptGiven || (!options.autoplayRuns && options.replay.empty());
    std::string problem;
    if (wantsScript && !readScript(options.script, text, source, problem)) return complain(problem, EXIT_USAGE);
    Replay replay;
    if (!options.replay.empty()) {
        std::string why;
        if (!Replay::load(options.replay, replay, &why)) return complain(why, EXIT_USAGE);
    }

    engine::HeadlessPlatform platform;
    CommandRegistry commands;
    DumpRegistry dumps;
    BuiltinCommands::addCommands(commands);
    BuiltinCommands::addDumpSections(dumps, platform);
    DriverExtensions::add(commands, dumps);

    Script script;
    std::string error;
    if (!script.parse(text, source, commands, &error)) return complain(error, EXIT_USAGE);

    // A run never sees the player's own store, unless asked to.
    TempFolder freshStore("twinstalks-store");
    const std::string store = options.store ? *options.store : freshStore.path();
    if (store.empty()) return complain("cannot make a temporary folder for the store");
    StoreLock lock;
    if (options.store) {
        if (const int status = lockStore(lock, store, false)) return status;
    }
    openStore(store);
    // A script reads the same on every machine: no system language, English unless asked.
    Language::getInstance()->setSystemLocales({});
    Language::getInstance()->setForced(options.language);
    engine::Random::seed(options.seed.value_or(0));
    installDesktopHost();
    for (const std::string& problem : DesktopTransport::describeAddressProblems()) complain("warning: " + problem);
    LocalLeaderboard::setToday(options.date.value_or(ProgramOptions::HEADLESS_DATE));

    BootApplication app;
    engine::HeadlessPlatform::Options screen;
    screen.title = Product::TITLE;
    screen.pixelsWide = options.pixelsWide;
    screen.pixelsHigh = options.pixelsHigh;
    if (!options.replay.empty() && !options.sizeGiven) {
        // The recorded screen's shape, at its design width.
        screen.pixelsWide = static_cast<int>(replay.visibleWidth);
        screen.pixelsHigh = static_cast<int>(replay.visibleHeight);
    }
    screen.drawing = script.uses("screenshot");
    if (!platform.launch(app, screen, &error)) return complain(error);

    DriverContext context{platform, dumps, std::cout};
    if (options.autoplayRuns) {
        const uint64_t first = options.seed.value_or(0);
        for (int run = 0; run < *options.autoplayRuns; ++run) {
            std::cout << GameCommands::autoplay(context, options.frameLimit, true, first + run, run) << '\n';
            std::cout.flush();
        }
        return finishSaving() ? EXIT_SUCCESS : EXIT_FAILURE;
    }
    if (!options.replay.empty()) {
        if (!GameCommands::startReplay(context, replay, &error)) return complain(options.replay + ": " + error);
        if (!options.scriptGiven) {
            std::string line;
            const bool reproduced = GameCommands::finishReplay(context, replay, line);
            std::cout << line << '\n';
            std::cout.flush();
            if (reproduced) return EXIT_SUCCESS;
            return complain(options.replay + ": the replayed run did not end as the recorded one did" +
                            std::string((replay.flags & Replay::FLAG_UNEVEN_FRAMES)
                                            ? " (an older build recorded it with uneven frame times)"
                                            : ""));
        }
    }
    const bool ran = script.run(commands, context, &error);
    std::cout.flush();
    const bool saved = finishSaving();
    if (!ran) return complain(error);
    return saved ? EXIT_SUCCESS : EXIT_FAILURE;
}

int runDesktop(const ProgramOptions& options, const std::string& assets) {
    const std::string folder = options.store ? *options.store : StoreFolder::forDesktop();
    if (folder.empty())
        return complain("no folder for the saved game: HOME is not set to an absolute path and the account has no "
                        "home folder; set XDG_DATA_HOME or HOME, or give --store DIR");
    Replay replay;
    if (!options.replay.empty()) {
        std::string why;
        if (!Replay::load(options.replay, replay, &why)) return complain(why, EXIT_USAGE);
        if (replay.flags & Replay::FLAG_UNEVEN_FRAMES)
            complain("warning: " + options.replay + " was recorded by an older build with uneven frame times; it may not play back exactly");
    }
    StoreLock lock;
    if (const int status = lockStore(lock, folder, true)) return status;
    openStore(folder);
    Language::getInstance()->setSystemLocales(engine::PreferredLocales::get());
    Language::getInstance()->setForced(options.language);
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    engine::Random::seed(options.seed.value_or(static_cast<uint64_t>(now)));
    installDesktopHost();
    for (const std::string& problem : DesktopTransport::describeAddressProblems()) complain("warning: " + problem);
    if (options.date) LocalLeaderboard::setToday(*options.date);
    HomeScene::setAttractDelay(options.attractDelay);
    keepRuns(folder);

    BootApplication normal;
    ReplayApplication replaying(replay);
    engine::Application& app = options.replay.empty() ? static_cast<engine::Application&>(normal) : replaying;
    engine::DesktopPlatform platform;
    engine::DesktopPlatform::Options window;
    window.defaultTitle = Product::TITLE;
    window.sound = options.sound;
    window.iconFile = assets + "/" + WINDOW_ICON;
    if (options.sizeGiven) {
        window.windowWide = options.pixelsWide;
        window.windowHigh = options.pixelsHigh;
    }
    window.fullscreen = options.fullscreen;
    window.widestShape = engine::Size(AppDelegate::DESIGN_WIDTH, AppDelegate::DESIGN_HEIGHT);
    window.narrowestShape = engine::Size(AppDelegate::DESIGN_WIDTH, AppDelegate::TALLEST_DESIGN_HEIGHT);
    if (!options.replay.empty()) window.visibleShape = engine::Size(replay.visibleWidth, replay.visibleHeight);
    AppDelegate::setPauseOnFocusLoss(true);
    window.screenshotAfterFrames = options.screenshotAfter;
    window.screenshotPath = options.screenshotFile;
    window.quitAfterFrames = options.quitAfter;
    // Tests of the real window (tests/desktop) watch its status and picture.
    WindowWatch watch(WindowWatch::folderFromEnvironment());
    if (!WindowWatch::folderFromEnvironment().empty()) {
        window.keepFrames = true;
        window.afterFrame = [&watch](long frames) { watch.afterFrame(frames); };
    }
    std::string error;
    const auto result = platform.run(app, window, &error);
    // Closing the window leaves the run as the home button would: its best is stored, and the
    // run is kept as a replay.
    RunRecorder* recorder = RunRecorder::getInstance();
    if (recorder->isPlayersRun()) GameData::getInstance()->saveHighScore();
    recorder->leaveRun();
    const bool saved = finishSaving();  // quitting waits for the writer
    for (const std::string& warning : platform.getWarnings()) complain("warning: " + warning);
    switch (result) {
        case engine::DesktopPlatform::Result::Finished:
            return saved ? EXIT_SUCCESS : EXIT_FAILURE;
        case engine::DesktopPlatform::Result::NoDisplay:
            complain(error);
            return complain("it needs a display for its window; without one, run it with "
                            "--headless and a script (twinstalks --headless --script FILE, "
                            "see --help)");
        case engine::DesktopPlatform::Result::Failed:
            break;
    }
    return complain(error);
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // The driver's output reads the same on every system: a line ends in '\n', not "\r\n".
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    engine::Store::setFileKind(Product::STORE_KIND);
    ProgramOptions options;
    std::string error;
    if (!ProgramOptions::parse(argc, argv, options, &error)) {
        std::cerr << PROGRAM << ": " << error << "\n" << ProgramOptions::usage();
        return EXIT_USAGE;
    }
    if (options.help) {
        std::cout << ProgramOptions::usage();
        return EXIT_SUCCESS;
    }
    if (options.version) {
        std::cout << PROGRAM << " " << Product::version() << "\n";
        return EXIT_SUCCESS;
    }

    std::string assets = options.assets.empty() ? defaultAssetFolder() : options.assets;
#ifdef _WIN32
    // The engine joins asset names with '/', which Windows takes as well as '\\'.
    std::replace(assets.begin(), assets.end(), '\\', '/');
#endif
    AssetFileCheck::TextTableRules tables;
    tables.maxBytes = Language::MAX_TABLE_BYTES;
    tables.parse = Language::parse;
    tables.englishKeys = Language::fontKeys();
    tables.englishFile = std::string("lang_") + Language::ENGLISH + ".txt";
    if (!AssetCheck::run(assets, BOOT_REQUIRED_ASSETS, &error, &tables)) {
        if (options.assets.empty() && assets != TWINSTALKS_ASSET_DIR)
            return complain(error + " (the installed game is incomplete: install its package again)");
        return complain(error + " (the build makes the assets in build/assets: scripts/play, or "
                                "cmake --build build --target assets; or give --assets DIR)");
    }
    engine::FileUtils::getInstance()->setSearchPaths({assets});
#ifndef NDEBUG
    // A misspelt name draws or plays nothing, silently: debug builds say which and where.
    engine::AssetMiss::setListener([](engine::AssetMiss::Kind kind, const std::string& name, engine::SourcePlace where) {
        std::cerr << PROGRAM << ": debug: " << engine::AssetMiss::describe(kind, name, where) << "\n";
    });
#endif

    return options.headless ? runHeadless(options) : runDesktop(options, assets);
}
