/*
 * Turns recipe text into a Recipe in one pass, with the open block deciding which handler reads a
 * line. Settings collect in a scratch instrument, voice or pattern; 'end' stores an instrument or
 * pattern under its name, while a voice becomes notes right away. Names are looked up as lines are
 * read, so an instrument must be closed before a voice or pattern uses it, and a pattern before a
 * song does. Song lines stay lists of pattern names until the text ends, when finish() lays them
 * out and settles the loop length.
 */
#include "RecipeParser.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

#include "RecipeError.h"
#include "Sequencer.h"

namespace synth {

namespace {

// A comment starts with '#' at the start of a word, so sharps like "F#4" stay notes.
std::vector<std::string> split(const std::string& line) {
    // In "C#5 # lead" the scan passes the '#' at index 1 and stops at index 4, which follows a
    // space.
    std::size_t comment = 0;
    while (comment < line.size() &&
           !(line[comment] == '#' &&
             (comment == 0 || std::isspace(static_cast<unsigned char>(line[comment - 1]))))) {
        ++comment;
    }
    std::vector<std::string> tokens;
    std::istringstream in(line.substr(0, comment));
    std::string token;
    while (in >> token) tokens.push_back(token);
    return tokens;
}

// Takes a token only if stod uses up all of it: "1.5" passes, but "1.5x" stops after 3 of 4
// characters and gives none. Text that stod throws on, infinities and NaN give none as well, so
// the caller can word the error.
std::optional<double> toNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::size_t used = 0;
    double value = 0.0;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (used != text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<Wave> waveNamed(const std::string& name) {
    if (name == "sine") return Wave::Sine;
    if (name == "square") return Wave::Square;
    if (name == "saw") return Wave::Saw;
    if (name == "triangle") return Wave::Triangle;
    if (name == "noise") return Wave::Noise;
    if (name == "pluck") return Wave::Pluck;
    return std::nullopt;
}

}  // namespace

Recipe RecipeParser::parse(const std::string& text, const std::string& sourceName) {
    RecipeParser parser(sourceName);
    return parser.run(text);
}

Recipe RecipeParser::parseFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw RecipeError(path + ": cannot open the recipe");
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), path);
}

