#pragma once

#include "Image.h"
#include "Rect.h"

#include <string>
#include <vector>

namespace assettools {

// Turns a set of named pictures into one texture plus the frame table a plist describes:
// trims transparent borders, shares one rectangle between identical pictures, and packs with
// MaxRects, trying several texture widths to keep the texture small.
class SheetPacker {
public:
    struct Options {
        int padding = 2; // transparent pixels between two frames
        bool allowRotation = false; // a quarter turn clockwise when it packs better
        bool trim = true;
        int maxSize = 2048;
    };

    struct Source {
        std::string name;
        Image image;
    };

    struct Frame {
        std::string name;
        Rect frame; // position in the texture; w and h are the unturned content size
        bool rotated = false;
        Rect sourceColorRect; // the content's place in the original canvas
        int sourceWidth = 0;
        int sourceHeight = 0;
    };

    struct Sheet {
        Image texture;
        std::vector<Frame> frames; // in the order of the sources
    };

    explicit SheetPacker(Options options);

    // Throws std::runtime_error naming the sheet (or the frame) when the sources do not fit.
    Sheet pack(const std::string& sheetName, const std::vector<Source>& sources) const;

private:
    Options options_;
};

} // namespace assettools
