#pragma once

#include "TestPng.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// A format 2 sheet read back for the tests: the plist through pugixml, the texture through
// TestPng.
struct AtlasPlist {
    struct Rect {
        int x = 0, y = 0, w = 0, h = 0;
        bool operator==(const Rect&) const = default;
        auto operator<=>(const Rect&) const = default;
    };
    struct Frame {
        Rect frame;
        bool rotated = false;
        double offsetX = 0, offsetY = 0;
        Rect sourceColorRect;
        int sourceWidth = 0, sourceHeight = 0;
    };

    std::map<std::string, Frame> frames;
    std::vector<std::string> order; // as listed in the file
    int format = 0;
    std::string textureFileName;
    std::string realTextureFileName;
    int width = 0, height = 0;
    std::string doctype; // the DOCTYPE declaration's text, empty when there is none

    static AtlasPlist read(const std::filesystem::path& plist); // throws std::runtime_error

    // The frame's original canvas rebuilt from the texture: turned back, untrimmed.
    static TestPng rebuild(const TestPng& texture, const Frame& frame);
};
