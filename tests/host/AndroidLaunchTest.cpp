// The Android library's launch sequence and asset copy, run on the desktop: SDL's activity
// calls SDL_main again in a process Android kept alive, and an update brings new assets.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "GameTest.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/SafeArea.h"
#include "engine/core/Stage.h"
#include "engine/core/View.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture.h"
#include "game/app/AppDelegate.h"
#include "game/play/GameScene.h"
#include "host/jni/AndroidLaunch.h"
#include "host/jni/AssetUnpacker.h"

namespace fs = std::filesystem;
using engine::Stage;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class TempFolder {
public:
    TempFolder() {
        char pattern[] = "/tmp/twinstalks-android-XXXXXX";
        const char* made = mkdtemp(pattern);
        path = made ? made : "";
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
    fs::path path;
};

// ---- the asset copy ----

// The APK's assets as a table of names and contents; a name can be made unreadable.
class AssetUnpackerTest : public ::testing::Test {
protected:
    std::map<std::string, std::string> packed;
    std::string unreadable;
    int reads = 0;
    TempFolder storage;
    fs::path folder() const { return storage.path / "assets"; }

    void pack(const std::string& contentHash, const std::map<std::string, std::string>& files) {
        packed = files;
        std::string list = "# content " + contentHash + "\n";
        for (const auto& [name, data] : files) list += name + "\n";
        packed[AssetUnpacker::LIST_NAME] = list;
    }
    AssetUnpacker::Result unpack() {
        AssetUnpacker unpacker(
            [this](const std::string& name, std::string& out) {
                ++reads;
                auto found = packed.find(name);
                if (found == packed.end() || name == unreadable) return false;
                out = found->second;
                return true;
            },
            folder());
        return unpacker.unpack();
    }
    // Nothing but the copy and its list in the app's folder: no staging or stepped-aside copy.
    void expectOnlyTheCopy() const {
        for (const auto& entry : fs::directory_iterator(storage.path))
            EXPECT_EQ(entry.path().filename(), "assets") << "left behind: " << entry.path();
    }
};

TEST_F(AssetUnpackerTest, FirstStartCopiesEveryListedFileThenTheList) {
    pack("aaaa", {{"chars.plist", "frames"}, {"sounds/jump.mp3", "mp3"}});
    EXPECT_EQ(unpack(), AssetUnpacker::Result::Copied);
    EXPECT_EQ(readFile(folder() / "chars.plist"), "frames");
    EXPECT_EQ(readFile(folder() / "sounds/jump.mp3"), "mp3");
    EXPECT_EQ(readFile(folder() / "assets.list"), packed["assets.list"]);
    expectOnlyTheCopy();
}

TEST_F(AssetUnpackerTest, TheSameListLeavesTheCopyAlone) {
    pack("aaaa", {{"chars.plist", "frames"}});
    ASSERT_EQ(unpack(), AssetUnpacker::Result::Copied);
    reads = 0;
    EXPECT_EQ(unpack(), AssetUnpacker::Result::UpToDate);
    EXPECT_EQ(reads, 1);  // the list only
}

TEST_F(AssetUnpackerTest, ANewContentHashReplacesTheWholeCopy) {
    pack("aaaa", {{"chars.plist", "old frames"}, {"gone.png", "dropped by the update"}});
    ASSERT_EQ(unpack(), AssetUnpacker::Result::Copied);
    // Same names but new bytes: only the hash line tells the lists apart.
    pack("bbbb", {{"chars.plist", "new frames"}});
    EXPECT_EQ(unpack(), AssetUnpacker::Result::Copied);
    EXPECT_EQ(readFile(folder() / "chars.plist"), "new frames");
    EXPECT_FALSE(fs::exists(folder() / "gone.png"));
    EXPECT_EQ(readFile(folder() / "assets.list"), packed["assets.list"]);
    expectOnlyTheCopy();
}

TEST_F(AssetUnpackerTest, AFailedRefreshKeepsTheLastCompleteCopy) {
    pack("aaaa", {{"chars.plist", "old frames"}, {"ui.plist", "old ui"}});
    ASSERT_EQ(unpack(), AssetUnpacker::Result::Copied);
    pack("bbbb", {{"chars.plist", "new frames"}, {"ui.plist", "new ui"}});
    unreadable = "ui.plist";
    EXPECT_EQ(unpack(), AssetUnpacker::Result::Failed);
    EXPECT_EQ(readFile(folder() / "chars.plist"), "old frames");
    EXPECT_EQ(readFile(folder() / "assets.list"), "# content aaaa\nchars.plist\nui.plist\n");
    expectOnlyTheCopy();
    // The next start tries again and succeeds.
    unreadable.clear();
    EXPECT_EQ(unpack(), AssetUnpacker::Result::Copied);
    EXPECT_EQ(readFile(folder() / "ui.plist"), "new ui");
}

TEST_F(AssetUnpackerTest, ACutOffStartIsRedoneFromScratch) {
    pack("aaaa", {{"chars.plist", "frames"}});
    // A start killed while copying, and one killed between stepping the old copy aside and
    // moving the new one in.
    writeFile(storage.path / "assets.partial/chars.plist", "fra");
    writeFile(storage.path / "assets.old/chars.plist", "older");
    EXPECT_EQ(unpack(), AssetUnpacker::Result::Copied);
    EXPECT_EQ(readFile(folder() / "chars.plist"), "frames");
    expectOnlyTheCopy();
}

TEST_F(AssetUnpackerTest, NamesThatLeaveTheFolderAreNotWritten) {
    pack("aaaa", {{"chars.plist", "frames"}, {"../escaped", "x"}, {"/tmp/absolute", "x"}, {"a/../../up", "x"}});
    EXPECT_EQ(unpack(), AssetUnpacker::Result::Copied);
    EXPECT_EQ(readFile(folder() / "chars.plist"), "frames");
    EXPECT_FALSE(fs::exists(storage.path / "escaped"));
    EXPECT_FALSE(fs::exists(storage.path / "up"));
    for (const char* name : {"chars.plist", "a/b.png", "a b.png"}) EXPECT_TRUE(AssetUnpacker::isPlainName(name)) << name;
    for (const char* name : {"", "/etc/passwd", "..", "a/../b", "./a", "a/", "a\\..\\b"})
        EXPECT_FALSE(AssetUnpacker::isPlainName(name)) << name;
}

TEST_F(AssetUnpackerTest, AnApkWithoutAListDoesNotStart) {
    EXPECT_EQ(unpack(), AssetUnpacker::Result::Failed);
    pack("aaaa", {});
    packed[AssetUnpacker::LIST_NAME].clear();
    EXPECT_EQ(unpack(), AssetUnpacker::Result::Failed);
}

// ---- the launch ----

// Presses back on the title screen after some frames, as a player leaving the game does, and
// counts the frames this launch ran.
class LeavingPlayer : public AppDelegate {
public:
    explicit LeavingPlayer(int backAfter) : backAfter(backAfter) {}
    bool applicationDidFinishLaunching() override {
        if (!AppDelegate::applicationDidFinishLaunching()) return false;
        tick();
        return true;
    }
    int framesRun = 0;

private:
    void tick() {
        Stage::getInstance()->performInFrameThread([this] {
            if (++framesRun == backAfter) Stage::getInstance()->postBackKey();
            tick();
        });
    }
    int backAfter;
};

// The launch SDL_main makes, with the built assets standing in for the APK's and SDL's
// off-screen video driver for the phone's window.
class AndroidLaunchTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        if (!assetsAvailable()) GTEST_SKIP() << "no built assets in " << TWINSTALKS_ASSET_DIR;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // SDL's software renderer drawing straight into the window's own pixels: the GL paths it
        // would try first load and unload the system's GL libraries, whose allocations the leak
        // check then cannot name.
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        // The list as the APK packs it.
        std::string list = "# content test\n";
        for (const auto& entry : fs::recursive_directory_iterator(TWINSTALKS_ASSET_DIR)) {
            const std::string name = fs::relative(entry.path(), TWINSTALKS_ASSET_DIR).generic_string();
            if (!entry.is_regular_file() || name.rfind("CMakeFiles", 0) == 0 || name == "Makefile" ||
                entry.path().extension() == ".cmake")
                continue;
            list += name + "\n";
        }
        settings.internalStorage = storage.path;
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
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("SDL_RENDER_DRIVER");
        unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
        GameTest::TearDown();
    }

    TempFolder storage;
    AndroidLaunch::Settings settings;
};

