// The launch SDL_main runs on Android, built as Android builds it (the host owns the display)
// and run in a process with none of the desktop's display variables: SDL's off-screen driver is
// chosen the way the phone's is, by SDL itself (here a hint), never through the environment.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "GameTest.h"
#include "engine/core/SafeArea.h"
#include "engine/core/Stage.h"
#include "engine/core/View.h"
#include "engine/platform/HostOwnsDisplay.h"
#include "engine/render/SdlRenderer.h"
#include "game/app/AppDelegate.h"
#include "host/jni/AndroidLaunch.h"
#include "host/jni/AssetUnpacker.h"

static_assert(TWINSTALKS_HOST_OWNS_DISPLAY, "this test is of the launch where the host owns the display");

namespace fs = std::filesystem;
using engine::Stage;

namespace {

// What the launch's first frames found: the window as SDL made it, and the hint it set.
struct Seen {
    Uint32 flags = 0;
    std::string orientations;
    int framesRun = 0;
};

// Looks at the window, then presses back on the title as a player leaving does.
class LookingPlayer : public AppDelegate {
public:
    explicit LookingPlayer(Seen& seen) : seen(seen) {}
    bool applicationDidFinishLaunching() override {
        if (!AppDelegate::applicationDidFinishLaunching()) return false;
        auto* renderer = dynamic_cast<engine::SdlRenderer*>(Stage::getInstance()->getRenderer());
        if (SDL_Window* window = renderer ? SDL_RenderGetWindow(renderer->getSdlRenderer()) : nullptr)
            seen.flags = SDL_GetWindowFlags(window);
        const char* hint = SDL_GetHint(SDL_HINT_ORIENTATIONS);
        seen.orientations = hint ? hint : "";
        tick();
        return true;
    }

private:
    void tick() {
        Stage::getInstance()->performInFrameThread([this] {
            if (++seen.framesRun == 10) Stage::getInstance()->postBackKey();
            tick();
        });
    }
    Seen& seen;
};

// The environment's variable as it was, put back afterwards.
class SavedVariable {
public:
    explicit SavedVariable(const char* name) : name(name) {
        if (const char* value = std::getenv(name)) saved = value;
    }
    ~SavedVariable() {
        if (saved) setenv(name, saved->c_str(), 1);
        else unsetenv(name);
    }

private:
    const char* name;
    std::optional<std::string> saved;
};

class HostedLaunchTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        if (!assetsAvailable()) GTEST_SKIP() << "no built assets in " << TWINSTALKS_ASSET_DIR;
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_RENDER_DRIVER"}) unsetenv(name);
        // What SDL picks by itself on a phone; the software renderer into the window's pixels.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        char pattern[] = "/tmp/twinstalks-hosted-XXXXXX";
        const char* made = mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        storage = made;
        std::string list = "# content test\n";
        for (const auto& entry : fs::recursive_directory_iterator(TWINSTALKS_ASSET_DIR)) {
            const std::string name = fs::relative(entry.path(), TWINSTALKS_ASSET_DIR).generic_string();
            if (!entry.is_regular_file() || name.rfind("CMakeFiles", 0) == 0 || name == "Makefile" ||
                entry.path().extension() == ".cmake")
                continue;
            list += name + "\n";
        }
        settings.internalStorage = storage;
        settings.readPacked = [list](const std::string& name, std::string& out) {
            if (name == AssetUnpacker::LIST_NAME) {
                out = list;
                return true;
            }
            std::ifstream in(fs::path(TWINSTALKS_ASSET_DIR) / name, std::ios::binary);
            if (!in) return false;
            out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            return true;
        };
        settings.window.sound = false;
        settings.window.quitAfterFrames = 600;  // a launch that never ends fails, not hangs
    }
    void TearDown() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, nullptr);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, nullptr);
        SDL_SetHint(SDL_HINT_ORIENTATIONS, nullptr);
        std::error_code ignored;
        if (!storage.empty()) fs::remove_all(storage, ignored);
        GameTest::TearDown();
    }

    SavedVariable display{"DISPLAY"}, wayland{"WAYLAND_DISPLAY"}, driver{"SDL_VIDEODRIVER"},
        renderDriver{"SDL_RENDER_DRIVER"};
    fs::path storage;
    AndroidLaunch::Settings settings;
};

// Nothing in the launch looks for the desktop's variables: it starts with none of them, and
// with ones that name nothing that exists, and the window is the phone's: the whole screen,
// not resizable, portrait only.
TEST_F(HostedLaunchTest, StartsWithoutADesktopOnTheWholeScreenInPortrait) {
    struct Case {
        const char* display;
        const char* wayland;
    } cases[] = {{nullptr, nullptr}, {"nowhere:99", "nowhere-0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display ? "variables naming nothing" : "no variables");
        if (c.display) {
            setenv("DISPLAY", c.display, 1);
            setenv("WAYLAND_DISPLAY", c.wayland, 1);
        }
        Seen seen;
        LookingPlayer player(seen);
        std::string error;
        ASSERT_EQ(AndroidLaunch::run(player, settings, &error), 0) << error;
        EXPECT_GE(seen.framesRun, 10);
        EXPECT_LT(seen.framesRun, 100);  // the back key on the title ended it, not the backstop
        EXPECT_TRUE(Stage::getInstance()->isEnded());
        EXPECT_EQ(seen.flags & SDL_WINDOW_FULLSCREEN_DESKTOP, SDL_WINDOW_FULLSCREEN_DESKTOP);
        EXPECT_EQ(seen.flags & SDL_WINDOW_RESIZABLE, 0u);
        EXPECT_EQ(seen.orientations, "Portrait");
    }
}

// The shape of the picture is fixed at launch from the safe part of the screen; insets that
// arrive later only box it (the layout keeps its positions).
TEST_F(HostedLaunchTest, TheLaunchKeepsTheSafeAreasShape) {
    engine::SafeArea::getInstance()->setInsets({0, 90, 0, 60});
    Seen seen;
    LookingPlayer player(seen);
    std::string error;
    const int status = AndroidLaunch::run(player, settings, &error);
    engine::SafeArea::getInstance()->setInsets({});
    ASSERT_EQ(status, 0) << error;
    const engine::View* view = Stage::getInstance()->getView();
    ASSERT_NE(view, nullptr);
    const engine::Size frame = view->getFrameSize();
    ASSERT_GT(frame.width, 0);
    EXPECT_EQ(view->getSafeFrameSize().height, frame.height - 150);
    EXPECT_TRUE(view->hasVisibleShape());
    EXPECT_EQ(Stage::getInstance()->getVisibleSize().height,
              std::ceil((frame.height - 150) * AppDelegate::DESIGN_WIDTH / frame.width));
}

}  // namespace
