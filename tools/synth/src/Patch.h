#pragma once

#include <string>

namespace synth {

enum class Wave { Sine, Square, Saw, Triangle, Noise, Pluck };

enum class Curve { Linear, Exponential };

enum class FilterType { None, LowPass, HighPass, BandPass };

// Everything that shapes one sounding note. Instruments of a song and one-shot voices of an
// effect share it, so a voice can start from an instrument and override a few lines.
struct Patch {
    Wave wave = Wave::Sine;
    double duty = 0.5;  // square only: fraction of the period spent high

    double attack = 0.005;
    double decay = 0.05;
    double sustain = 0.8;
    double release = 0.05;

    // Pitch bend as frequency ratios, so an instrument's bend works on every note it plays.
    double bendFrom = 1.0;
    double bendTo = 1.0;
    double bendTime = 0.0;  // 0: the bend lasts the whole note (gate plus release)
    Curve bendCurve = Curve::Exponential;

    double vibratoRate = 0.0;   // Hz
    double vibratoDepth = 0.0;  // semitones
    double vibratoDelay = 0.0;  // seconds before the vibrato fades in

    // Phase modulation by a sine at fmRatio times the carrier; the index decays with fmDecay
    // seconds (0: constant), which gives bells and mallets their bright, fading attack.
    double fmRatio = 0.0;
    double fmIndex = 0.0;
    double fmDecay = 0.0;

    double detuneCents = 0.0;  // non-zero: a second oscillator this far above, for width
    double pluckDamping = 0.5;  // pluck only: 0 rings long, 1 dies fast

    FilterType filter = FilterType::None;
    double cutoffFrom = 20000.0;
    double cutoffTo = 20000.0;
    double cutoffTime = 0.0;  // 0: the cutoff sweep lasts the whole note
    double resonance = 0.707;
    double highPass = 0.0;  // extra fixed high-pass cutoff in Hz, 0 for none

    double gain = 0.5;
    double pan = 0.0;  // -1 left .. +1 right

    // Echo repeats of the whole note, each echoGain quieter than the one before.
    int echoCount = 0;
    double echoDelay = 0.0;  // seconds (a song may give it in beats; the parser converts)
    double echoGain = 0.5;

    // Songs: fraction of the written note length the key is held (before the release).
    double gate = 0.9;
    double hold = 0.0;  // > 0: fixed gate in seconds, whatever the written length

    double baseFrequency = 440.0;  // the pitch of the note token "x" (drums)
};

}  // namespace synth
