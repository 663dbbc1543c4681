/*
 * Places rectangles one at a time in a fixed bin by tracking the free space as a list of
 * rectangles that may overlap. Each insertion scores the free rectangles, takes the corner of the
 * best one, then cuts the taken area out of the whole list. Placements are final, so the order of
 * insertions shapes the layout.
 */
#include "MaxRectsPacker.h"

#include <algorithm>
#include <climits>

namespace assettools {

MaxRectsPacker::MaxRectsPacker(int width, int height, bool allowRotation)
    : allowRotation_(allowRotation)
{
    free_.push_back({0, 0, width, height});
}

// Returns nullopt for a non-positive size or when nothing fits, and then leaves the free list
// unchanged.
std::optional<MaxRectsPacker::Placement> MaxRectsPacker::insert(int width, int height)
{
    if (width <= 0 || height <= 0)
        return std::nullopt;
    Score best {INT_MAX, INT_MAX};
    std::optional<Placement> choice;
    auto consider = [&](const Rect& freeRect, int w, int h, bool rotated) {
        if (freeRect.w < w || freeRect.h < h)
            return;
        const int leftoverX = freeRect.w - w;
        const int leftoverY = freeRect.h - h;
        // The smaller leftover decides and the larger breaks ties. For 30x40 in a free 100x50,
        // upright leaves 70 and 10, turned leaves 60 and 20, so upright wins with 10 against 20.
        const Score score {std::min(leftoverX, leftoverY), std::max(leftoverX, leftoverY)};
        if (score.shortSide < best.shortSide || (score.shortSide == best.shortSide && score.longSide < best.longSide)) {
            best = score;
            choice = Placement {{freeRect.x, freeRect.y, w, h}, rotated};
        }
    };
    for (const Rect& freeRect : free_) {
        consider(freeRect, width, height, false);
        if (allowRotation_ && width != height)
            consider(freeRect, height, width, true);
    }
    if (choice)
        place(choice->area);
    return choice;
}

// Every free rectangle touched by the new area must be split, not just the chosen one, because
// free rectangles overlap.
void MaxRectsPacker::place(const Rect& used)
{
    std::vector<Rect> kept;
    kept.reserve(free_.size() + 4);
    std::vector<Rect> pieces;
    for (const Rect& freeRect : free_) {
        if (!freeRect.intersects(used)) {
            kept.push_back(freeRect);
            continue;
        }
        // The up to four maximal rectangles of freeRect that stay clear of used.
        if (used.x > freeRect.x)
            pieces.push_back({freeRect.x, freeRect.y, used.x - freeRect.x, freeRect.h});
        // Side pieces keep the full height and the ones above and below the full width, so they
        // overlap. Taking 30x40 from the corner of 100x50 leaves {30,0,70,50} and {0,40,100,10}.
        if (used.right() < freeRect.right())
            pieces.push_back({used.right(), freeRect.y, freeRect.right() - used.right(), freeRect.h});
        if (used.y > freeRect.y)
            pieces.push_back({freeRect.x, freeRect.y, freeRect.w, used.y - freeRect.y});
        if (used.bottom() < freeRect.bottom())
            pieces.push_back({freeRect.x, used.bottom(), freeRect.w, freeRect.bottom() - used.bottom()});
    }
    kept.insert(kept.end(), pieces.begin(), pieces.end());
    free_ = std::move(kept);
    pruneFreeList();
}

void MaxRectsPacker::pruneFreeList()
{
    // A free rectangle inside another one adds no place; of two equal ones the first is kept.
    std::vector<bool> drop(free_.size(), false);
    for (std::size_t i = 0; i < free_.size(); ++i) {
        if (drop[i])
            continue;
        for (std::size_t j = 0; j < free_.size(); ++j) {
            if (i == j || drop[j])
                continue;
            // The j < i test applies to equal rectangles; without it both copies would qualify for
            // removal. Skipping dropped entries loses nothing, since whatever contained them also
            // contains what lay inside them.
            if (free_[j].contains(free_[i]) && (free_[i] != free_[j] || j < i)) {
                drop[i] = true;
                break;
            }
        }
    }
    std::vector<Rect> kept;
    kept.reserve(free_.size());
    for (std::size_t i = 0; i < free_.size(); ++i)
        if (!drop[i])
            kept.push_back(free_[i]);
    free_ = std::move(kept);
}

} // namespace assettools
