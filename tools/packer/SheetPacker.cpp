/*
 * Trims the sources, folds equal trimmed images into one unique entry, then trial-packs those
 * entries for every pairing of insertion order and candidate width and keeps the best layout. Two
 * index spaces run through pack(): sources and contents share one, while placements and padded
 * sizes use the unique index. uniques leads from a unique index to a content, uniqueOf leads back.
 * The texture is therefore drawn once per unique entry, but the frame table gets one row per
 * source.
 */
#include "SheetPacker.h"

#include "MaxRectsPacker.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <unordered_map>

namespace assettools {
namespace {

    struct Content {
        Image pixels;
        Rect trim;
    };

    // Width and height are mixed in first, so a 2x8 and a 4x4 image holding the same bytes feed
    // different input to the hash. A match is only a hint: pack() compares the pixels before
    // sharing an entry.
    std::uint64_t hashOf(const Image& image)
    {
        std::uint64_t hash = 1469598103934665603ull;
        auto mix = [&hash](std::uint64_t value) {
            hash ^= value;
            hash *= 1099511628211ull;
        };
        mix(static_cast<std::uint64_t>(image.width()));
        mix(static_cast<std::uint64_t>(image.height()));
        for (std::uint8_t byte : image.pixels())
            mix(byte);
        return hash;
    }

    // One trial's result; width and height are the extent in use, without the padding after the
    // last frame.
    struct Layout {
        std::vector<MaxRectsPacker::Placement> placements; // by unique index
        int width = 0;
        int height = 0;
    };