// Builds a MIDI note number and converts it relative to A4, note 69 at 440 Hz. For "C#5" the
// letter gives 0, the sharp 1 and the octave (5 + 1) * 12, together 73, so the result is 440 *
// 2^(4/12), about 554.4 Hz.
std::optional<double> RecipeParser::noteFrequency(const std::string& name) {
    // Semitones above the C that starts the octave, as octave numbers change at C, not at A.
    static const int kSemitoneOfLetter[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2) return std::nullopt;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSemitoneOfLetter[letter - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    const std::string octaveText = name.substr(i);
    if (octaveText.empty()) return std::nullopt;
    for (std::size_t k = 0; k < octaveText.size(); ++k) {
        const bool sign = k == 0 && octaveText[k] == '-' && octaveText.size() > 1;
        if (!sign && !std::isdigit(static_cast<unsigned char>(octaveText[k]))) return std::nullopt;
    }
    const int octave = std::stoi(octaveText);
    if (octave < -1 || octave > 9) return std::nullopt;
    const int midi = (octave + 1) * 12 + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Throws with the line being read, and as it does not return, callers may dereference an optional
// right after the check that calls it.
void RecipeParser::fail(const std::string& message) const {
    throw RecipeError(source_ + ":" + std::to_string(line_) + ": " + message);
}

double RecipeParser::number(const Tokens& t, std::size_t index) const {
    if (index >= t.size()) fail("'" + t[0] + "' needs more values");
    const auto value = toNumber(t[index]);
    if (!value) fail("'" + t[index] + "' is not a number (in '" + t[0] + "')");
    return *value;
}

double RecipeParser::optionalNumber(const Tokens& t, std::size_t index, double fallback) const {
    return index < t.size() ? number(t, index) : fallback;
}

// A time in seconds, or in beats with a trailing "b" once the tempo is known.
double RecipeParser::seconds(const Tokens& t, std::size_t index) const {
    if (index >= t.size()) fail("'" + t[0] + "' needs more values");
    const std::string& text = t[index];
    if (!text.empty() && text.back() == 'b') {
        if (!tempo_) fail("'" + text + "' is in beats, but no tempo was given before it");
        const auto beats = toNumber(text.substr(0, text.size() - 1));
        if (!beats) fail("'" + text + "' is not a number of beats");
        // At 120 beats per minute "1.5b" becomes 1.5 * 60 / 120 = 0.75 seconds. The tempo in force
        // at this line counts, so a later tempo line leaves the result alone.
        return *beats * 60.0 / *tempo_;
    }
    return number(t, index);
}

void RecipeParser::expectCount(const Tokens& t, std::size_t min, std::size_t max) const {
    const std::size_t values = t.size() - 1;
    if (values < min || values > max) {
        fail("'" + t[0] + "' takes " +
             (min == max ? std::to_string(min) : std::to_string(min) + " to " + std::to_string(max)) +
             " values, got " + std::to_string(values));
    }
}

// Tries a note name first, then a number. Zero and below are refused, which also keeps the
// division in the pitch sweep of voiceLine() valid.
double RecipeParser::frequencyOf(const std::string& text) const {
    if (const auto note = noteFrequency(text)) return *note;
    const auto hz = toNumber(text);
    if (!hz || *hz <= 0.0) fail("'" + text + "' is neither a note name nor a frequency in Hz");
    return *hz;
}

Recipe RecipeParser::run(const std::string& text) {
    std::istringstream in(text);
    std::string raw;
    while (std::getline(in, raw)) {
        ++line_;
        const Tokens t = split(raw);
        if (t.empty()) continue;
        if (t[0] == "end") {
            expectCount(t, 0, 0);
            switch (block_) {
                case Block::None:
                    fail("'end' without a block to close");
                case Block::Instrument:
                    // Copies the scratch patch into the table. A second block of the same name
                    // replaces the first, but voices already built from it keep their own copy.
                    instruments_[blockName_] = instrument_;
                    break;
                case Block::Voice:
                    finishVoice();
                    break;
                case Block::Pattern:
                    patterns_[blockName_] = pattern_;
                    break;
                case Block::Song:
                    break;
            }
            block_ = Block::None;
            continue;
        }
        switch (block_) {
            case Block::None:
                globalLine(t);
                break;
            case Block::Instrument:
                if (!patchLine(t, instrument_)) fail("unknown instrument setting '" + t[0] + "'");
                break;
            case Block::Voice:
                voiceLine(t);
                break;
            case Block::Pattern:
                patternLine(t);
                break;
            case Block::Song:
                songLine(t);
                break;
        }
    }
    // Work in an open block is stored at its 'end', so without this check the last voice or
    // pattern would vanish silently.
    if (block_ != Block::None) fail("the file ends inside a block (missing 'end')");
    return finish();
}

// Plain settings apply at once; the four block keywords set block_, which makes run() send the
// following lines to another handler.
void RecipeParser::globalLine(const Tokens& t) {
    const std::string& key = t[0];
    if (key == "channels") {
        expectCount(t, 1, 1);
        const double c = number(t, 1);
        if (c != 1.0 && c != 2.0) fail("channels must be 1 or 2");
        recipe_.channels = static_cast<int>(c);
    } else if (key == "peak") {
        expectCount(t, 1, 1);
        recipe_.peakDb = number(t, 1);
        if (recipe_.peakDb > 0.0) fail("peak is in dBFS and must not be above 0");
    } else if (key == "loudness") {
        expectCount(t, 1, 1);
        recipe_.loudness = number(t, 1);
        if (*recipe_.loudness >= 0.0 || *recipe_.loudness < -70.0)
            fail("loudness is in LUFS, from -70 up to (not including) 0");
    } else if (key == "length") {
        expectCount(t, 1, 1);
        recipe_.length = number(t, 1);
        if (*recipe_.length <= 0.0) fail("length must be positive");
    } else if (key == "seed") {
        expectCount(t, 1, 1);
        seed_ = static_cast<unsigned>(number(t, 1));
    } else if (key == "fade") {
        expectCount(t, 2, 2);
        recipe_.fadeIn = number(t, 1);
        recipe_.fadeOut = number(t, 2);
    } else if (key == "tempo") {
        expectCount(t, 1, 1);
        // Beat times already turned into seconds keep the old tempo, while the song is laid out in
        // finish() with the last one given.
        tempo_ = number(t, 1);
        if (*tempo_ <= 0.0) fail("tempo must be positive");
    } else if (key == "beats") {
        expectCount(t, 1, 1);
        beatsPerBar_ = static_cast<int>(number(t, 1));
        if (beatsPerBar_ < 1) fail("beats per bar must be at least 1");
    } else if (key == "bars") {
        expectCount(t, 1, 1);
        bars_ = static_cast<int>(number(t, 1));
        if (*bars_ < 1) fail("bars must be at least 1");
    } else if (key == "loop") {
        expectCount(t, 1, 1);
        if (t[1] != "on" && t[1] != "off") fail("loop is 'on' or 'off'");
        recipe_.loop = t[1] == "on";
    } else if (key == "instrument") {
        expectCount(t, 1, 1);
        block_ = Block::Instrument;
        blockName_ = t[1];
        instrument_ = Patch{};
    } else if (key == "voice") {
        expectCount(t, 0, 1);
        block_ = Block::Voice;
        voice_ = Voice{};
        if (t.size() == 2) {
            const auto found = instruments_.find(t[1]);
            if (found == instruments_.end()) fail("voice uses unknown instrument '" + t[1] + "'");
            voice_.patch = found->second;
        }
    } else if (key == "pattern") {
        expectCount(t, 2, 2);
        if (!tempo_) fail("a pattern needs the tempo first");
        // patternLine() relies on this check when it looks up the instrument for an "x" with at(),
        // which would throw a different exception type.
        if (!instruments_.count(t[2])) fail("pattern '" + t[1] + "' uses unknown instrument '" + t[2] + "'");
        block_ = Block::Pattern;
        blockName_ = t[1];
        pattern_ = Pattern{};
        pattern_.instrument = t[2];
        lastLength_ = 1.0;
    } else if (key == "song") {
        expectCount(t, 0, 0);
        if (!tempo_) fail("a song needs the tempo first");
        block_ = Block::Song;
    } else {
        fail("unknown setting '" + key + "'");
    }
}

// Applies one sound setting to an instrument's or a voice's patch. It returns false for an unknown
// keyword, so the caller can word that error, and throws through fail() for a bad value.
bool RecipeParser::patchLine(const Tokens& t, Patch& p) {
    const std::string& key = t[0];
    if (key == "wave") {
        expectCount(t, 1, 1);
        const auto wave = waveNamed(t[1]);
        if (!wave) fail("unknown wave '" + t[1] + "' (sine, square, saw, triangle, noise, pluck)");
        p.wave = *wave;
    } else if (key == "duty") {
        expectCount(t, 1, 1);
        p.duty = number(t, 1);
    } else if (key == "adsr") {
        expectCount(t, 4, 4);
        p.attack = seconds(t, 1);
        p.decay = seconds(t, 2);
        p.sustain = number(t, 3);
        p.release = seconds(t, 4);
        // seconds() and number() let negative values through, so the ranges are checked here,
        // after the fields are written; a failure ends the whole parse.
        if (p.attack < 0 || p.decay < 0 || p.release < 0 || p.sustain < 0 || p.sustain > 1) {
            fail("adsr needs non-negative times and a sustain level between 0 and 1");
        }
    } else if (key == "bend") {
        expectCount(t, 2, 4);
        p.bendFrom = number(t, 1);
        p.bendTo = number(t, 2);
        // Both optional values are set back to their defaults, so a new bend line does not inherit
        // the time or curve of an instrument's bend.
        p.bendTime = t.size() > 3 ? seconds(t, 3) : 0.0;
        p.bendCurve = Curve::Exponential;
        if (t.size() > 4) {
            if (t[4] != "lin" && t[4] != "exp") fail("bend curve is 'lin' or 'exp'");
            p.bendCurve = t[4] == "lin" ? Curve::Linear : Curve::Exponential;
        }
        if (p.bendFrom <= 0 || p.bendTo <= 0) fail("bend ratios must be positive");
    } else if (key == "vibrato") {
        expectCount(t, 2, 3);
        p.vibratoRate = number(t, 1);
        p.vibratoDepth = number(t, 2);
        p.vibratoDelay = t.size() > 3 ? seconds(t, 3) : 0.0;
    } else if (key == "fm") {
        expectCount(t, 2, 3);
        p.fmRatio = number(t, 1);
        p.fmIndex = number(t, 2);
        p.fmDecay = t.size() > 3 ? seconds(t, 3) : 0.0;
    } else if (key == "detune") {
        expectCount(t, 1, 1);
        p.detuneCents = number(t, 1);
    } else if (key == "damping") {
        expectCount(t, 1, 1);
        p.pluckDamping = number(t, 1);
    } else if (key == "lowpass" || key == "highpass" || key == "bandpass") {
        expectCount(t, 1, 3);
        p.filter = key == "lowpass" ? FilterType::LowPass
                   : key == "highpass" ? FilterType::HighPass
                                       : FilterType::BandPass;
        p.cutoffFrom = number(t, 1);
        p.cutoffTo = optionalNumber(t, 2, p.cutoffFrom);
        p.cutoffTime = t.size() > 3 ? seconds(t, 3) : 0.0;
        if (p.cutoffFrom <= 0 || p.cutoffTo <= 0) fail("cutoff frequencies must be positive");
    } else if (key == "q") {
        expectCount(t, 1, 1);
        p.resonance = number(t, 1);
    } else if (key == "lowcut") {
        expectCount(t, 1, 1);
        p.highPass = number(t, 1);
    } else if (key == "gain") {
        expectCount(t, 1, 1);
        p.gain = number(t, 1);
    } else if (key == "pan") {
        expectCount(t, 1, 1);
        p.pan = number(t, 1);
        if (p.pan < -1 || p.pan > 1) fail("pan is between -1 and 1");
    } else if (key == "echo") {
        expectCount(t, 3, 3);
        p.echoCount = static_cast<int>(number(t, 1));
        p.echoDelay = seconds(t, 2);
        p.echoGain = number(t, 3);
        if (p.echoCount < 0 || p.echoDelay < 0) fail("echo needs a count and a delay that are not negative");
    } else if (key == "gate") {
        expectCount(t, 1, 1);
        p.gate = number(t, 1);
    } else if (key == "hold") {
        expectCount(t, 1, 1);
        p.hold = seconds(t, 1);
    } else if (key == "freq") {
        expectCount(t, 1, 1);
        p.baseFrequency = frequencyOf(t[1]);
    } else {
        return false;
    }
    return true;
}

// Tries the voice's own keywords first and passes the rest to patchLine(). Order matters where
// lines touch the same fields: the later of a "pitch" and a "bend" line decides the bend.
void RecipeParser::voiceLine(const Tokens& t) {
    const std::string& key = t[0];
    Voice& v = voice_;
    if (key == "at") {
        expectCount(t, 1, 1);
        v.at = number(t, 1);
    } else if (key == "dur") {
        expectCount(t, 1, 1);
        v.duration = number(t, 1);
        if (v.duration < 0) fail("dur must not be negative");
    } else if (key == "velocity") {
        expectCount(t, 1, 1);
        v.velocity = number(t, 1);
    } else if (key == "pitch") {
        // Absolute sweep in Hz or note names: the voice's frequency and a bend to the target.
        expectCount(t, 2, 4);
        const double from = frequencyOf(t[1]);
        const double to = frequencyOf(t[2]);
        v.frequency = from;
        v.patch.baseFrequency = from;
        v.patch.bendFrom = 1.0;
        // Being a ratio, the sweep covers the same interval in repeats at other pitches: "pitch
        // 880 220" starts at 880 with bendTo 0.25, two octaves down.
        v.patch.bendTo = to / from;
        v.patch.bendTime = t.size() > 3 ? seconds(t, 3) : 0.0;
        v.patch.bendCurve = Curve::Exponential;
        if (t.size() > 4) {
            if (t[4] != "lin" && t[4] != "exp") fail("pitch curve is 'lin' or 'exp'");
            v.patch.bendCurve = t[4] == "lin" ? Curve::Linear : Curve::Exponential;
        }
    } else if (key == "repeat") {
        expectCount(t, 2, 4);
        v.repeatCount = static_cast<int>(number(t, 1));
        v.repeatInterval = number(t, 2);
        v.repeatSemitones = optionalNumber(t, 3, 0.0);
        v.repeatGain = optionalNumber(t, 4, 1.0);
        if (v.repeatCount < 1) fail("repeat count must be at least 1");
    } else if (key == "freq") {
        expectCount(t, 1, 1);
        v.frequency = frequencyOf(t[1]);
        v.patch.baseFrequency = v.frequency;
    } else if (!patchLine(t, v.patch)) {
        fail("unknown voice setting '" + key + "'");
    }
}

// Turns the finished voice into one NoteEvent per repeat. With "repeat 3 0.1 12 0.5" on a 440 Hz
// voice at 0 and velocity 1, the notes start at 0, 0.1 and 0.2 seconds, with 440, 880 and 1760 Hz
// and velocities 1, 0.5 and 0.25.
void RecipeParser::finishVoice() {
    const Voice& v = voice_;
    double velocity = v.velocity;
    for (int i = 0; i < v.repeatCount; ++i) {
        NoteEvent note;
        note.patch = v.patch;
        note.start = v.at + i * v.repeatInterval;
        note.frequency = v.frequency * std::pow(2.0, i * v.repeatSemitones / 12.0);
        note.gateTime = v.duration;
        note.velocity = velocity;
        // The counter goes up before use, so the repeats get different seeds, and the same recipe
        // text gives the same seeds again.
        note.seed = ++seed_;
        recipe_.notes.push_back(note);
        velocity *= v.repeatGain;
    }
}

void RecipeParser::patternLine(const Tokens& t) {
    for (const std::string& token : t) {
        if (token == "|") {
            // Checks the position and adds nothing. Lengths summed in floating point may fall just
            // short of a bar: at beat 3.9999999999 of a 4-beat bar fmod gives 3.9999999999, not 0,
            // so a remainder near the full bar passes too.
            const double bar = std::fmod(pattern_.lengthBeats, beatsPerBar_);
            if (std::abs(bar) > 1e-9 && std::abs(bar - beatsPerBar_) > 1e-9) {
                fail("bar line at beat " + std::to_string(pattern_.lengthBeats) +
                     " of pattern '" + blockName_ + "', which is not the end of a bar");
            }
            continue;
        }
        std::string body = token;
        Pattern::Step step;
        if (const auto at = body.find('@'); at != std::string::npos) {
            const auto velocity = toNumber(body.substr(at + 1));
            if (!velocity || *velocity < 0) fail("bad velocity in '" + token + "'");
            step.velocity = *velocity;
            body = body.substr(0, at);
        }
        // A token without a length takes that of the one before, rests included and across lines
        // of the block; velocity does not carry over and falls back to 1.
        step.length = lastLength_;
        if (const auto colon = body.find(':'); colon != std::string::npos) {
            const auto length = toNumber(body.substr(colon + 1));
            if (!length || *length <= 0) fail("bad length in '" + token + "'");
            step.length = *length;
            body = body.substr(0, colon);
        }
        lastLength_ = step.length;
        if (body != "-") {
            std::size_t from = 0;
            // The <= lets an empty name through to noteFrequency(), which refuses it: "C4+" ends
            // with from at 3, the size of the body, and fails instead of passing as a single note.
            while (from <= body.size()) {
                const std::size_t plus = body.find('+', from);
                const std::string name = body.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
                if (name == "x") {
                    step.frequencies.push_back(instruments_.at(pattern_.instrument).baseFrequency);
                } else {
                    const auto f = noteFrequency(name);
                    if (!f) fail("'" + name + "' in '" + token + "' is not a note (like C5, F#4, Bb3, x or -)");
                    step.frequencies.push_back(*f);
                }
                if (plus == std::string::npos) break;
                from = plus + 1;
            }
        }
        step.beat = pattern_.lengthBeats;
        pattern_.lengthBeats += step.length;
        pattern_.steps.push_back(step);
    }
}

// One line is one track: "verse*2 chorus" is stored as verse, verse, chorus.
void RecipeParser::songLine(const Tokens& t) {
    std::vector<std::string> names;
    for (const std::string& token : t) {
        std::string name = token;
        int times = 1;
        if (const auto star = token.find('*'); star != std::string::npos) {
            const auto count = toNumber(token.substr(star + 1));
            if (!count || *count < 1 || *count != std::floor(*count)) fail("bad repeat count in '" + token + "'");
            times = static_cast<int>(*count);
            name = token.substr(0, star);
        }
        if (!patterns_.count(name)) fail("unknown pattern '" + name + "'");
        for (int i = 0; i < times; ++i) names.push_back(name);
    }
    songTracks_.push_back(names);
    songTrackLines_.push_back(line_);
}

Recipe RecipeParser::finish() {
    if (!songTracks_.empty()) {
        // tempo_ has a value here, because tracks come from a song block and globalLine() opens
        // none without a tempo.
        const Sequencer sequencer(*tempo_, beatsPerBar_);
        double longest = 0.0;
        for (std::size_t i = 0; i < songTracks_.size(); ++i) {
            std::vector<const Pattern*> track;
            // The pointers stay valid, since no pattern is added or replaced once the text has
            // been read.
            for (const std::string& name : songTracks_[i]) track.push_back(&patterns_.at(name));
            const double beats = sequencer.addTrack(track, instruments_, recipe_.notes, seed_);
            // Tracks may be shorter than the song, not longer; the small margin forgives rounding
            // in the summed beats. 8 bars of 4 beats allow 32.
            if (bars_ && beats > *bars_ * beatsPerBar_ + 1e-9) {
                // By now line_ is at the end of the text; moving it back makes fail() name the
                // track's own line.
                line_ = songTrackLines_[i];
                fail("this track is " + std::to_string(beats) + " beats long, the song only " +
                     std::to_string(*bars_ * beatsPerBar_));
            }
            longest = std::max(longest, beats);
        }
        // Without a bars line the longest track is rounded up to whole bars: 30 beats in bars of 4
        // give 7.5 and so 8. Subtracting 1e-9 stops a sum like 32.0000000001 from becoming a ninth
        // bar.
        const int bars = bars_ ? *bars_ : static_cast<int>(std::ceil(longest / beatsPerBar_ - 1e-9));
        if (recipe_.loop) recipe_.loopFrames = sequencer.loopFrames(bars, recipe_.sampleRate);
    }
    // A loop without a song takes its length from the length line, 2.5 seconds at 44100 being
    // 110250 frames. For a song the bars have already decided, and a length line does not change
    // that.
    if (recipe_.loop && !recipe_.loopFrames) {
        if (!recipe_.length) throw RecipeError(source_ + ": a loop needs a song or a length");
        recipe_.loopFrames = std::llround(*recipe_.length * recipe_.sampleRate);
    }
    if (recipe_.notes.empty()) throw RecipeError(source_ + ": the recipe has no voices and no song");
    return recipe_;
}

}  // namespace synth
