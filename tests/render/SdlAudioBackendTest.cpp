// SDL2_mixer with the dummy driver (no sound card needed): MP3 effects and music load, play,
// pause and resume.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

#include "engine/audio/SdlAudioBackend.h"

using engine::SdlAudioBackend;

namespace {

// Writes the low `bytes` bytes of `value`, least significant first, whatever the host's byte
// order: 22050 (0x5622) in 4 bytes goes out as 22 56 00 00.
void putLittleEndian(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A mono 16-bit WAV of a sine tone.
void writeTone(const std::string& path, double seconds) {
    const uint32_t rate = 22050;
    // Whole samples only: 2.0 s gives 44100 of them. Both sizes in the header and the loop below
    // must use this same count.
    const uint32_t samples = static_cast<uint32_t>(rate * seconds);
    std::ofstream out(path, std::ios::binary);
    out << "RIFF";
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the format chunk, 8 of the
    // data chunk's header, then 2 per sample.
    putLittleEndian(out, 36 + samples * 2, 4);
    out << "WAVEfmt ";
    putLittleEndian(out, 16, 4);
    putLittleEndian(out, 1, 2);  // PCM
    putLittleEndian(out, 1, 2);  // mono
    putLittleEndian(out, rate, 4);
    // Bytes per second, then bytes per sample frame (2) and bits per sample (16); all three follow
    // from mono 16-bit sound.
    putLittleEndian(out, rate * 2, 4);
    putLittleEndian(out, 2, 2);
    putLittleEndian(out, 16, 2);
    out << "data";
    putLittleEndian(out, samples * 2, 4);
    for (uint32_t i = 0; i < samples; ++i) {
        // The product is a double before the division by `rate`, so no fraction is lost, and an
        // amplitude of 12000 stays well inside the 16-bit range.
        const double value = std::sin(2 * 3.14159265358979 * 440 * i / rate) * 12000;
        // A negative sample is widened with its sign, so the mask keeps just its two's complement
        // pair of bytes: -1 becomes 0xFFFF.
        putLittleEndian(out, static_cast<uint32_t>(static_cast<int16_t>(value)) & 0xFFFF, 2);
    }
}

// Encodes a tone with lame; empty when lame is not installed.
std::string makeMp3(const std::string& folder, const std::string& name, double seconds) {
    const std::string wav = folder + "/" + name + ".wav";
    const std::string mp3 = folder + "/" + name + ".mp3";
    writeTone(wav, seconds);
    const std::string command = "lame --quiet -b 64 '" + wav + "' '" + mp3 + "' 2>/dev/null";
    // A shell that cannot find lame also exits with a nonzero status, so one test covers a missing
    // encoder and a failed run. SetUp turns the empty path into a skip.
    if (std::system(command.c_str()) != 0 || !std::filesystem::exists(mp3)) return "";
    return mp3;
}

}  // namespace

// The MP3s are encoded once for the suite, as that runs an outside process, while each test gets
// its own backend, so its counters do not carry over from the test before.
class SdlAudioBackendTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // SDL reads this variable when its audio starts, so it is set before SetUp first creates a
        // backend; the 1 overrides a driver already chosen in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The process id keeps test runs going on at once from deleting each other's files in
        // TearDownTestSuite.
        folder = std::filesystem::temp_directory_path() / ("twinstalks-audio-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        shortTone = makeMp3(folder, "short", 0.3);
        longTone = makeMp3(folder, "long", 2.0);
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(folder); }

    void SetUp() override {
        if (shortTone.empty() || longTone.empty())
            GTEST_SKIP() << "lame is not installed, so no MP3 can be made for the test";
        std::string error;
        backend = SdlAudioBackend::create(&error);
        // A fatal failure or a skip in SetUp keeps the test body from running, so the tests use
        // `backend` without checking it.
        ASSERT_TRUE(backend) << error;
    }

    static inline std::filesystem::path folder;
    static inline std::string shortTone, longTone;
    std::unique_ptr<SdlAudioBackend> backend;
};

