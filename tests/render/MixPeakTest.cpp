// The game's own sounds through SDL2_mixer, recorded by SDL's disk audio driver: the busiest
// moment of a run (a leap, a row of bird kills, a power-up with its shield, the best-score
// fanfare) over the music stays below full scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "engine/audio/SdlAudioBackend.h"

namespace {

TEST(MixPeak, TheBusiestOverlapOverTheMusicDoesNotClip) {
    const std::string assets = TWINSTALKS_ASSET_DIR;
    if (!std::filesystem::exists(assets + "/jump.mp3")) GTEST_SKIP() << "no built sounds in " << assets;
    const std::filesystem::path capture =
        std::filesystem::temp_directory_path() / ("twinstalks-mix-" + std::to_string(getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    {
        std::string error;
        auto backend = engine::SdlAudioBackend::create(&error);
        ASSERT_TRUE(backend) << error;
        backend->setMusicVolume(0.25f);  // a run's level (the title screen plays only clicks over it)
        backend->playMusic(assets + "/background.mp3", true);
        // A leap, the birds it kills a frame or a few apart, the shield power-up it picks up
        // and the best-score fanfare on top: closer together than in any run.
        struct Cue {
            int atMs;
            const char* effect;
        };
        const auto start = std::chrono::steady_clock::now();
        for (const Cue& cue : {Cue{0, "jump.mp3"}, Cue{17, "hit_bird.mp3"}, Cue{50, "hit_bird.mp3"},
                               Cue{83, "hit_bird.mp3"}, Cue{83, "powerup1_on.mp3"}, Cue{100, "shield_on.mp3"},
                               Cue{117, "highscore.mp3"}}) {
            std::this_thread::sleep_until(start + std::chrono::milliseconds(cue.atMs));
            backend->playEffect(assets + "/" + cue.effect);
        }
        // The disk driver plays in real time.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    }
    unsetenv("SDL_DISKAUDIOFILE");
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    std::ifstream in(capture, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(capture);
    ASSERT_GT(bytes.size(), 44100u * 4 / 2) << "less than half a second was recorded";
    int peak = 0;
    long fullScale = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto sample = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
        const int size = std::abs(static_cast<int>(sample));
        peak = std::max(peak, size);
        if (size >= 32767) ++fullScale;
    }
    const double peakDb = 20 * std::log10(std::max(peak, 1) / 32768.0);
    EXPECT_EQ(fullScale, 0) << "samples at full scale";
    EXPECT_LT(peakDb, -1.0) << "the mix peaks at " << peakDb << " dBFS";
    EXPECT_GT(peakDb, -30.0) << "the mix is (nearly) silent: was anything played?";
    RecordProperty("peak_dbfs", std::to_string(peakDb));
    std::printf("mix peak %.1f dBFS\n", peakDb);
}

}  // namespace
