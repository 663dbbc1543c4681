#include "engine/render/TurnedSpriteRasterizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using engine::BlendMode;
using engine::TurnedSpriteRasterizer;

namespace {

using Corner = TurnedSpriteRasterizer::Corner;

constexpr uint32_t kBackground = 0xff102030;
constexpr uint32_t kNeighbour = 0xffff00ff;  // the texels around the frame in its sheet

struct Picture {
    int wide, high;
    std::vector<uint32_t> pixels;
    Picture(int w, int h, uint32_t fill) : wide(w), high(h), pixels(static_cast<size_t>(w) * h, fill) {}
    TurnedSpriteRasterizer::Pixels view(bool redLow = false) {
        return {pixels.data(), wide * 4, wide, high, redLow};
    }
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * wide + x]; }
    uint32_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * wide + x]; }
};

// A sheet holding a 4x3 frame at (2, 1), every texel of it a colour of its own, in a ring of
// another colour that must never show.
struct Sheet {
    Picture picture{8, 6, kNeighbour};
    TurnedSpriteRasterizer::Area frame{2, 1, 4, 3};
    Sheet() {
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column) picture.at(2 + column, 1 + row) = texel(column, row);
    }
    static uint32_t texel(int column, int row) {
        return 0xff000000u | static_cast<uint32_t>(40 + 50 * column) << 16 | static_cast<uint32_t>(60 + 60 * row) << 8 | 7u;
    }
};

// The corners of the frame drawn `scale` pixels a texel around (cx, cy), turned by `degrees`
// (clockwise on the screen, y down).
void place(Corner corners[3], float cx, float cy, float scale, float degrees) {
    const float turn = degrees * 3.14159265358979f / 180, c = std::cos(turn), s = std::sin(turn);
    auto at = [&](float x, float y) { return Corner{cx + x * c - y * s, cy + x * s + y * c}; };
    const float halfWide = 2 * scale, halfHigh = 1.5f * scale;
    corners[0] = at(-halfWide, halfHigh);   // bottom-left
    corners[1] = at(halfWide, halfHigh);    // bottom-right
    corners[2] = at(-halfWide, -halfHigh);  // top-left
}

void draw(Picture& target, Sheet& sheet, const Corner corners[3], bool mirrorColumns = false, bool mirrorRows = false,
          TurnedSpriteRasterizer::Area clip = {0, 0, 1 << 20, 1 << 20}) {
    TurnedSpriteRasterizer::draw(target.view(), true, clip, sheet.picture.view(), sheet.frame, corners, mirrorColumns,
                                 mirrorRows, {}, BlendMode::Alpha);
}

}  // namespace

// Quarter turns at an even scale put every texel on whole pixels: the picture is known exactly,
// and a half-pixel slip, a wrong turn or a wrong mirror changes it.
TEST(TurnedSpriteRasterizerTest, QuarterTurnsAndMirrorsLandOnExactlyTheirPixels) {
    struct Case {
        float degrees;
        bool mirrorColumns, mirrorRows;
    };
    const Case cases[] = {{0, false, false}, {90, false, false}, {180, false, false}, {270, false, false},
                          {0, true, false},  {0, false, true},   {90, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.degrees) + (c.mirrorColumns ? " columns mirrored" : "") +
                     (c.mirrorRows ? " rows mirrored" : ""));
        Sheet sheet;
        Picture target(40, 40, kBackground);
        Corner corners[3];
        place(corners, 20, 20, 2, c.degrees);
        draw(target, sheet, corners, c.mirrorColumns, c.mirrorRows);
        const float turn = c.degrees * 3.14159265358979f / 180, cs = std::cos(turn), sn = std::sin(turn);
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                // Back into the sprite: the pixel centre in texels from the frame's top-left.
                const float dx = x + 0.5f - 20, dy = y + 0.5f - 20;
                const float across = (dx * cs + dy * sn) / 2 + 2, down = (-dx * sn + dy * cs) / 2 + 1.5f;
                uint32_t expected = kBackground;
                if (across > 0 && across < 4 && down > 0 && down < 3) {
                    int column = static_cast<int>(across), row = static_cast<int>(down);
                    if (c.mirrorColumns) column = 3 - column;
                    if (c.mirrorRows) row = 2 - row;
                    expected = Sheet::texel(column, row);
                }
                ASSERT_EQ(target.at(x, y), expected) << "pixel " << x << "," << y;
            }
        }
    }
}

