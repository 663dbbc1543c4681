#pragma once

#include "Rect.h"

#include <optional>
#include <vector>

namespace assettools {

// MaxRects bin packing with the best-short-side-fit rule. Ties keep the first free rectangle
// found and prefer the unturned orientation, so the same inputs in the same order always give
// the same layout.
class MaxRectsPacker {
public:
    struct Placement {
        Rect area; // the space taken in the bin, already turned when rotated
        bool rotated = false;
    };

    MaxRectsPacker(int width, int height, bool allowRotation);

    std::optional<Placement> insert(int width, int height);

private:
    struct Score {
        int shortSide = 0;
        int longSide = 0;
    };

    void place(const Rect& used);
    void pruneFreeList();

    bool allowRotation_;
    std::vector<Rect> free_;
};

} // namespace assettools
