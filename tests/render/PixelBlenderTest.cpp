// The software renderer's own blends against SDL's: the same pixels, bit for bit, for every
// alpha (none, full and in between), in rows of any length (the four-pixel steps and the rest).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/PixelBlender.h"

using namespace engine;

namespace {

// Pixels of every kind: runs of transparent and opaque ones (the fast steps) among random ones.
std::vector<uint32_t> somePixels(size_t count, unsigned seed) {
    // The seed fixes the whole sequence, so a mismatch reported at some pixel index turns up again
    // at the same index on the next run.
    std::mt19937 random(seed);
    std::vector<uint32_t> pixels(count);
    for (size_t i = 0; i < count; ++i) {
        uint32_t p = random();
        // Four pixels in a row share a kind and the pattern repeats every sixteen: 0-3
        // transparent, 4-7 opaque, 8-15 random. Rows whose width is no multiple of four start
        // partway through a run: with rows of 5, the second starts at pixel 5, an opaque one.
        switch ((i / 4) % 4) {
            // Only the alpha is cleared; the random colour stays, so a blend that let a
            // transparent pixel's colour through would show.
            case 0: p &= 0x00ffffffu; break;  // transparent
            case 1: p |= 0xff000000u; break;  // opaque
            default: break;
        }
        pixels[i] = p;
    }
    return pixels;
}

SDL_Surface* surfaceOf(std::vector<uint32_t>& pixels, int wide, int high, Uint32 format) {
    // The surface borrows the vector's memory, so the vector must outlive it and keep its size.
    // Freeing the surface leaves the pixels alone.
    return SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), wide, high, 32, wide * 4, format);
}

}  // namespace

TEST(PixelBlenderTest, ASpriteBlendsAsSdlBlitsIt) {
    // Widths 1 and 3 are less than one four-pixel step, 4, 8 and 64 are whole steps, and 5 and 13
    // leave one pixel over.
    for (int wide : {1, 3, 4, 5, 8, 13, 64}) {
        SCOPED_TRACE("rows of " + std::to_string(wide));
        const int high = 7;
        std::vector<uint32_t> source = somePixels(static_cast<size_t>(wide * high), 1);
        std::vector<uint32_t> ours = somePixels(static_cast<size_t>(wide * high), 2);
        std::vector<uint32_t> sdls = ours;
        SDL_Surface* from = surfaceOf(source, wide, high, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* to = surfaceOf(sdls, wide, high, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_TRUE(from && to) << SDL_GetError();
        SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_BLEND);
        ASSERT_EQ(SDL_BlitSurface(from, nullptr, to, nullptr), 0) << SDL_GetError();
        PixelBlender::blendCopy(source.data(), wide * 4, {ours.data(), wide * 4}, wide, high);
        for (size_t i = 0; i < ours.size(); ++i)
            ASSERT_EQ(ours[i], sdls[i]) << "pixel " << i << " of source " << std::hex << source[i];
        SDL_FreeSurface(from);
        SDL_FreeSurface(to);
    }
}

TEST(PixelBlenderTest, ASolidColourBlendsAsSdlFillsIt) {
    struct Case {
        Uint32 format;
        bool keepsAlpha;
        Uint8 alpha;
    };
    // RGB888 has no alpha channel, so its cases pass false for keepsAlpha.
    const Case cases[] = {{SDL_PIXELFORMAT_ARGB8888, true, 1},   {SDL_PIXELFORMAT_ARGB8888, true, 77},
                          {SDL_PIXELFORMAT_ARGB8888, true, 128}, {SDL_PIXELFORMAT_ARGB8888, true, 254},
                          {SDL_PIXELFORMAT_RGB888, false, 128},  {SDL_PIXELFORMAT_RGB888, false, 200}};
    for (const Case& c : cases) {
        for (int wide : {3, 9}) {
            SCOPED_TRACE(std::string(SDL_GetPixelFormatName(c.format)) + ", alpha " + std::to_string(c.alpha) +
                         ", rows of " + std::to_string(wide));
            const int high = 5;
            std::vector<uint32_t> ours = somePixels(static_cast<size_t>(wide * high), 3);
            std::vector<uint32_t> sdls = ours;
            SDL_Surface* surface = surfaceOf(sdls, wide, high, c.format);
            SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
            ASSERT_TRUE(renderer) << SDL_GetError();
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer, 250, 120, 7, c.alpha);
            SDL_RenderFillRect(renderer, nullptr);
            // The renderer may queue the fill; flushing writes it into `sdls` before the
            // comparison reads it.
            SDL_RenderFlush(renderer);
            PixelBlender::blendSolid({ours.data(), wide * 4}, wide, high, 250, 120, 7, c.alpha, c.keepsAlpha);
            // Whole 32-bit words are compared, so even the byte that RGB888 leaves unused has to
            // match.
            for (size_t i = 0; i < ours.size(); ++i) ASSERT_EQ(ours[i], sdls[i]) << "pixel " << i;
            // The renderer draws into the surface, so it goes first.
            SDL_DestroyRenderer(renderer);
            SDL_FreeSurface(surface);
        }
    }
}
