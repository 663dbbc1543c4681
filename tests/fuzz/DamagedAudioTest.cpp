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
    // An ID3v2 tag that claims 127 MB of tag data and then ends.
    const std::string id3("ID3\x04\x00\x00\x7f\x7f\x7f\x7f", 10);
    std::filesystem::create_directories(folder / "folder.mp3");
    const struct { const char* name; std::string path; } cases[] = {
        {"empty", write("empty.mp3", "")},
        {"one byte", write("byte.mp3", "\xFF")},
        {"a PNG", write("image.mp3", png)},
        {"random bytes", write("noise.mp3", noise)},
        {"a tag and nothing else", write("tag.mp3", id3)},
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

TEST_F(DamagedAudioTest, ShippedSoundsCutShortLoadOrNotButNeverCrashTheMixer) {
    const std::filesystem::path assets = TWINSTALKS_ASSET_DIR;
    const std::filesystem::path source = assets / "click.mp3";
    if (!std::filesystem::exists(source))
        GTEST_SKIP() << source << " is not built (cmake --build build --target assets)";
    const std::string whole = readBytes(source);
    ASSERT_GT(whole.size(), 64u);
    int loaded = 0;
    for (size_t cut : {size_t(4), size_t(10), size_t(64), whole.size() / 3, whole.size() / 2, whole.size() - 1}) {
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
