// synth: renders a sound recipe (assets/src/sounds/*.txt) to a 16-bit 44.1 kHz WAV file, or
// with --measure prints how loud it comes out (momentary K-weighted loudness and peak).

#include <cstdio>
#include <exception>
#include <string>

#include "Loudness.h"
#include "RecipeError.h"
#include "RecipeParser.h"
#include "Renderer.h"
#include "WavWriter.h"

// Parses the recipe, renders it, then either prints its levels or writes the WAV file. Exit status
// 2 means wrong usage and 1 an empty sound or a failure on the way. Errors go to stderr, which
// leaves stdout to the measurement line.
int main(int argc, char** argv) {
    const bool measure = argc == 3 && std::string(argv[1]) == "--measure";
    if (argc != 3) {
        std::fprintf(stderr, "usage: synth RECIPE.txt OUTPUT.wav | synth --measure RECIPE.txt\n");
        return 2;
    }
    const std::string recipePath = argv[measure ? 2 : 1];
    // With --measure this is the recipe's own path, so the measuring branch has to return before
    // anything is written.
    const std::string outputPath = argv[2];
    try {
        const synth::Recipe recipe = synth::RecipeParser::parseFile(recipePath);
        const synth::AudioBuffer buffer = synth::Renderer::render(recipe);
        // Checked ahead of both modes, so an empty sound is neither measured nor saved as a bare
        // header.
        if (buffer.frames() == 0) {
            std::fprintf(stderr, "synth: %s: the sound is empty\n", recipePath.c_str());
            return 1;
        }
        if (measure) {
            std::printf("%s loudness %.1f LUFS peak %.1f dBFS\n", recipePath.c_str(),
                        synth::Loudness::momentaryMax(buffer.samples(), buffer.channels(), recipe.sampleRate),
                        synth::Loudness::peakDb(buffer.samples()));
            return 0;
        }
        const std::string error = synth::WavWriter::write(outputPath, buffer, recipe.sampleRate);
        if (!error.empty()) {
            std::fprintf(stderr, "synth: %s\n", error.c_str());
            return 1;
        }
    } catch (const synth::RecipeError& e) {
        // Parse errors already name the file, as in "t.txt:2:"; the general handler below adds the
        // path itself.
        std::fprintf(stderr, "synth: %s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "synth: %s: %s\n", recipePath.c_str(), e.what());
        return 1;
    }
    return 0;
}
