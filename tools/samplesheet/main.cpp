// samplesheet: draws the frames of the renderer's test sheets, for tests and benchmarks that
// need an atlas of known frames in any checkout.
//   samplesheet OUTDIR
// Each frame is a transparent canvas holding one opaque rectangle of its own colour whose top-left
// 2x2 pixels are pure red: drawn anywhere, the marker shows which way up the frame came out,
// and the opaque box shows whether its trim and offset were kept. The packer then makes the
// sheets of them (tools/CMakeLists.txt): sample-plain (upright, untrimmed) and
// sample-turned-trimmed (trimmed, turned where the packer finds it fits better).
#include <cstdio>
#include <exception>
#include <filesystem>

#include "Image.h"
#include "PngFile.h"

namespace {

struct Frame {
    const char* name;
    int canvasWide, canvasHigh;
    int contentX, contentY, contentWide, contentHigh;  // y down, in the canvas
    unsigned char r, g, b;
};

// The tests know these numbers: keep them in step with tests/render (RenderFixture.h).
constexpr Frame kFrames[] = {
    {"hero/idle_0.png", 40, 48, 6, 4, 28, 42, 40, 160, 90},
    {"hero/idle_1.png", 40, 48, 8, 5, 24, 40, 60, 140, 200},
    {"items/coin.png", 24, 24, 0, 0, 24, 24, 230, 190, 30},  // opaque to its edges
    {"props/pole_short.png", 12, 64, 2, 3, 8, 57, 120, 80, 40},
    {"props/pole_tall.png", 11, 96, 2, 3, 7, 90, 90, 60, 30},
    {"fx/leaf.png", 16, 12, 3, 2, 10, 8, 70, 200, 70},
    {"ui/banner.png", 100, 16, 5, 3, 90, 10, 30, 60, 220},
    {"ui/button ok.png", 48, 20, 4, 4, 40, 12, 200, 200, 200},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: samplesheet OUTDIR\n");
        return 2;
    }
    try {
        const std::filesystem::path out = argv[1];
        for (const Frame& f : kFrames) {
            assettools::Image image(f.canvasWide, f.canvasHigh);
            image.fill({f.contentX, f.contentY, f.contentWide, f.contentHigh}, f.r, f.g, f.b, 255);
            image.fill({f.contentX, f.contentY, 2, 2}, 255, 0, 0, 255);
            const std::filesystem::path file = out / f.name;
            std::filesystem::create_directories(file.parent_path());
            assettools::PngFile::write(file, image);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "samplesheet: %s\n", error.what());
        return 1;
    }
    return 0;
}
