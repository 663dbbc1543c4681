/*
 * Arranges captioned pictures on one page image and provides the shrink used for previews and
 * scaled font samples. compose works in two passes because the page height depends on how the rows
 * wrap: the first shrinks the pictures and records their positions, the second creates the page
 * and draws on it. Each placed item points back into the caller's sections for its captions, so
 * those must not change during the call.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cmath>

namespace assettools {
namespace {

    constexpr int kMargin = 16;
    constexpr int kGap = 14;
    constexpr int kChecker = 8;

    struct Title {
        std::string text;
        int y;
    };

} // namespace

ContactSheet::ContactSheet(TextRenderer& titles, TextRenderer& captions, int pageWidth, int maxPreview)
    : titles_(titles)
    , captions_(captions)
    , pageWidth_(pageWidth)
    , maxPreview_(maxPreview)
{
}

// Scales both sides by one factor, so 400x100 with a limit of 240 becomes 240x60. An image that
// already fits is returned at its own size. A side never drops below one pixel: 1000x1 still gives
// 240x1.
Image ContactSheet::shrinkToFit(const Image& image, int maxSide)
{
    const int longest = std::max(image.width(), image.height());
    if (longest <= maxSide)
        return image;
    const double scale = static_cast<double>(maxSide) / longest;
    const int w = std::max(1, static_cast<int>(std::lround(image.width() * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(image.height() * scale)));
    Image result(w, h);
    for (int y = 0; y < h; ++y) {
        // The source rows that target row y covers. Shrinking 5 rows to 2 gives rows 0-1 and 2-4:
        // the ranges meet without gap or overlap.
        const int y0 = y * image.height() / h, y1 = std::max(y0 + 1, (y + 1) * image.height() / h);
        for (int x = 0; x < w; ++x) {
            const int x0 = x * image.width() / w, x1 = std::max(x0 + 1, (x + 1) * image.width() / w);
            double sum[4] = {};
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    const std::uint8_t* p = image.pixel(sx, sy);
                    const double a = p[3];
                    sum[0] += p[0] * a;
                    sum[1] += p[1] * a;
                    sum[2] += p[2] * a;
                    sum[3] += a;
                }
            }
            const double count = static_cast<double>((y1 - y0) * (x1 - x0));
            std::uint8_t* d = result.pixel(x, y);
            // A box with no alpha at all would divide by zero, so its colour is left as the new
            // image had it.
            if (sum[3] > 0) {
                for (int c = 0; c < 3; ++c)
                    d[c] = static_cast<std::uint8_t>(std::lround(sum[c] / sum[3]));
            }
            // Alpha is averaged over the whole box, while colour was divided by the alpha sum: one
            // opaque pixel with red 200 beside a clear one gives red 200 at alpha 128.
            d[3] = static_cast<std::uint8_t>(std::lround(sum[3] / count));
        }
    }
    return result;
}

Image ContactSheet::compose(const std::vector<Section>& sections)
{
    std::vector<Placed> placed;
    std::vector<Title> titleLines;
    const int captionLine = captions_.lineHeight();
    int y = kMargin;
    for (const Section& section : sections) {
        titleLines.push_back({section.title, y});
        y += titles_.lineHeight() + 8;
        int x = kMargin;
        int rowHeight = 0;
        for (const Entry& entry : section.entries) {
            Image preview = entry.fullSize ? entry.picture : shrinkToFit(entry.picture, maxPreview_);
            const int textWidth = std::max(captions_.width(entry.caption), captions_.width(entry.detail));
            const int cellWidth = std::max({preview.width() + 2, textWidth, 24});
            // Two pixels for the outline, four between picture and text, and two caption lines: a
            // 100 high preview with 15 pixel lines needs 136.
            const int cellHeight = preview.height() + 2 + 4 + 2 * captionLine;
            // The first cell of a row never wraps, as a cell wider than the page would only move
            // down a gap without gaining room.
            if (x > kMargin && x + cellWidth > pageWidth_ - kMargin) {
                x = kMargin;
                y += rowHeight + kGap;
                rowHeight = 0;
            }
            placed.push_back({&entry, std::move(preview), x, y});
            x += cellWidth + kGap;
            rowHeight = std::max(rowHeight, cellHeight);
        }
        y += rowHeight + 2 * kGap;
    }

    // The two gaps added after the last section are taken off again, so the page ends with a plain
    // margin.
    Image page(pageWidth_, std::max(y + kMargin - 2 * kGap, 1));
    page.fill({0, 0, page.width(), page.height()}, 48, 50, 56, 255);
    for (const Title& title : titleLines)
        titles_.draw(page, kMargin, title.y, title.text, 250, 220, 120);
    for (const Placed& item : placed) {
        const int px = item.x + 1, py = item.y + 1;
        const int w = item.preview.width(), h = item.preview.height();
        // The outline marks the canvas bounds; the checkerboard shows what is transparent.
        page.fill({px - 1, py - 1, w + 2, h + 2}, 120, 124, 132, 255);
        for (int cy = 0; cy < h; cy += kChecker) {
            for (int cx = 0; cx < w; cx += kChecker) {
                const bool light = ((cx / kChecker) + (cy / kChecker)) % 2 == 0;
                const std::uint8_t shade = light ? 205 : 160;
                // Squares at the right and bottom edges are cut to the picture: a width of 20 is
                // filled as 8, 8 and 4.
                page.fill({px + cx, py + cy, std::min(kChecker, w - cx), std::min(kChecker, h - cy)}, shade, shade, shade, 255);
            }
        }
        page.blendFrom(item.preview, px, py);
        captions_.draw(page, item.x, py + h + 4, item.entry->caption, 240, 240, 240);
        captions_.draw(page, item.x, py + h + 4 + captionLine, item.entry->detail, 150, 200, 240);
    }
    return page;
}

} // namespace assettools