TEST_F(AndroidLaunchTest, ASecondLaunchInTheSameProcessPlaysToo) {
    for (int launch = 1; launch <= 2; ++launch) {
        SCOPED_TRACE("launch " + std::to_string(launch));
        LeavingPlayer player(10);
        std::string error;
        ASSERT_EQ(AndroidLaunch::run(player, settings, &error), 0) << error;
        // Frames ran, and the back key on the title ended the game well before the backstop.
        EXPECT_GE(player.framesRun, 10);
        EXPECT_LT(player.framesRun, 100);
        EXPECT_TRUE(Stage::getInstance()->isEnded());
    }
    EXPECT_TRUE(fs::exists(storage.path / "assets" / "chars.plist"));
}

TEST_F(AndroidLaunchTest, TheFirstTitleIsLaidOutForThePhonesScreen) {
    settings.window.windowWide = 1080;
    settings.window.windowHigh = 2400;
    settings.window.screenshotAfterFrames = 3;
    const fs::path shot = fs::current_path() / "android-title-1080x2400.png";
    settings.window.screenshotPath = shot.string();
    AppDelegate app;
    std::string error;
    ASSERT_EQ(AndroidLaunch::run(app, settings, &error), 0) << error;

    Stage* stage = Stage::getInstance();
    ASSERT_NE(stage->getView(), nullptr);
    EXPECT_EQ(stage->getView()->getFrameSize().width, 1080);
    EXPECT_EQ(stage->getView()->getFrameSize().height, 2400);
    const engine::Size visible = stage->getVisibleSize();
    EXPECT_EQ(visible.width, AppDelegate::DESIGN_WIDTH);
    EXPECT_EQ(visible.height, std::ceil(2400.0f * AppDelegate::DESIGN_WIDTH / 1080.0f));

    // The poster fills the screen from its centre; the right strip ends at the right edge.
    engine::Scene* title = stage->getRunningScene();
    ASSERT_NE(title, nullptr);
    ASSERT_FALSE(title->getChildren().empty());
    engine::Node* layer = title->getChildren().front().get();
    ASSERT_EQ(layer->getName(), "HomeScene");
    engine::Sprite* poster = nullptr;
    for (const auto& child : layer->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
        if (sprite && sprite->getTexture() && fs::path(sprite->getTexture()->getPath()).filename() == "poster.png")
            poster = sprite;
    }
    ASSERT_NE(poster, nullptr);
    EXPECT_FLOAT_EQ(poster->getPosition().y, visible.height / 2);
    EXPECT_FLOAT_EQ(poster->getPosition().x, visible.width / 2);
    EXPECT_TRUE(fs::exists(shot));
}

