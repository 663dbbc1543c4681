#pragma once

#include "SheetPacker.h"

#include <string>

namespace assettools {

// Writes the frame table of a packed sheet as an Apple XML property list in the format 2 layout
// that cocos2d-style sprite-frame caches read.
class PlistWriter {
public:
    static std::string write(const SheetPacker::Sheet& sheet, const std::string& textureFileName);

    // "{x,y}" with y up, from the content's place in its canvas; halves are kept ("-0.5").
    static std::string offsetText(const Rect& sourceColorRect, int sourceWidth, int sourceHeight);
};

} // namespace assettools
