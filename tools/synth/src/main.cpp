// synth: renders a sound recipe (assets/src/sounds/*.txt) to a 16-bit 44.1 kHz WAV file.

#include <cstdio>
#include <exception>
#include <string>

#include "RecipeError.h"
#include "RecipeParser.h"
#include "Renderer.h"
#include "WavWriter.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: synth RECIPE.txt OUTPUT.wav\n");
        return 2;
    }
    const std::string recipePath = argv[1];
    const std::string outputPath = argv[2];
    try {
        const synth::Recipe recipe = synth::RecipeParser::parseFile(recipePath);
        const synth::AudioBuffer buffer = synth::Renderer::render(recipe);
        if (buffer.frames() == 0) {
            std::fprintf(stderr, "synth: %s: the sound is empty\n", recipePath.c_str());
            return 1;
        }
        const std::string error = synth::WavWriter::write(outputPath, buffer, recipe.sampleRate);
        if (!error.empty()) {
            std::fprintf(stderr, "synth: %s\n", error.c_str());
            return 1;
        }
    } catch (const synth::RecipeError& e) {
        std::fprintf(stderr, "synth: %s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "synth: %s: %s\n", recipePath.c_str(), e.what());
        return 1;
    }
    return 0;
}