    // Smallest area wins, but a layout more than twice as long as wide only wins against others
    // like it: long strips are awkward to look at and push one side towards the size limit.
    bool better(const Layout& candidate, const Layout& best)
    {
        // Tuples compare left to right and false sorts before true: 100x300 loses to 200x200
        // despite its smaller area, while 100x200, exactly 2:1, does not count as elongated. Equal
        // areas go to the shorter long side, then to the narrower layout.
        const auto key = [](const Layout& l) {
            const bool elongated = std::max(l.width, l.height) > 2 * std::min(l.width, l.height);
            return std::make_tuple(elongated, static_cast<long long>(l.width) * l.height, std::max(l.width, l.height),
                l.width);
        };
        return key(candidate) < key(best);
    }

} // namespace

SheetPacker::SheetPacker(Options options)
    : options_(options)
{
}

SheetPacker::Sheet SheetPacker::pack(const std::string& sheetName, const std::vector<Source>& sources) const
{
    if (sources.empty())
        throw std::runtime_error("sheet '" + sheetName + "': no pictures to pack");
    const int padding = std::max(options_.padding, 0);
    const int maxSize = options_.maxSize;

    std::vector<Content> contents;
    contents.reserve(sources.size());
    for (const Source& source : sources) {
        if (source.image.empty())
            throw std::runtime_error("sheet '" + sheetName + "': frame '" + source.name + "' has no pixels");
        Rect trim {0, 0, source.image.width(), source.image.height()};
        if (options_.trim) {
            const Rect bounds = source.image.opaqueBounds();
            // A fully transparent picture keeps its whole canvas, so its frame still has a size.
            if (!bounds.empty())
                trim = bounds;
        }
        Image pixels = trim == Rect {0, 0, source.image.width(), source.image.height()} ? source.image
                                                                                      : source.image.crop(trim);
        // Measured after trimming and without padding, so a picture of exactly maxSize is
        // accepted. It also guarantees that narrowest below never exceeds maxSize.
        if (trim.w > maxSize || trim.h > maxSize) {
            throw std::runtime_error("sheet '" + sheetName + "': frame '" + source.name + "' (" + std::to_string(trim.w)
                + "x" + std::to_string(trim.h) + " after trimming) is larger than " + std::to_string(maxSize) + "x"
                + std::to_string(maxSize));
        }
        contents.push_back({std::move(pixels), trim});
    }

    // Identical content (after trimming) is stored once; every name gets the same rectangle.
    std::vector<std::size_t> uniqueOf(contents.size());
    std::vector<std::size_t> uniques; // index of the first content with those pixels
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> byHash;
    for (std::size_t i = 0; i < contents.size(); ++i) {
        auto& bucket = byHash[hashOf(contents[i].pixels)];
        std::optional<std::size_t> found;
        // Buckets hold unique indices, not content indices, hence the double lookup.
        for (std::size_t u : bucket) {
            if (contents[uniques[u]].pixels == contents[i].pixels) {
                found = u;
                break;
            }
        }
        if (!found) {
            found = uniques.size();
            uniques.push_back(i);
            bucket.push_back(*found);
        }
        uniqueOf[i] = *found;
    }

    // Every entry carries its padding on the right and bottom, and the packing area is enlarged by
    // the same amount, so the last frame's padding may hang over the texture edge. With maxSize
    // 2048 and padding 2, two 1023-wide frames take 1025 + 1025 = 2050, which just fits.
    std::vector<int> paddedW, paddedH;
    long long paddedArea = 0;
    int narrowest = 1;
    // Here u is a content index; pushing in the order of uniques is what lines paddedW and paddedH
    // up with the unique index.
    for (std::size_t u : uniques) {
        const Rect& trim = contents[u].trim;
        paddedW.push_back(trim.w + padding);
        paddedH.push_back(trim.h + padding);
        paddedArea += static_cast<long long>(trim.w + padding) * (trim.h + padding);
        // No texture can be narrower than its widest frame; when turning is allowed, a frame's
        // shorter side is enough.
        narrowest = std::max(narrowest, options_.allowRotation ? std::min(trim.w, trim.h) : trim.w);
    }

    // Two insertion orders (longest side first, largest area first); names break ties.
    std::vector<std::vector<std::size_t>> orders;
    std::vector<std::size_t> base(uniques.size());
    std::iota(base.begin(), base.end(), 0);
    auto bySide = base;
    // Stable, so entries of equal size stay in the order in which their pixels first appeared in
    // the sources.
    std::stable_sort(bySide.begin(), bySide.end(), [&](std::size_t a, std::size_t b) {
        return std::make_tuple(std::max(paddedW[a], paddedH[a]), std::min(paddedW[a], paddedH[a]))
            > std::make_tuple(std::max(paddedW[b], paddedH[b]), std::min(paddedW[b], paddedH[b]));
    });
    auto byArea = base;
    std::stable_sort(byArea.begin(), byArea.end(), [&](std::size_t a, std::size_t b) {
        return static_cast<long long>(paddedW[a]) * paddedH[a] > static_cast<long long>(paddedW[b]) * paddedH[b];
    });
    orders.push_back(std::move(bySide));
    orders.push_back(std::move(byArea));

    std::vector<int> widths;
    // Below this width the frames could not fit even at full height. A padded area of 1025000 with
    // maxSize 2048 and padding 2 gives 1025000 / 2050 = 500, so the search starts at 498.
    const long long areaBound = paddedArea / (maxSize + padding);
    // Steps of 4% keep the number of trials modest. Small widths can truncate to the same integer
    // (10, then 10.4), which the unique() below removes; it needs only neighbours because the list
    // ascends.
    for (double w = std::max<double>(narrowest, static_cast<double>(areaBound) - padding); w < maxSize; w *= 1.04)
        widths.push_back(static_cast<int>(w));
    // The full width is tried even when the loop adds nothing because its start is already at the
    // limit.
    widths.push_back(maxSize);
    widths.erase(std::unique(widths.begin(), widths.end()), widths.end());

    std::optional<Layout> best;
    for (const auto& order : orders) {
        for (int width : widths) {
            // Each trial needs a fresh packer, since insert() uses up space in the one it is
            // called on.
            MaxRectsPacker packer(width + padding, maxSize + padding, options_.allowRotation);
            Layout layout;
            layout.placements.resize(uniques.size());
            bool fits = true;
            for (std::size_t u : order) {
                const auto placement = packer.insert(paddedW[u], paddedH[u]);
                if (!placement) {
                    fits = false;
                    break;
                }
                layout.placements[u] = *placement;
                // Only the extent in use counts, so the texture can end up smaller than the width
                // and height offered.
                layout.width = std::max(layout.width, placement->area.right() - padding);
                layout.height = std::max(layout.height, placement->area.bottom() - padding);
            }
            // better() is strict, so on a tie the earlier trial stays.
            if (fits && (!best || better(layout, *best)))
                best = std::move(layout);
        }
    }
    if (!best) {
        throw std::runtime_error("sheet '" + sheetName + "': " + std::to_string(sources.size())
            + " frames do not fit in one " + std::to_string(maxSize) + "x" + std::to_string(maxSize)
            + " texture; split the sheet or make the pictures smaller");
    }

    Sheet sheet;
    sheet.texture = Image(std::max(best->width, 1), std::max(best->height, 1));
    for (std::size_t u = 0; u < uniques.size(); ++u) {
        const auto& placement = best->placements[u];
        const Image& pixels = contents[uniques[u]].pixels;
        sheet.texture.copyFrom(placement.rotated ? pixels.rotatedClockwise() : pixels, placement.area.x, placement.area.y);
    }
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const auto& placement = best->placements[uniqueOf[i]];
        Frame frame;
        frame.name = sources[i].name;
        frame.rotated = placement.rotated;
        // Position comes from the shared placement, size from the unturned trim, so for a rotated
        // frame the texture area has w and h swapped. Sources sharing pixels still keep their own
        // trim offset and canvas size.
        frame.frame = {placement.area.x, placement.area.y, contents[i].trim.w, contents[i].trim.h};
        frame.sourceColorRect = contents[i].trim;
        frame.sourceWidth = sources[i].image.width();
        frame.sourceHeight = sources[i].image.height();
        sheet.frames.push_back(std::move(frame));
    }
    return sheet;
}

} // namespace assettools
