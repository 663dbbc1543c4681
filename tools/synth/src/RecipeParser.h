/*
 * Declares the parser for recipe text: the static entry points build a private instance, feed it
 * the text once and hand back the finished Recipe. The private handlers share their state through
 * the fields, which are not reset, so an instance is good for one run. The scratch instrument,
 * voice and pattern are filled while their block is open and taken over at its 'end'.
 */
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Patch.h"
#include "Pattern.h"
#include "Recipe.h"

namespace synth {

// Reads the recipe text format (see assets/src/sounds/README.md). Throws RecipeError with
// "source:line: what is wrong" on the first problem.
class RecipeParser {
public:
    static Recipe parse(const std::string& text, const std::string& sourceName);
    static Recipe parseFile(const std::string& path);

    // "A4" -> 440, "C#5", "Eb3"; none when the text is not a note name.
    static std::optional<double> noteFrequency(const std::string& name);

private:
    using Tokens = std::vector<std::string>;

    explicit RecipeParser(std::string sourceName) : source_(std::move(sourceName)) {}

    Recipe run(const std::string& text);
    [[noreturn]] void fail(const std::string& message) const;

    void globalLine(const Tokens& t);
    bool patchLine(const Tokens& t, Patch& patch);
    void voiceLine(const Tokens& t);
    void patternLine(const Tokens& t);
    void songLine(const Tokens& t);
    void finishVoice();
    Recipe finish();

    double number(const Tokens& t, std::size_t index) const;
    double optionalNumber(const Tokens& t, std::size_t index, double fallback) const;
    double seconds(const Tokens& t, std::size_t index) const;
    void expectCount(const Tokens& t, std::size_t min, std::size_t max) const;
    double frequencyOf(const std::string& text) const;

    // Blocks do not nest: the keywords that open one are recognised outside blocks alone.
    enum class Block { None, Instrument, Voice, Pattern, Song };

    struct Voice {
        Patch patch;
        double at = 0.0;
        double frequency = 440.0;
        double duration = 0.1;
        double velocity = 1.0;
        // The first note counts, so 1 means no repeat.
        int repeatCount = 1;
        double repeatInterval = 0.0;
        double repeatSemitones = 0.0;
        double repeatGain = 1.0;
    };

    std::string source_;
    int line_ = 0;
    Block block_ = Block::None;
    Recipe recipe_;
    unsigned seed_ = 1;
    // Empty until a tempo line; beat times, patterns and songs are refused without it.
    std::optional<double> tempo_;
    int beatsPerBar_ = 4;
    // Without a value the longest track decides the length of a looped song.
    std::optional<int> bars_;

    std::map<std::string, Patch> instruments_;
    std::string blockName_;
    Patch instrument_;
    Voice voice_;
    std::map<std::string, Pattern> patterns_;
    Pattern pattern_;
    double lastLength_ = 1.0;
    std::vector<std::vector<std::string>> songTracks_;
    // Runs parallel to songTracks_, one source line per track.
    std::vector<int> songTrackLines_;
};

}  // namespace synth
