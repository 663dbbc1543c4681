// Every sound the game plays decodes as MP3 to about the length it is meant to have.
#include <gtest/gtest.h>
#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AssetSet.h"
#include "Loudness.h"

namespace {

struct DecodedSound {
    std::string error;  // empty when the whole file decoded
    long rate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;  // interleaved

    double seconds() const {
        return rate > 0 && channels > 0
                   ? static_cast<double>(samples.size()) / channels / static_cast<double>(rate)
                   : 0.0;
    }
    int peak() const {
        int peak = 0;
        for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        return peak;
    }
};

DecodedSound decode(const std::string& path) {
    DecodedSound out;
    int status = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &status);
    if (!handle) {
        out.error = "mpg123_new: " + std::string(mpg123_plain_strerror(status));
        return out;
    }
    // 16-bit output at whatever rate and channel count the file has.
    mpg123_format_none(handle);
    for (long rate : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L})
        mpg123_format(handle, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open(handle, path.c_str()) != MPG123_OK) {
        out.error = "open: " + std::string(mpg123_strerror(handle));
    } else {
        int encoding = 0;
        if (mpg123_getformat(handle, &out.rate, &out.channels, &encoding) != MPG123_OK) {
            out.error = "no MPEG audio stream: " + std::string(mpg123_strerror(handle));
        } else {
            std::vector<unsigned char> buffer(mpg123_outblock(handle));
            for (;;) {
                size_t done = 0;
                int result = mpg123_read(handle, buffer.data(), buffer.size(), &done);
                const auto* first = reinterpret_cast<const std::int16_t*>(buffer.data());
                out.samples.insert(out.samples.end(), first, first + done / 2);
                if (result == MPG123_DONE) break;
                if (result == MPG123_NEW_FORMAT) continue;
                if (result != MPG123_OK) {
                    out.error = "decoding: " + std::string(mpg123_strerror(handle));
                    break;
                }
            }
        }
        mpg123_close(handle);
    }
    mpg123_delete(handle);
    return out;
}

struct SoundCase {
    const char* file;
    double minSeconds;
    double maxSeconds;
};

// The 19 preloaded effects are short cues; the mission jingle a little longer; the music loop
// must run long enough not to feel repetitive.
const SoundCase kSounds[] = {
    {"breath.mp3", 0.02, 3},       {"click.mp3", 0.02, 3},           {"gameover.mp3", 0.02, 3},
    {"highscore.mp3", 0.02, 3},    {"hit_bamboo.mp3", 0.02, 3},      {"hit_bird.mp3", 0.02, 3},
    {"hit_eggsnake.mp3", 0.02, 3}, {"hit_fox.mp3", 0.02, 3},         {"hit_monkey.mp3", 0.02, 3},
    {"hit_tortoise.mp3", 0.02, 3}, {"hit_watermelon.mp3", 0.02, 3},  {"jump.mp3", 0.02, 3},
    {"monkeythrow.mp3", 0.02, 3},  {"powerup1_on.mp3", 0.02, 3},     {"powerup2_on.mp3", 0.02, 3},
    {"powerup3_on.mp3", 0.02, 3},  {"shield_off.mp3", 0.02, 3},      {"shield_on.mp3", 0.02, 3},
    {"throw.mp3", 0.02, 3},        {"mission_complete.mp3", 0.3, 6}, {"background.mp3", 15, 180},
};

// Anything quieter than this (about -30 dBFS) would not be heard over the music.
constexpr int kAudiblePeak = 1000;
// Every sound's recipe masters it to this loudness (LUFS, momentary, K-weighted) with its peaks
// under -9 dBFS.
constexpr double kLoudness = -24;
constexpr double kLoudnessTolerance = 1;
constexpr double kHighestPeakDb = -6;  // -9 in the recipes; MP3 rounds a sharp click up a little

class SoundTest : public ::testing::TestWithParam<SoundCase> {
protected:
    static void SetUpTestSuite() { mpg123_init(); }
    void SetUp() override {
        if (!AssetSet::assetFolderExists())
            GTEST_SKIP() << "no built assets in " << TWINSTALKS_ASSET_DIR
                         << " (build the target `assets` first)";
    }
};

TEST_P(SoundTest, DecodesToItsExpectedLengthAndIsAudible) {
    const SoundCase& sound = GetParam();
    std::string path = AssetSet::assetPath(sound.file);
    ASSERT_TRUE(std::filesystem::exists(path)) << path << " is missing";
    DecodedSound decoded = decode(path);
    ASSERT_EQ(decoded.error, "") << path;
    EXPECT_GE(decoded.seconds(), sound.minSeconds) << path;
    EXPECT_LE(decoded.seconds(), sound.maxSeconds) << path;
    EXPECT_GE(decoded.peak(), kAudiblePeak) << path << " is (nearly) silent";

    // Mastered to one loudness, peaks well below full scale (the MP3 may overshoot a little).
    std::vector<double> samples(decoded.samples.begin(), decoded.samples.end());
    for (double& sample : samples) sample /= 32768.0;
    const double loudness = synth::Loudness::momentaryMax(samples, decoded.channels, static_cast<double>(decoded.rate));
    EXPECT_NEAR(loudness, kLoudness, kLoudnessTolerance) << path;
    EXPECT_LE(synth::Loudness::peakDb(samples), kHighestPeakDb) << path;
}

INSTANTIATE_TEST_SUITE_P(Sounds, SoundTest, ::testing::ValuesIn(kSounds), [](const auto& info) {
    std::string name = info.param.file;
    name = name.substr(0, name.find('.'));
    return name;
});

// The music loops: the step from its last sample back to its first must be no larger than the
// steps inside the music, or every pass of the loop clicks.
TEST(MusicLoop, SeamIsNoLouderThanTheMusicItself) {
    if (!AssetSet::assetFolderExists())
        GTEST_SKIP() << "no built assets in " << TWINSTALKS_ASSET_DIR;
    mpg123_init();
    DecodedSound music = decode(AssetSet::assetPath("background.mp3"));
    ASSERT_EQ(music.error, "");
    ASSERT_GT(music.channels, 0);
    const size_t frames = music.samples.size() / static_cast<size_t>(music.channels);
    ASSERT_GT(frames, 2u);
    for (int c = 0; c < music.channels; ++c) {
        std::vector<int> steps;
        steps.reserve(frames);
        for (size_t i = 1; i < frames; ++i)
            steps.push_back(std::abs(music.samples[i * music.channels + c] -
                                     music.samples[(i - 1) * music.channels + c]));
        std::sort(steps.begin(), steps.end());
        const int typicalLoudStep = steps[steps.size() * 999 / 1000];
        const int seam =
            std::abs(music.samples[c] - music.samples[(frames - 1) * music.channels + c]);
        EXPECT_LE(seam, typicalLoudStep) << "channel " << c;
    }
}

}  // namespace
