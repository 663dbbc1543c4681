/*
 * Tests the synth from single envelopes and oscillators up to whole recipes, which are given as
 * inline text, parsed and rendered. Sound is judged by numbers: length, level, energy at set times
 * and pitch. The tests share no state, and the table-driven ones report which case failed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "Envelope.h"
#include "Loudness.h"
#include "Oscillator.h"
#include "RecipeError.h"
#include "RecipeParser.h"
#include "Renderer.h"

namespace {

using synth::Envelope;
using synth::RecipeParser;
using synth::Renderer;

TEST(Envelope, EndPointsAndContinuity) {
    struct Case {
        const char* name;
        double a, d, s, r, gate;
    };
    // The gate decides which part of the envelope is cut short: 0.04 falls inside the 0.1 attack,
    // and 0.1 falls inside the decay that runs from 0.01 to 0.21.
    const Case cases[] = {
        {"held past decay", 0.01, 0.05, 0.6, 0.1, 0.3},
        {"released during attack", 0.1, 0.05, 0.6, 0.1, 0.04},
        {"released during decay", 0.01, 0.2, 0.3, 0.05, 0.1},
        {"no release", 0.01, 0.05, 0.6, 0.0, 0.2},
        {"no attack", 0.0, 0.05, 0.5, 0.1, 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Envelope env(c.a, c.d, c.s, c.r, c.gate);
        // The release counts from the gate's end even when attack or decay is unfinished: 0.04 +
        // 0.1 = 0.14 in the second case.
        EXPECT_DOUBLE_EQ(env.endTime(), c.gate + c.r);
        if (c.a > 0.0) {
            EXPECT_DOUBLE_EQ(env.valueAt(0.0), 0.0);
        }
        // Only a gate that outlasts attack and decay lets the envelope reach both full level and
        // sustain. The sustain is read just before the gate ends, because a zero-length release
        // cuts it there.
        if (c.gate > c.a + c.d) {
            EXPECT_NEAR(env.valueAt(c.a), 1.0, 1e-9);
            EXPECT_NEAR(env.valueAt(c.gate - 1e-9), c.s, 1e-6);
        }
        EXPECT_DOUBLE_EQ(env.valueAt(env.endTime()), 0.0);
        EXPECT_DOUBLE_EQ(env.valueAt(env.endTime() + 1.0), 0.0);
        EXPECT_DOUBLE_EQ(env.valueAt(-0.001), 0.0);
        // No jumps anywhere (a jump is a click), except the cut of a zero-length release.
        const double step = 1.0 / 44100.0;
        // A straight 0.01 s attack climbs about 0.0023 per sample, well under the 0.01 limit. The
        // first comparison is against time 0, so the instant start of the case without attack does
        // not count as a jump.
        for (double t = step; t < env.endTime(); t += step) {
            if (c.r == 0.0 && std::abs(t - c.gate) < step) continue;
            ASSERT_LT(std::abs(env.valueAt(t) - env.valueAt(t - step)), 0.01) << "at t=" << t;
        }
    }
}

// Pitches follow equal temperament from A4: C4 lies 9 semitones lower, 440 * 2^(-9/12) = 261.6256.
// The cases also cover a sharp and a flat naming one pitch, a negative octave and a lower-case
// letter.
TEST(RecipeParser, NoteNames) {
    const struct {
        const char* name;
        double hz;
    } cases[] = {{"A4", 440.0}, {"A5", 880.0}, {"C4", 261.6256}, {"C#4", 277.1826},
                 {"Db4", 277.1826}, {"Bb3", 233.0819}, {"G-1", 12.2499}, {"c5", 523.2511}};
    for (const auto& c : cases) {
        const auto hz = RecipeParser::noteFrequency(c.name);
        ASSERT_TRUE(hz.has_value()) << c.name;
        EXPECT_NEAR(*hz, c.hz, 1e-3) << c.name;
    }
    // These names break the form of letter, optional accidental and one octave digit: an unknown
    // letter, a missing octave, a second digit or trailing text.
    for (const char* bad : {"H4", "C", "C#", "Cx4", "C10", "4", "", "C4x"}) {
        EXPECT_FALSE(RecipeParser::noteFrequency(bad).has_value()) << bad;
    }
}

TEST(RecipeParser, ErrorsNameTheLine) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"voice\n  wave organ\nend\n", "t.txt:2:"},
        {"voice\n  freq 440\n", "missing 'end'"},
        {"\n\nfrobnicate 3\n", "t.txt:3: unknown setting"},
        {"voice\n  adsr 0.1 0.1 2 0.1\nend\n", "t.txt:2:"},
        {"voice\n  gain loud\nend\n", "'loud' is not a number"},
        {"pattern p lead\nend\n", "tempo"},
        {"tempo 120\ninstrument i\nend\npattern p i\n  C4:3 | C4:1\nend\n", "t.txt:5: bar line"},
        {"tempo 120\nbars 1\ninstrument i\nend\npattern p i\n  C4:4\nend\nsong\n  p p\nend\n",
         "t.txt:9: this track is 8"},
        {"tempo 120\nsong\n  nothing\nend\n", "unknown pattern 'nothing'"},
        {"channels 1\n", "no voices"},
        {"instrument i\n  echo 2 1b 0.5\nend\n", "no tempo"},
        {"loudness 3\n", "t.txt:1: loudness is in LUFS"},
    };
    for (const auto& c : cases) {
        try {
            RecipeParser::parse(c.text, "t.txt");
            // Reached only if parsing returns normally; an exception of another type escapes the
            // handler and fails the test too.
            ADD_FAILURE() << "no error for:\n" << c.text;
        } catch (const synth::RecipeError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos)
                << "message: " << e.what();
        }
    }
}

// The 7-beat rest puts the note at sample 7 * 18900 = 132300, and it is held up to the loop's end.
// Its release of 8820 samples therefore wraps onto the start, which makes sample 1000 audible and
// leaves sample 100000 in the silent stretch.
TEST(Song, LoopIsExactlyItsBarsAndTailsWrapToTheStart) {
    // 140 bpm: one beat is 18900 samples, so two bars of 4/4 are 151200.
    const std::string text =
        "channels 2\ntempo 140\nbeats 4\nbars 2\nloop on\n"
        "instrument tone\n  wave sine\n  adsr 0.001 0.01 1 0.2\n  gate 1\nend\n"
        "pattern p tone\n  -:7 A4:1 |\nend\nsong\n  p\nend\n";
    const synth::Recipe recipe = RecipeParser::parse(text, "loop.txt");
    // Must stop the test when there is no value, since the next line dereferences it.
    ASSERT_TRUE(recipe.loopFrames.has_value());
    EXPECT_EQ(*recipe.loopFrames, 151200);
    const synth::AudioBuffer buffer = Renderer::render(recipe);
    EXPECT_EQ(buffer.frames(), 151200u);
    // The last note's 0.2 s release rings past the end and must come out at the top.
    EXPECT_GT(std::abs(buffer.at(1000, 0)), 0.01);
    // Before the last note starts, nothing sounds.
    EXPECT_DOUBLE_EQ(buffer.at(100000, 0), 0.0);
    // Across the seam the wave runs on as if the buffer were endless.
    const double seamStep = std::abs(buffer.at(0, 0) - buffer.at(buffer.frames() - 1, 0));
    // A 440 Hz sine peaking at 0.89 moves by at most about 0.056 per sample, so 0.1 allows its
    // natural slope but not a click.
    EXPECT_LT(seamStep, 0.1);
    // The recipe sets no peak, so this checks the default of -1 dB, about 0.891.
    EXPECT_NEAR(buffer.peak(), std::pow(10.0, -1.0 / 20.0), 1e-9);
}

// With no attack or release the square wave would start and stop at full level, so zeros at both
// ends have to come from the edge fade. The length is 0.1 s * 44100 = 4410, with no tail added.
TEST(Renderer, OneShotIsNormalisedAndFadedToSilence) {
    const std::string text =
        "peak -3\nvoice\n  wave square\n  freq 300\n  dur 0.1\n  adsr 0 0 1 0\nend\n";
    const synth::Recipe recipe = RecipeParser::parse(text, "shot.txt");
    const synth::AudioBuffer buffer = Renderer::render(recipe);
    EXPECT_EQ(buffer.frames(), 4410u);
    EXPECT_NEAR(buffer.peak(), std::pow(10.0, -3.0 / 20.0), 1e-9);
    EXPECT_DOUBLE_EQ(buffer.at(0, 0), 0.0);
    EXPECT_DOUBLE_EQ(buffer.at(buffer.frames() - 1, 0), 0.0);
}

// Mastering: a quiet tick and a loud square come out equally loud, the tick's transient bent
// under the ceiling rather than setting its level.
TEST(Renderer, MasteredSoundsShareOneLoudnessUnderTheCeiling) {
    const char* const sounds[] = {
        "voice\n  wave noise\n  dur 0.01\n  adsr 0 0.01 0 0.005\nend\n",
        "voice\n  wave square\n  freq 300\n  dur 0.5\n  adsr 0 0 1 0\nend\n",
    };
    for (const char* sound : sounds) {
        SCOPED_TRACE(sound);
        const synth::Recipe recipe = RecipeParser::parse(std::string("loudness -24\npeak -9\n") + sound, "m.txt");
        const synth::AudioBuffer buffer = Renderer::render(recipe);
        // Measured on the finished buffer, so the target has to hold after the peaks have been
        // bent, not just before.
        EXPECT_NEAR(synth::Loudness::momentaryMax(buffer.samples(), 1, 44100), -24, 0.05);
        // One-sided because a sound may reach its loudness with peaks well below the ceiling; 1e-9
        // absorbs rounding in the dB conversion.
        EXPECT_LE(synth::Loudness::peakDb(buffer.samples()), -9 + 1e-9);
    }
}

// A full-scale 1 kHz sine reads -3 LUFS on a broadcast meter (K-weighting adds 0.7 dB there,
// the mean square of a sine is half its peak's, and the meter's offset is -0.691).
TEST(Loudness, AFullScaleSineReadsAsTheMetersDo) {
    // One second is longer than the 0.4 s window of momentary loudness, so at least one window is
    // filled with sine.
    std::vector<double> sine(44100);
    for (size_t i = 0; i < sine.size(); ++i) sine[i] = std::sin(2 * std::numbers::pi * 1000 * i / 44100.0);
    EXPECT_NEAR(synth::Loudness::momentaryMax(sine, 1, 44100), -3.0, 0.1);
    // A period is 44.1 samples, so the sampling points drift along the wave and soon land close
    // enough to a crest to read 0 dB.
    EXPECT_NEAR(synth::Loudness::peakDb(sine), 0, 0.01);
}

// Notes start at 0, 0.25 and 0.5 s, each with an echo 0.1 s later at half amplitude, which is a
// quarter of the energy. The fixed length of 1 s keeps the last window, at 0.75 s, inside the
// buffer.
TEST(Renderer, RepeatsAndEchoesLandAtTheirTimes) {
    const std::string text =
        "length 1\nvoice\n  wave sine\n  freq 1000\n  dur 0.01\n  adsr 0 0 1 0.001\n"
        "  repeat 3 0.25\n  echo 1 0.1 0.5\nend\n";
    const synth::AudioBuffer buffer = Renderer::render(RecipeParser::parse(text, "r.txt"));
    auto energyAround = [&](double seconds) {
        double e = 0.0;
        const auto from = static_cast<std::size_t>(seconds * 44100);
        // 441 samples are 10 ms, the note's own duration, so each window spans one note or echo.
        for (std::size_t i = from; i < from + 441; ++i) e += buffer.at(i, 0) * buffer.at(i, 0);
        return e;
    };
    // The first note is faded in at the very start, so the second one is the reference.
    const double loud = energyAround(0.25);
    EXPECT_NEAR(energyAround(0.5), loud, loud * 0.01);
    for (double t : {0.35, 0.6}) {
        EXPECT_NEAR(energyAround(t), loud * 0.25, loud * 0.01) << t;
    }
    for (double t : {0.05, 0.2, 0.75}) {
        // Limits are relative to the reference note because normalisation sets the absolute level.
        EXPECT_LT(energyAround(t), loud * 1e-6) << t;
    }
}

TEST(Oscillator, PlayedPitchMatchesTheNote) {
    // The pluck's string length is tuned by a fractional delay; without it high notes go
    // audibly sharp or flat. Pitch is measured from the autocorrelation peak.
    for (synth::Wave wave : {synth::Wave::Pluck, synth::Wave::Square, synth::Wave::Saw}) {
        for (double hz : {130.81, 440.0, 1174.66}) {
            synth::Oscillator osc(wave, 0.5, 44100.0, 7, hz, 0.35);
            std::vector<double> x(12000);
            for (double& s : x) s = osc.next(hz);
            // Skipping 2000 samples leaves out the onset. The largest index read is below 2000 +
            // 6000 + 341, within the 12000 samples generated.
            const std::size_t window = 6000, skip = 2000;
            auto corr = [&](std::size_t lag) {
                double c = 0.0;
                for (std::size_t i = skip; i < skip + window; ++i) c += x[i] * x[i + lag];
                return c;
            };
            // The search stays within 3 samples of the expected period, so it cannot settle on a
            // multiple of it, where the correlation is high as well.
            const auto expected = static_cast<std::size_t>(44100.0 / hz);
            std::size_t best = expected - 3;
            for (std::size_t lag = expected - 3; lag <= expected + 3; ++lag) {
                if (corr(lag) > corr(best)) best = lag;
            }
            const double a = corr(best - 1), b = corr(best), c = corr(best + 1);
            // Fits a parabola through the best lag and its neighbours to find the peak between
            // samples: values 6, 10 and 8 shift it by +1/6. Whole lags are too coarse, since going
            // from 37 to 38 samples near 1174.66 Hz is already about 46 cents.
            const double period = best + 0.5 * (a - c) / (a - 2 * b + c);
            // A semitone is 100 cents, so the limit of 5 is a twentieth of one.
            const double cents = 1200.0 * std::log2((44100.0 / period) / hz);
            EXPECT_LT(std::abs(cents), 5.0) << "wave " << static_cast<int>(wave) << " at " << hz;
        }
    }
}

}  // namespace
