// The Twin Stalks program: the game in a window, or headless under a script (automation,
// tests, bots). Errors go to standard error with what is wrong; dump lines to standard output.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "apps/driver/AssetCheck.h"
#include "apps/driver/BuiltinCommands.h"
#include "apps/driver/CommandRegistry.h"
#include "apps/driver/DumpRegistry.h"
#include "apps/driver/Script.h"
#include "apps/driver/TempFolder.h"
#include "apps/twinstalks/BootApplication.h"
#include "host/desktop/DesktopHost.h"
#include "apps/twinstalks/DriverExtensions.h"
#include "apps/twinstalks/ProgramOptions.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Random.h"
#include "engine/core/Store.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/HeadlessPlatform.h"

namespace {

using namespace twinstalks;

constexpr int EXIT_USAGE = 2;
constexpr const char* PROGRAM = "twinstalks";

int complain(const std::string& text, int status = EXIT_FAILURE) {
    std::cerr << PROGRAM << ": " << text << "\n";
    return status;
}

std::string desktopStoreFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return std::string(data) + "/twinstalks";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/twinstalks";
    return ".twinstalks";
}

bool readScript(const std::string& file, std::string& text, std::string& source) {
    if (file == "-") {
        source = "(standard input)";
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return !std::cin.bad();
    }
    source = file;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    return !in.bad();
}

int runHeadless(const ProgramOptions& options) {
    std::string text, source;
    if (!readScript(options.script, text, source))
        return complain("cannot read the script '" + options.script + "'", EXIT_USAGE);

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
    engine::Store::getInstance()->open(store);
    engine::Random::seed(options.seed.value_or(0));
    installDesktopHost();

    BootApplication app;
    engine::HeadlessPlatform::Options screen;
    screen.pixelsWide = options.pixelsWide;
    screen.pixelsHigh = options.pixelsHigh;
    screen.drawing = script.uses("screenshot");
    if (!platform.launch(app, screen, &error)) return complain(error);

    DriverContext context{platform, dumps, std::cout};
    if (!script.run(commands, context, &error)) return complain(error);
    std::cout.flush();
    return EXIT_SUCCESS;
}

int runDesktop(const ProgramOptions& options) {
    engine::Store::getInstance()->open(options.store ? *options.store : desktopStoreFolder());
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    engine::Random::seed(options.seed.value_or(static_cast<uint64_t>(now)));
    installDesktopHost();

    BootApplication app;
    engine::DesktopPlatform platform;
    engine::DesktopPlatform::Options window;
    window.sound = options.sound;
    window.screenshotAfterFrames = options.screenshotAfter;
    window.screenshotPath = options.screenshotFile;
    window.quitAfterFrames = options.quitAfter;
    std::string error;
    const auto result = platform.run(app, window, &error);
    for (const std::string& warning : platform.getWarnings()) complain("warning: " + warning);
    switch (result) {
        case engine::DesktopPlatform::Result::Finished:
            return EXIT_SUCCESS;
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

    const std::string assets = options.assets.empty() ? TWINSTALKS_ASSET_DIR : options.assets;
    if (!AssetCheck::run(assets, BOOT_REQUIRED_ASSETS, &error))
        return complain(error + " (the build makes the assets in build/assets: scripts/play, or "
                                "cmake --build build --target assets; or give --assets DIR)");
    engine::FileUtils::getInstance()->setSearchPaths({assets});

    return options.headless ? runHeadless(options) : runDesktop(options);
}
