/*
 * Renders a recipe's notes into one buffer and sets the final level. render() picks the length in
 * frames, then renderNote() synthesises a note once and mixes that copy in at the note's start and
 * at its echoes. Within a note the order is oscillators, filter, low cut, then envelope and gain.
 * The fades, skipped for loops, come before the level is measured; the buffer is then either
 * scaled to a peak or handed to master(), which searches for a loudness through the limiter.
 */
#include "Renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "Biquad.h"
#include "Envelope.h"
#include "Loudness.h"
#include "Oscillator.h"

namespace synth {

namespace {

constexpr int kCoefficientInterval = 16;  // samples between filter-coefficient updates

// Holds the end value once progress passes 1. The exponential curve moves by equal ratios, so 400
// to 100 is at 200 halfway, where the linear one is at 250; it needs both ends above zero and
// otherwise falls back to linear.
double sweep(double from, double to, double progress, Curve curve) {
    progress = std::clamp(progress, 0.0, 1.0);
    if (curve == Curve::Exponential && from > 0.0 && to > 0.0) {
        return from * std::pow(to / from, progress);
    }
    return from + (to - from) * progress;
}

// Renders the dry note once; echoes are copies of it.
std::vector<double> renderDry(const NoteEvent& note, int sampleRate) {
    const Patch& p = note.patch;
    const Envelope envelope(p.attack, p.decay, p.sustain, p.release, note.gateTime);
    const double duration = envelope.endTime();
    const auto frames = static_cast<std::size_t>(std::ceil(duration * sampleRate));
    std::vector<double> out(frames, 0.0);
    if (frames == 0) return out;

    Oscillator main(p.wave, p.duty, sampleRate, note.seed, note.frequency, p.pluckDamping);
    Oscillator detuned(p.wave, p.duty, sampleRate, note.seed * 2654435761u + 1u, note.frequency,
                       p.pluckDamping);
    const double detuneRatio = std::pow(2.0, p.detuneCents / 1200.0);
    Biquad filter(p.filter, sampleRate);
    Biquad lowCut(p.highPass > 0.0 ? FilterType::HighPass : FilterType::None, sampleRate);
    lowCut.setCutoff(p.highPass, 0.707);

    const double bendTime = p.bendTime > 0.0 ? p.bendTime : duration;
    const double cutoffTime = p.cutoffTime > 0.0 ? p.cutoffTime : duration;
    const double dt = 1.0 / sampleRate;
    double modulatorPhase = 0.0;
    double vibratoPhase = 0.0;
    const double level = p.gain * note.velocity;

    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) * dt;
        double frequency =
            note.frequency * sweep(p.bendFrom, p.bendTo, t / bendTime, p.bendCurve);
        if (p.vibratoRate > 0.0 && p.vibratoDepth != 0.0) {
            // With a delay of 0.3 the depth is zero until 0.3 seconds, half at 0.35 and full from
            // 0.4; without one it is full from the start.
            const double fadeIn =
                p.vibratoDelay > 0.0 ? std::clamp((t - p.vibratoDelay) / 0.1, 0.0, 1.0) : 1.0;
            frequency *= std::pow(2.0, fadeIn * p.vibratoDepth * std::sin(vibratoPhase) / 12.0);
            vibratoPhase += 2.0 * std::numbers::pi * p.vibratoRate * dt;
        }

        double phaseOffset = 0.0;
        if (p.fmRatio > 0.0 && p.fmIndex != 0.0) {
            const double index = p.fmDecay > 0.0 ? p.fmIndex * std::exp(-t / p.fmDecay) : p.fmIndex;
            // The index is in radians while next() takes cycles, hence the division by 2 pi: an
            // index of 2 shifts the phase by up to 0.318 cycles.
            phaseOffset = index * std::sin(2.0 * std::numbers::pi * modulatorPhase) /
                          (2.0 * std::numbers::pi);
            modulatorPhase += frequency * p.fmRatio * dt;
            modulatorPhase -= std::floor(modulatorPhase);
        }

        double s = main.next(frequency, phaseOffset);
        if (p.detuneCents != 0.0) {
            s = 0.5 * (s + detuned.next(frequency * detuneRatio, phaseOffset));
        }
        // The first pass, at i = 0, sets the cutoff before a sample is filtered; after that the
        // filter is retuned every 16 samples.
        if (p.filter != FilterType::None && i % kCoefficientInterval == 0) {
            filter.setCutoff(sweep(p.cutoffFrom, p.cutoffTo, t / cutoffTime, Curve::Exponential),
                             p.resonance);
        }
        s = filter.process(s);
        s = lowCut.process(s);
        out[i] = s * envelope.valueAt(t) * level;
    }
    return out;
}

}  // namespace

// Time until the last echo has died: a gate of 0.5, release of 0.05 and 3 echoes 0.2 apart give
// 1.15 seconds. render() sizes the buffer with it when no length is given.
double Renderer::noteDuration(const NoteEvent& note) {
    const Patch& p = note.patch;
    return note.gateTime + p.release + std::max(p.echoCount, 0) * p.echoDelay;
}