// A phone drawn edge to edge (Android 15 and later) with a 90-pixel status bar and a 60-pixel
// navigation bar: the host reports them, and the title and a run keep inside the rest, laid out
// for its shape, with the insets left black. Writes android-insets-{title,run}-1080x2400.png.
TEST_F(AndroidLaunchTest, ThePictureKeepsInsideTheSafeArea) {
    struct RunStarter : AppDelegate {
        bool applicationDidFinishLaunching() override {
            if (!AppDelegate::applicationDidFinishLaunching()) return false;
            Stage::getInstance()->performInFrameThread([] {
                GameScene::setFirstPlay(false);
                Stage::getInstance()->replaceScene(engine::Scene::create());
                Stage::getInstance()->replaceScene(GameScene::createScene());
            });
            return true;
        }
    };
    constexpr int top = 90, bottom = 60;
    settings.window.windowWide = 1080;
    settings.window.windowHigh = 2400;
    for (const bool run : {false, true}) {
        SCOPED_TRACE(run ? "a run" : "the title");
        const fs::path shot = fs::current_path() / (std::string("android-insets-") + (run ? "run" : "title") + "-1080x2400.png");
        fs::remove(shot);
        settings.window.screenshotAfterFrames = run ? 90 : 3;
        settings.window.screenshotPath = shot.string();
        engine::SafeArea::getInstance()->setInsets({0, top, 0, bottom});
        AppDelegate title;
        RunStarter starter;
        std::string error;
        const int status = AndroidLaunch::run(run ? starter : title, settings, &error);
        engine::SafeArea::getInstance()->setInsets({});
        ASSERT_EQ(status, 0) << error;

        const engine::Size visible = Stage::getInstance()->getVisibleSize();
        EXPECT_EQ(visible.width, AppDelegate::DESIGN_WIDTH);
        EXPECT_EQ(visible.height, std::ceil((2400.0f - top - bottom) * AppDelegate::DESIGN_WIDTH / 1080.0f));
        SDL_Surface* loaded = IMG_Load(shot.string().c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(picture, nullptr);
        ASSERT_EQ(picture->w, 1080);
        ASSERT_EQ(picture->h, 2400);
        // Share of the row's pixels that are not black.
        auto lit = [picture](int y) {
            int count = 0;
            const auto* row = static_cast<const Uint8*>(picture->pixels) + y * picture->pitch;
            for (int x = 0; x < picture->w; ++x)
                if (row[x * 4] > 8 || row[x * 4 + 1] > 8 || row[x * 4 + 2] > 8) ++count;
            return static_cast<double>(count) / picture->w;
        };
        for (int y : {0, top / 2, top - 1, 2400 - bottom, 2400 - bottom / 2, 2399}) EXPECT_EQ(lit(y), 0.0) << "row " << y;
        // The picture's own top and bottom rows are drawn (the backdrop spans the width).
        for (int y : {top, top + 1, 2400 - bottom - 1}) EXPECT_GT(lit(y), 0.9) << "row " << y;
        SDL_FreeSurface(picture);
    }
}

// An application that brings its own view while launching (the desktop's replay of a
// recorded screen) gets a window of that shape from its first frame on.
TEST_F(AndroidLaunchTest, AnApplicationsOwnViewGetsAWindowOfItsShape) {
    struct OwnView : AppDelegate {
        bool applicationDidFinishLaunching() override {
            Stage* stage = Stage::getInstance();
            stage->setView(engine::View::createWithRect("replay", engine::Rect(0, 0, 480, 1067)));
            if (!AppDelegate::applicationDidFinishLaunching()) return false;
            // What the first frame draws into.
            stage->performInFrameThread([this] {
                auto* renderer = dynamic_cast<engine::SdlRenderer*>(Stage::getInstance()->getRenderer());
                if (renderer) SDL_GetRendererOutputSize(renderer->getSdlRenderer(), &outputWide, &outputHigh);
            });
            return true;
        }
        int outputWide = 0, outputHigh = 0;
    } app;
    Stage::getInstance()->setView(nullptr);
    engine::DesktopPlatform platform;
    engine::DesktopPlatform::Options options;
    options.sound = false;
    options.quitAfterFrames = 2;
    std::string error;
    ASSERT_EQ(platform.run(app, options, &error), engine::DesktopPlatform::Result::Finished) << error;
    EXPECT_EQ(app.outputWide, 480);
    EXPECT_EQ(app.outputHigh, 1067);
    EXPECT_EQ(Stage::getInstance()->getView()->getFrameSize().width, 480);
    EXPECT_EQ(Stage::getInstance()->getView()->getFrameSize().height, 1067);
}

}  // namespace