TEST(TurnedSpriteRasterizerTest, AnyTurnCoversItsAreaAndNeverShowsTheNeighboursInTheSheet) {
    struct Case {
        float degrees, x, y;
    };
    // The last ones put the sprite's edges through pixel centres, where rounding decides.
    const Case cases[] = {{17, 40.3f, 39.6f},  {45, 40.3f, 39.6f},    {133, 40.3f, 39.6f}, {-61, 40.3f, 39.6f},
                          {300.5f, 40.3f, 39.6f}, {0, 40.5f, 40.5f}, {180, 40.5f, 40.5f}, {90, 40.5f, 40},
                          {1e-4f, 40.5f, 40.5f}, {-1e-4f, 40.5f, 40.5f}, {0, 40.5f, 40}, {180, 40.5f, 40},
                          {1e-4f, 40.5f, 40}, {270, 40, 40.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.degrees) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
        Sheet sheet;
        Picture target(80, 80, kBackground);
        Corner corners[3];
        place(corners, c.x, c.y, 7, c.degrees);
        // The centre of texel (2, 1): half a texel right of the sprite's middle.
        const float turn = c.degrees * 3.14159265358979f / 180;
        const int middleX = static_cast<int>(std::floor(c.x + 3.5f * std::cos(turn)));
        const int middleY = static_cast<int>(std::floor(c.y + 3.5f * std::sin(turn)));
        draw(target, sheet, corners);
        int painted = 0;
        for (uint32_t p : target.pixels) {
            ASSERT_NE(p, kNeighbour);
            painted += p != kBackground;
        }
        // 28 x 21 pixels of area; the edge decides for about half its length.
        EXPECT_NEAR(painted, 28 * 21, 2 * (28 + 21) / 2);
        EXPECT_EQ(target.at(middleX, middleY), Sheet::texel(2, 1));
    }
}

TEST(TurnedSpriteRasterizerTest, BlendsTintsAndReadsEitherChannelOrder) {
    struct Case {
        const char* name;
        BlendMode blend;
        bool redLow;  // the sheet is ABGR8888
        TurnedSpriteRasterizer::Tint tint;
        uint32_t texel;
        bool targetAlpha;
        uint32_t under, expected;
    };
    const Case cases[] = {
        {"opaque", BlendMode::Alpha, false, {}, 0xffc86432, true, 0x80102030, 0xffc86432},
        {"opaque, red low", BlendMode::Alpha, true, {}, 0xff3264c8, true, 0x80102030, 0xffc86432},
        // Red 200*128/255 + 16*127/255 = 100 + 7, and so on; alpha 128 + 128*127/255 = 191.
        {"half over half", BlendMode::Alpha, false, {}, 0x80c86432, true, 0x80102030, 0xbf6b4130},
        {"half, no target alpha", BlendMode::Alpha, false, {}, 0x80c86432, false, 0x80102030, 0xff6b4130},
        // Tinted to half red and half opacity: red 100, alpha 128.
        {"tinted", BlendMode::Alpha, false, {128, 255, 255, 128}, 0xffc86432, true, 0xff000000, 0xff323219},
        {"additive saturates", BlendMode::Additive, false, {}, 0xffc86432, true, 0x40a0a0a0, 0x40ffffd2},
        {"invisible", BlendMode::Alpha, false, {255, 255, 255, 0}, 0xffc86432, true, 0x80102030, 0x80102030},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture sheet(1, 1, c.texel), target(4, 4, c.under);
        const Corner corners[3] = {{0.8f, 3.5f}, {3.5f, 3.5f}, {0.8f, 0.8f}};
        TurnedSpriteRasterizer::draw(target.view(), c.targetAlpha, {0, 0, 4, 4}, sheet.view(c.redLow), {0, 0, 1, 1},
                                     corners, false, false, c.tint, c.blend);
        EXPECT_EQ(target.at(2, 2), c.expected) << std::hex << target.at(2, 2);
        EXPECT_EQ(target.at(0, 0), c.under) << "a pixel whose centre is outside the sprite is left alone";
    }
}

TEST(TurnedSpriteRasterizerTest, DrawsNothingOutsideTheClipTheTargetOrAnArea) {
    Sheet sheet;
    Picture target(30, 30, kBackground);
    Corner corners[3];
    // Half off the target's top-left corner, and clipped to its right half.
    place(corners, 2, 3, 4, 30);
    draw(target, sheet, corners, false, false, {15, 0, 15, 30});
    place(corners, 22, 15, 4, 30);
    draw(target, sheet, corners, false, false, {15, 0, 15, 30});
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 15; ++x) ASSERT_EQ(target.at(x, y), kBackground) << "clipped pixel " << x << "," << y;
    EXPECT_NE(target.at(22, 15), kBackground);

    // No area, not a number, far away: nothing, and no stray write.
    const Picture before = target;
    const float nan = std::nanf("");
    const Corner flat[3] = {{5, 5}, {20, 20}, {12.5f, 12.5f}};
    const Corner lost[3] = {{nan, 5}, {20, 5}, {5, 20}};
    const Corner endless[3] = {{5, 5}, {INFINITY, 5}, {5, 20}};
    const Corner far[3] = {{-1e9f, -1e9f}, {1e9f, -1e9f}, {-1e9f, 1e9f}};
    for (const Corner* c : {flat, lost, endless}) draw(target, sheet, c);
    EXPECT_EQ(target.pixels, before.pixels);
    draw(target, sheet, far);  // covers the whole target: drawn, and stays inside it
    EXPECT_NE(target.at(0, 0), kBackground);
}
