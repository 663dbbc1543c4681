// Damaged sound files through the SDL2_mixer backend (dummy driver): empty, cut short, another
// kind of file under an .mp3 name, a folder. Loading fails or the sound plays; nothing crashes,
// not even while the mixer decodes a cut-off file.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include <unistd.h>

#include "engine/audio/SdlAudioBackend.h"

using engine::SdlAudioBackend;

namespace {

std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class DamagedAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        folder = std::filesystem::temp_directory_path() / ("twinstalks-damaged-audio-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        std::string error;
        backend = SdlAudioBackend::create(&error);
        ASSERT_TRUE(backend) << error;
    }
    void TearDown() override {
        backend.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::string write(const std::string& name, const std::string& bytes) const {
        const std::string path = (folder / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::filesystem::path folder;
    std::unique_ptr<SdlAudioBackend> backend;
};

TEST_F(DamagedAudioTest, FilesThatAreNoSoundDoNotLoadAndPlayNothing) {
    std::mt19937 random(3);
    std::string noise(8192, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0", 29);
    std::filesystem::create_directories(folder / "folder.mp3");
    const struct { const char* name; std::string path; } cases[] = {
        {"empty", write("empty.mp3", "")},
        {"one byte", write("byte.mp3", "\xFF")},
        {"a PNG", write("image.mp3", png)},
        {"random bytes", write("noise.mp3", noise)},
        {"a folder", (folder / "folder.mp3").string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(backend->preloadEffect(c.path));
        backend->playEffect(c.path);
        EXPECT_FALSE(backend->preloadMusic(c.path));
        backend->playMusic(c.path, true);
        EXPECT_FALSE(backend->isMusicPlaying());
    }
    EXPECT_EQ(backend->getEffectsStarted(), 0);
}

size_t openFileCount() {
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++count;
    }
    return count;
}

// SDL2_mixer 2.6 leaks the open file of an MP3 that is only an ID3 tag or a frame header when
// Mix_LoadWAV closes the file itself (and LeakSanitizer reports the SDL_RWops). Enable once
// SdlAudioBackend::effectFor opens the file with SDL_RWFromFile, loads it with
// Mix_LoadWAV_RW(rw, 0) and closes it with SDL_RWclose.
TEST_F(DamagedAudioTest, EffectsThatAreOnlyAHeaderLeaveNoFileOpen) {
    std::string frameHeader("\xFF\xFB\x90\xC4\0\0\0\0\0\0", 10);
    const struct { const char* name; std::string bytes; } cases[] = {
        {"an ID3v2 tag claiming 127 MB and ending", std::string("ID3\x04\x00\x00\x7f\x7f\x7f\x7f", 10)},
        {"a frame header cut after 4 bytes", frameHeader.substr(0, 4)},
        {"a frame header cut after 10 bytes", frameHeader},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = openFileCount();
        for (int i = 0; i < 4; ++i) {
            const std::string path = write(std::to_string(i) + c.name + ".mp3", c.bytes);
            EXPECT_FALSE(backend->preloadEffect(path));
            EXPECT_FALSE(backend->preloadMusic(path));
        }
        EXPECT_EQ(openFileCount(), before);
    }
}

TEST_F(DamagedAudioTest, ShippedSoundsCutShortLoadOrNotButNeverCrashTheMixer) {
    const std::filesystem::path assets = TWINSTALKS_ASSET_DIR;
    const std::filesystem::path source = assets / "click.mp3";
    if (!std::filesystem::exists(source))
        GTEST_SKIP() << source << " is not built (cmake --build build --target assets)";
    const std::string whole = readBytes(source);
    ASSERT_GT(whole.size(), 64u);
    int loaded = 0;
    // Cuts inside the first frame header are in the disabled test above.
    for (size_t cut : {size_t(64), size_t(200), whole.size() / 3, whole.size() / 2, whole.size() - 1}) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        const std::string path = write("cut" + std::to_string(cut) + ".mp3", whole.substr(0, cut));
        if (backend->preloadEffect(path)) ++loaded;
        backend->playEffect(path);
        backend->playMusic(path, false);
        // Let the mixer decode what it accepted.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        backend->stopMusic();
        backend->stopAllEffects();
    }
    EXPECT_TRUE(backend->preloadEffect(source.string())) << "the whole file loads";
    RecordProperty("cut_files_loaded", loaded);
}

}  // namespace