void Renderer::renderNote(const NoteEvent& note, AudioBuffer& buffer, int sampleRate) {
    const std::vector<double> dry = renderDry(note, sampleRate);
    const Patch& p = note.patch;
    const long long startFrame = std::llround(note.start * sampleRate);
    double echoLevel = 1.0;
    for (int echo = 0; echo <= std::max(p.echoCount, 0); ++echo) {
        const long long offset = startFrame + std::llround(echo * p.echoDelay * sampleRate);
        // Echoes bounce between the sides in stereo.
        const double pan = std::clamp(echo % 2 == 0 ? p.pan : -p.pan, -1.0, 1.0);
        const double angle = (pan + 1.0) * std::numbers::pi / 4.0;
        // Equal-power pan: the squares of the two gains add up to 2. The centre gives 1 and 1,
        // hard left 1.414 and 0.
        const double gains[2] = {std::cos(angle) * std::numbers::sqrt2,
                                 std::sin(angle) * std::numbers::sqrt2};
        for (std::size_t i = 0; i < dry.size(); ++i) {
            const double s = dry[i] * echoLevel;
            if (buffer.channels() == 1) {
                buffer.add(offset + static_cast<long long>(i), 0, s);
            } else {
                buffer.add(offset + static_cast<long long>(i), 0, s * gains[0]);
                buffer.add(offset + static_cast<long long>(i), 1, s * gains[1]);
            }
        }
        echoLevel *= p.echoGain;
    }
}

AudioBuffer Renderer::render(const Recipe& recipe) {
    std::size_t frames = 0;
    if (recipe.loop && recipe.loopFrames) {
        frames = static_cast<std::size_t>(*recipe.loopFrames);
    } else if (recipe.length) {
        frames = static_cast<std::size_t>(std::llround(*recipe.length * recipe.sampleRate));
    } else {
        double end = 0.0;
        for (const NoteEvent& note : recipe.notes) end = std::max(end, note.start + noteDuration(note));
        frames = static_cast<std::size_t>(std::ceil(end * recipe.sampleRate));
    }

    AudioBuffer buffer(frames, recipe.channels, recipe.loop);
    for (const NoteEvent& note : recipe.notes) renderNote(note, buffer, recipe.sampleRate);

    if (!recipe.loop) {
        // Short ramps at both ends: a sound cut off mid-wave clicks.
        const auto fadeInFrames = static_cast<std::size_t>(recipe.fadeIn * recipe.sampleRate);
        const auto fadeOutFrames = static_cast<std::size_t>(recipe.fadeOut * recipe.sampleRate);
        for (std::size_t f = 0; f < frames; ++f) {
            double g = 1.0;
            if (f < fadeInFrames) g = static_cast<double>(f) / fadeInFrames;
            // Counted from the last frame, so with both fades set the first and the last frame
            // become 0. A fade of zero frames makes its test false throughout, which also avoids
            // dividing by zero.
            const std::size_t fromEnd = frames - 1 - f;
            if (fromEnd < fadeOutFrames) g = std::min(g, static_cast<double>(fromEnd) / fadeOutFrames);
            for (int c = 0; c < buffer.channels(); ++c) buffer.at(f, c) *= g;
        }
    }

    if (recipe.loudness) {
        master(buffer, *recipe.loudness, recipe.peakDb, recipe.sampleRate);
        return buffer;
    }
    const double peak = buffer.peak();
    if (peak > 0.0) buffer.scale(std::pow(10.0, recipe.peakDb / 20.0) / peak);
    return buffer;
}

namespace {

// Above half the ceiling, samples bend smoothly towards the ceiling and never reach it: the
// rare transient that stands far above a sound's body is rounded off rather than setting the
// level of the whole sound.
double limit(double x, double ceiling) {
    const double knee = ceiling / 2;
    const double size = std::abs(x);
    if (size <= knee) return x;
    // The curve leaves the knee with slope 1, so there is no corner there. With a ceiling of 1 an
    // input of 1 becomes 0.5 + 0.5 * tanh(1), about 0.881.
    const double bent = knee + (ceiling - knee) * std::tanh((size - knee) / (ceiling - knee));
    return x < 0 ? -bent : bent;
}

std::vector<double> limited(const std::vector<double>& samples, double gain, double ceiling) {
    std::vector<double> out(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) out[i] = limit(samples[i] * gain, ceiling);
    return out;
}

}  // namespace

void Renderer::master(AudioBuffer& buffer, double loudness, double ceilingDb, double sampleRate) {
    const std::vector<double> dry = buffer.samples();
    // No gain can make silence louder, so the search is skipped.
    if (Loudness::peakDb(dry) == -std::numeric_limits<double>::infinity()) return;
    const double ceiling = std::pow(10.0, ceilingDb / 20.0);
    // Loudness grows with the gain even through the limiter: halve the range of gains in dB.
    double low = -80, high = 60;
    // The 140 dB range shrinks to about 1e-10 dB in 40 halvings. Every step starts again from the
    // dry samples, so limiting does not build up.
    for (int step = 0; step < 40; ++step) {
        const double middle = (low + high) / 2;
        const double heard = Loudness::momentaryMax(limited(dry, std::pow(10.0, middle / 20.0), ceiling),
                                                    buffer.channels(), sampleRate);
        (heard < loudness ? low : high) = middle;
    }
    // low has moved up only to gains that measured below the target; a target too loud to reach
    // ends near 60 dB of gain.
    buffer.samples() = limited(dry, std::pow(10.0, low / 20.0), ceiling);
}

}  // namespace synth