TEST_F(SdlAudioBackendTest, EffectsLoadOnceAndPlay) {
    EXPECT_TRUE(backend->preloadEffect(shortTone));
    EXPECT_EQ(backend->getCachedEffectCount(), 1u);
    backend->playEffect(shortTone);
    backend->playEffect(shortTone);
    // Counts plays, not files: the same effect twice makes 2 with one cache entry.
    EXPECT_EQ(backend->getEffectsStarted(), 2);
    EXPECT_EQ(backend->getCachedEffectCount(), 1u) << "played from the cache";

    // Not preloaded: loaded on first use.
    backend->playEffect(longTone);
    EXPECT_EQ(backend->getEffectsStarted(), 3);
    EXPECT_EQ(backend->getCachedEffectCount(), 2u);
    backend->stopAllEffects();
}

TEST_F(SdlAudioBackendTest, DeferredEffectsDecodeLaterOrWhenPlayedFirst) {
    // Must come before the preloads, which would otherwise decode at once.
    backend->setDeferEffectLoading(true);
    const std::string missing = (folder / "missing.mp3").string();
    for (const std::string& file : {shortTone, longTone, missing, shortTone}) backend->preloadEffect(file);
    EXPECT_EQ(backend->getCachedEffectCount(), 0u) << "a deferred preload decoded at once";
    EXPECT_EQ(backend->getDeferredEffectCount(), 3u) << "a file preloaded twice is noted once";

    // Played before its turn: decoded and heard now, and not decoded again later.
    backend->playEffect(longTone);
    EXPECT_EQ(backend->getEffectsStarted(), 1);
    EXPECT_EQ(backend->getCachedEffectCount(), 1u);
    EXPECT_EQ(backend->getDeferredEffectCount(), 2u);

    // No time to spare still decodes one per call; a missing file is given up quietly.
    EXPECT_EQ(backend->loadDeferredEffects(0), 1u);
    EXPECT_EQ(backend->getCachedEffectCount(), 2u);
    EXPECT_EQ(backend->loadDeferredEffects(10), 0u);
    backend->playEffect(shortTone);
    backend->playEffect(missing);
    // The long and the short tone were heard; the missing file adds a cache entry but no start.
    EXPECT_EQ(backend->getEffectsStarted(), 2);
    EXPECT_EQ(backend->getCachedEffectCount(), 3u) << "played from the cache, the missing file remembered";
    backend->stopAllEffects();
}

TEST_F(SdlAudioBackendTest, MissingOrDamagedFilesAreIgnored) {
    const std::string damaged = (folder / "damaged.mp3").string();
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // backend opens the file.
    std::ofstream(damaged) << "not an mp3 at all";
    for (const std::string& file : {(folder / "missing.mp3").string(), damaged}) {
        SCOPED_TRACE(file);
        EXPECT_FALSE(backend->preloadEffect(file));
        backend->playEffect(file);
        EXPECT_FALSE(backend->preloadMusic(file));
        backend->playMusic(file, true);
        EXPECT_FALSE(backend->isMusicPlaying());
    }
    EXPECT_EQ(backend->getEffectsStarted(), 0);
}

TEST_F(SdlAudioBackendTest, MusicPlaysPausesResumesAndStops) {
    ASSERT_TRUE(backend->preloadMusic(longTone));
    EXPECT_FALSE(backend->isMusicPlaying());
    backend->playMusic(longTone, true);
    EXPECT_TRUE(backend->isMusicPlaying());
    backend->pauseMusic();
    // Paused music reports as not playing, the same answer as for stopped music.
    EXPECT_FALSE(backend->isMusicPlaying());
    backend->resumeMusic();
    EXPECT_TRUE(backend->isMusicPlaying());
    backend->setMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(backend->getMusicVolume(), 0.25f);
    // Volume is held to at most 1, so 7 reads back as 1.
    backend->setMusicVolume(7);
    EXPECT_FLOAT_EQ(backend->getMusicVolume(), 1);
    backend->stopMusic();
    EXPECT_FALSE(backend->isMusicPlaying());
}

TEST_F(SdlAudioBackendTest, MusicWithoutLoopEndsAndLoopingMusicGoesOn) {
    backend->playMusic(shortTone, false);
    EXPECT_TRUE(backend->isMusicPlaying());
    // The dummy device consumes sound in real time: a 0.3 s tune is over well within 5 s.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The deadline keeps a tune that never ends from hanging the run; the check after the loop
    // tells which condition ended it.
    while (backend->isMusicPlaying() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(backend->isMusicPlaying()) << "a tune played once did not end";

    backend->playMusic(shortTone, true);
    // 0.8 s is more than two passes of the 0.3 s tone.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_TRUE(backend->isMusicPlaying()) << "a looping tune stopped after one pass";
}
