// The SDL renderer on its own: where design units land, how quads are batched, render
// targets, and texture pixels that belong to one renderer.
#include <cmath>
#include <filesystem>

#include "RenderFixture.h"
#include "engine/render/Quad.h"
#include "engine/scene/Texture.h"

using namespace engine;
using namespace rendertest;

namespace {

// Corners go bottom left, bottom right, top left, top right. Design y runs up but image rows run
// down, so v is 1 at the bottom corners and 0 at the top ones, which shows a texture upright.
Quad solidQuad(float x0, float y0, float x1, float y1, Color4B c) {
    Quad quad;
    const float xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
    const float us[4] = {0, 1, 0, 1}, vs[4] = {1, 1, 0, 0};
    for (int i = 0; i < 4; ++i) quad.corners[i] = {xs[i], ys[i], us[i], vs[i], c.r, c.g, c.b, c.a};
    return quad;
}

Quad texturedQuad(float x0, float y0, float x1, float y1) {
    // White at full alpha leaves the texture's own pixels unchanged when multiplied in.
    return solidQuad(x0, y0, x1, y1, Color4B{255, 255, 255, 255});
}

// A texture whose pixels come from a PNG: the atlas sample, or a tiny image made here.
RefPtr<Texture> pngTexture(const std::string& path) {
    std::string error;
    Texture* texture = Texture::createWithPngFile(path, &error);
    // A fatal ASSERT needs a function returning void, so this records the failure and still
    // returns; callers that cannot go on with a null texture assert it themselves.
    EXPECT_TRUE(texture) << error;
    return texture;
}

std::string writeSolidPng(const std::string& name, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    // A null rectangle fills the whole surface, here with full alpha.
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, r, g, b, 255));
    const std::string path = outputFolder() + "/" + name;
    IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    return path;
}

// An 8x8 image in four colours: red top left, green top right, blue bottom left, white
// bottom right.
std::string writeQuadrantsPng(const std::string& name) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    const Uint32 colours[4] = {SDL_MapRGBA(surface->format, 255, 0, 0, 255), SDL_MapRGBA(surface->format, 0, 255, 0, 255),
                               SDL_MapRGBA(surface->format, 0, 0, 255, 255),
                               SDL_MapRGBA(surface->format, 255, 255, 255, 255)};
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            SDL_Rect pixel{x, y, 1, 1};
            // The lower half adds 2 and the right half adds 1, so x = 5, y = 2 picks index 1,
            // green. Surface rows count from the top.
            SDL_FillRect(surface, &pixel, colours[(y < 4 ? 0 : 2) + (x < 4 ? 0 : 1)]);
        }
    }
    const std::string path = outputFolder() + "/" + name;
    IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    return path;
}

}  // namespace

// Tests here draw between beginFrame and endFrame and read pixels or counters only after endFrame.
// The class adds nothing to RenderTest, which holds `_renderer`; it gives these tests a suite name
// of their own.
class SdlRendererTest : public RenderTest {};

// A turned quad is drawn as its frame turned (in the software renderer, not as triangles): at
// every angle, mirrored or not, each quarter of the picture lands where the quad's corners put
// it, and the quad's colour tints it.
TEST_F(SdlRendererTest, TurnedQuadsShowTheirFrameTurnedMirroredAndTinted) {
    RefPtr<Texture> texture = pngTexture(writeQuadrantsPng("quadrants.png"));
    struct Case {
        float degrees;
        bool mirrored;  // u runs right to left
        uint8_t alpha;
    };
    // The angles take in a slanted turn, an exact quarter turn, one past 180 and a negative one;
    // the last case adds translucency to a slanted quad.
    const Case cases[] = {{30, false, 255}, {90, false, 255}, {135, true, 255}, {200, false, 255},
                          {-70, true, 255}, {45, false, 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.degrees) + (c.mirrored ? " mirrored" : "") + " alpha " + std::to_string(c.alpha));
        const float turn = c.degrees * 3.14159265f / 180, cs = std::cos(turn), sn = std::sin(turn);
        // Turns a point given relative to the quad's centre anticlockwise and moves it to (240,
        // 400): at 90 degrees (40, 0) lands on (240, 440). Corners and sample points both go
        // through it, so they cannot drift apart.
        auto at = [&](float x, float y) { return Vec2(240 + x * cs - y * sn, 400 + x * sn + y * cs); };
        Quad quad;
        const float xs[4] = {-80, 80, -80, 80}, ys[4] = {-80, -80, 80, 80};
        const float vs[4] = {1, 1, 0, 0};
        for (int i = 0; i < 4; ++i) {
            const Vec2 p = at(xs[i], ys[i]);
            // The != works as an exclusive or: a left corner has u 0 normally and 1 when mirrored,
            // and a right corner the reverse.
            const float u = (xs[i] < 0) != c.mirrored ? 0.0f : 1.0f;
            quad.corners[i] = {p.x, p.y, u, vs[i], 255, 255, 255, c.alpha};
        }
        _renderer->beginFrame(Size(480, 800), Color4B{0, 0, 0, 255});
        _renderer->drawQuad(texture.get(), quad, BlendMode::Alpha);
        _renderer->endFrame();
        const int a = c.alpha;
        // Over the black screen an alpha blend leaves level * alpha / 255, so 255 at alpha 128
        // shows as 128.
        auto shade = [a](int level) { return level * a / 255; };
        // Each point is the middle of an 80-unit quarter, 40 units from its nearest edges, so
        // rounding or smoothing along the edges does not reach it.
        const Vec2 topLeft = at(-40, 40), topRight = at(40, 40), bottomLeft = at(-40, -40), bottomRight = at(40, -40);
        // From here the names follow the picture, not the quad: `left` is where its red quarter
        // should show, which is the quad's top right when mirrored. Only u is reversed, so top and
        // bottom keep their places.
        const Vec2 left = c.mirrored ? topRight : topLeft, right = c.mirrored ? topLeft : topRight;
        const Vec2 lowLeft = c.mirrored ? bottomRight : bottomLeft, lowRight = c.mirrored ? bottomLeft : bottomRight;
        EXPECT_TRUE(near(atDesign(left.x, left.y), shade(255), 0, 0, 3)) << atDesign(left.x, left.y);
        EXPECT_TRUE(near(atDesign(right.x, right.y), 0, shade(255), 0, 3)) << atDesign(right.x, right.y);
        EXPECT_TRUE(near(atDesign(lowLeft.x, lowLeft.y), 0, 0, shade(255), 3)) << atDesign(lowLeft.x, lowLeft.y);
        EXPECT_TRUE(near(atDesign(lowRight.x, lowRight.y), shade(255), shade(255), shade(255), 3))
            << atDesign(lowRight.x, lowRight.y);
        // 40 units beyond the quad's edge at 80. Turned by 45 degrees it is about 85 units from
        // the centre on each axis, still inside the quad's upright bounding box (about 113), so
        // filling that box would show here.
        const Vec2 outside = at(0, 120);
        EXPECT_TRUE(near(atDesign(outside.x, outside.y), 0, 0, 0)) << "outside the quad";
    }
}

TEST_F(SdlRendererTest, DesignUnitsMapToPixelsWithYUpOnEveryScreenSize) {
    struct Case { int wide, high; };
    // Widths give 1, 0.5 and 2.25 pixels per unit; the last screen has the scale of the first but
    // is shorter, so its top lies at another design height.
    for (const Case& screen : {Case{480, 800}, Case{240, 400}, Case{1080, 1920}, Case{480, 640}}) {
        useScreen(screen.wide, screen.high);
        SCOPED_TRACE(std::to_string(screen.wide) + "x" + std::to_string(screen.high));
        // Read after useScreen, because the visible height depends on the screen; the green bar is
        // measured down from it.
        const Size visible = Stage::getInstance()->getVisibleSize();
        _renderer->beginFrame(visible, Color4B{0, 0, 0, 255});
        // A red bar along the bottom-left, a green one along the top-right.
        _renderer->drawQuad(nullptr, solidQuad(0, 0, 100, 50, Color4B{255, 0, 0, 255}), BlendMode::Alpha);
        _renderer->drawQuad(nullptr,
                            solidQuad(380, visible.height - 50, 480, visible.height,
                                      Color4B{0, 255, 0, 255}),
                            BlendMode::Alpha);
        _renderer->endFrame();

        const float scale = screen.wide / 480.0f;
        // Pixel rows count from the top, so design y = 0 is the last row.
        const int bottom = screen.high - 1, right = screen.wide - 1;
        EXPECT_TRUE(near(at(0, bottom), 255, 0, 0)) << at(0, bottom);
        // One unit inside the bar's far corner: at 1080 wide that is column 222 and 110 rows up,
        // while the bar reaches 225 and 112.5 pixels.
        EXPECT_TRUE(near(at(int(99 * scale), bottom - int(49 * scale)), 255, 0, 0));
        // The extra pixel stays clear of rounding at the edge: at 240 wide the bar ends at 50 and
        // column 51 is read.
        EXPECT_TRUE(near(at(int(101 * scale) + 1, bottom), 0, 0, 0)) << "red bar too wide";
        EXPECT_TRUE(near(at(0, bottom - int(51 * scale) - 1), 0, 0, 0)) << "red bar too high";
        EXPECT_TRUE(near(at(right, 0), 0, 255, 0)) << at(right, 0);
        EXPECT_TRUE(near(at(right, int(40 * scale)), 0, 255, 0));
        // 110 units in from the right edge is 10 past the end of the 100-unit green bar.
        EXPECT_TRUE(near(at(right - int(110 * scale), 0), 0, 0, 0));
    }
}

// Art of the 2x set on a 1080-pixel screen (2.25 pixels a unit) is resampled when it loads:
// an upright sprite of it lands where its quad says, at its own size (copied 1:1), enlarged
// or shrunk (through SDL's scaler), its four colours in their places.
TEST_F(SdlRendererTest, ResampledArtDrawsInPlaceAtAnySize) {
    // 16x16 quadrants inside a transparent border: not opaque, so blended as sprites are.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    const Uint32 colours[4] = {SDL_MapRGBA(surface->format, 255, 0, 0, 255), SDL_MapRGBA(surface->format, 0, 255, 0, 255),
                               SDL_MapRGBA(surface->format, 0, 0, 255, 255),
                               SDL_MapRGBA(surface->format, 255, 255, 255, 255)};
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            SDL_Rect pixel{x, y, 1, 1};
            const bool border = x == 0 || y == 0 || x == 15 || y == 15;
            // A pixel value of 0 has zero alpha in this format, which makes the border
            // transparent. The quarters still split at 8, the middle of the whole image.
            SDL_FillRect(surface, &pixel, border ? 0 : colours[(y < 8 ? 0 : 2) + (x < 8 ? 0 : 1)]);
        }
    }
    const std::string path = outputFolder() + "/quadrants_2x.png";
    IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    useScreen(1080, 1920);
    RefPtr<Texture> texture = pngTexture(path);
    ASSERT_TRUE(texture);
    // Set before the first draw. With two image pixels to a unit the 16-pixel picture measures 8
    // units, which is 18 pixels on this screen.
    texture->setContentScale(2);  // 8x8 design units
    // 8 is the art's own size, 32 and 120 enlarge it and 5 shrinks it.
    for (float side : {8.0f, 32.0f, 5.0f, 120.0f}) {
        SCOPED_TRACE("a side of " + std::to_string(side) + " units");
        const float x0 = 200, y0 = 300, x1 = x0 + side, y1 = y0 + side;
        // 853.33 is 1920 / 2.25, so a unit covers the same number of pixels across and up.
        _renderer->beginFrame(Size(480, 853.33f), Color4B{40, 40, 40, 255});
        _renderer->drawQuad(texture.get(), texturedQuad(x0, y0, x1, y1), BlendMode::Alpha);
        _renderer->endFrame();
        // A quarter of the side in from each edge is the middle of a colour: 1.25 units for a side
        // of 5, 30 for a side of 120.
        const float q = side / 4;
        EXPECT_TRUE(near(atDesign(x0 + q, y1 - q), 255, 0, 0, 8)) << "top left: " << atDesign(x0 + q, y1 - q);
        EXPECT_TRUE(near(atDesign(x1 - q, y1 - q), 0, 255, 0, 8)) << "top right: " << atDesign(x1 - q, y1 - q);
        EXPECT_TRUE(near(atDesign(x0 + q, y0 + q), 0, 0, 255, 8)) << "bottom left: " << atDesign(x0 + q, y0 + q);
        EXPECT_TRUE(near(atDesign(x1 - q, y0 + q), 255, 255, 255, 8)) << "bottom right: " << atDesign(x1 - q, y0 + q);
        // Scaling may shift the colours inside by up to 8 levels, but two units beyond the edge
        // the background must be exact.
        EXPECT_TRUE(near(atDesign(x1 + 2, y0 + q), 40, 40, 40, 0)) << "beside it: " << atDesign(x1 + 2, y0 + q);
    }
}

TEST_F(SdlRendererTest, QuadsOfOneTextureAndBlendGoOutInOneDrawCall) {
    RefPtr<Texture> a = pngTexture(sampleSheet("sample-plain.png"));
    RefPtr<Texture> b = pngTexture(sampleSheet("sample-turned-trimmed.png"));
    ASSERT_TRUE(a && b);

    struct Case {
        const char* name;
        int quads;
        // Plain function pointers take only lambdas that capture nothing, so the two textures come
        // in as arguments.
        Texture* (*pick)(int i, Texture* a, Texture* b);
        BlendMode (*blend)(int i);
        // One call per unbroken run of the same texture and blend mode. Quads are drawn in the
        // order given, so alternating ten quads makes ten runs, though only two textures or modes
        // are in use.
        int expectedCalls;
    };
    auto alpha = [](int) { return BlendMode::Alpha; };
    const Case cases[] = {
        {"one quad", 1, [](int, Texture* a, Texture*) { return a; }, alpha, 1},
        {"500 of one texture", 500, [](int, Texture* a, Texture*) { return a; }, alpha, 1},
        {"5000 of one texture", 5000, [](int, Texture* a, Texture*) { return a; }, alpha, 1},
        {"500 solid", 500, [](int, Texture*, Texture*) -> Texture* { return nullptr; }, alpha, 1},
        {"two runs", 20, [](int i, Texture* a, Texture* b) { return i < 10 ? a : b; }, alpha, 2},
        {"alternating textures", 10, [](int i, Texture* a, Texture* b) { return i % 2 ? b : a; }, alpha, 10},
        {"alternating blend", 10, [](int, Texture* a, Texture*) { return a; },
         [](int i) { return i % 2 ? BlendMode::Additive : BlendMode::Alpha; }, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _renderer->beginFrame(Size(480, 800), Color4B{0, 0, 0, 255});
        for (int i = 0; i < c.quads; ++i) {
            // Forty columns of 12 units: the last starts at 468 and ends at 478, inside the 480
            // width. Later quads land on top of earlier ones.
            const float x = static_cast<float>(i % 40) * 12;
            _renderer->drawQuad(c.pick(i, a, b), texturedQuad(x, 100, x + 10, 110), c.blend(i));
        }
        _renderer->endFrame();
        EXPECT_EQ(_renderer->getDrawCallCount(), c.expectedCalls);
        // Batching lowers the number of calls, not the number of quads reported.
        EXPECT_EQ(_renderer->getQuadCount(), c.quads);
    }
    _renderer->beginFrame(Size(480, 800), Color4B{0, 0, 0, 255});
    _renderer->endFrame();
    EXPECT_EQ(_renderer->getDrawCallCount(), 0) << "counts are per frame";
}

TEST_F(SdlRendererTest, RenderTargetHoldsTheDrawingUprightAndCountsItsCalls) {
    RefPtr<Texture> target = Texture::createRenderTarget(100, 100);
    ASSERT_TRUE(target);
    // Drawn between frames, as a dialog captures its background when it is built.
    _renderer->beginTarget(target.get(), Size(100, 100), true, Color4B{0, 0, 0, 255});
    // y runs up inside a target as on the screen, so green is the upper half.
    _renderer->drawQuad(nullptr, solidQuad(0, 50, 100, 100, Color4B{0, 255, 0, 255}), BlendMode::Alpha);
    _renderer->drawQuad(nullptr, solidQuad(0, 0, 100, 50, Color4B{0, 0, 255, 255}), BlendMode::Alpha);
    _renderer->endTarget();

    _renderer->beginFrame(Size(480, 800), Color4B{40, 40, 40, 255});
    // The same v order as for a PNG: if the target kept its rows the other way up, blue would show
    // on top.
    _renderer->drawQuad(target.get(), texturedQuad(200, 300, 300, 400), BlendMode::Alpha);
    _renderer->endFrame();
    keep("render_target_upright");

    EXPECT_TRUE(near(atDesign(250, 390), 0, 255, 0)) << "top: " << atDesign(250, 390);
    EXPECT_TRUE(near(atDesign(250, 310), 0, 0, 255)) << "bottom: " << atDesign(250, 310);
    EXPECT_TRUE(near(atDesign(150, 350), 40, 40, 40)) << "the target drew onto the screen";
    // The pass ended before beginFrame, yet its call is counted with the frame that follows. Its
    // two solid quads share a null texture and a blend mode, so they make one call.
    EXPECT_EQ(_renderer->getDrawCallCount(), 2) << "the target pass (one solid run) and the screen";
}

// A target cleared to transparent and painted in a few places (falling particles) is drawn
// only there: the screen around them is left as it was, whether the target is shown plainly,
// tinted or mirrored; cleared to a colour, it is drawn whole.
TEST_F(SdlRendererTest, APartlyPaintedTargetShowsWhatWasPaintedAndLeavesTheRest) {
    // One target serves all the cases, so each pass must also start clean of what the case before
    // left in it.
    RefPtr<Texture> target = Texture::createRenderTarget(480, 800);
    ASSERT_TRUE(target);
    struct Case {
        const char* name;
        Color4B clear;
        uint8_t alpha;
        bool mirrored;
    };
    const Case cases[] = {{"plain", {0, 0, 0, 0}, 255, false},
                          {"tinted", {0, 0, 0, 0}, 128, false},
                          {"mirrored", {0, 0, 0, 0}, 255, true},
                          {"cleared to a colour", {0, 0, 90, 255}, 255, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _renderer->beginTarget(target.get(), Size(480, 800), true, c.clear);
        _renderer->drawQuad(nullptr, solidQuad(100, 100, 140, 140, Color4B{255, 0, 0, 255}), BlendMode::Alpha);
        _renderer->drawQuad(nullptr, solidQuad(300, 500, 320, 520, Color4B{0, 255, 0, 255}), BlendMode::Alpha);
        _renderer->endTarget();

        _renderer->beginFrame(Size(480, 800), Color4B{40, 40, 40, 255});
        // The quad covers the whole screen, so the grey around the squares survives only if the
        // unpainted part of the target adds nothing.
        Quad shown = solidQuad(0, 0, 480, 800, Color4B{255, 255, 255, c.alpha});
        if (c.mirrored) {
            // Reverses the picture left to right while the corners stay where they are.
            for (QuadVertex& corner : shown.corners) corner.u = 1 - corner.u;
        }
        _renderer->drawQuad(target.get(), shown, BlendMode::Alpha);
        _renderer->endFrame();

        // Sample points are written for the unmirrored picture; mirrored, 120 is read at 360.
        auto x = [&](float design) { return c.mirrored ? 480 - design : design; };
        // Painted colour at the quad's alpha over the grey 40: at 128 the painted channel is 128 +
        // 19 = 147 and the others 19; at 255 they are 255 and 0.
        const int red = 255 * c.alpha / 255 + 40 * (255 - c.alpha) / 255;
        const int grey = 40 * (255 - c.alpha) / 255;
        EXPECT_TRUE(near(atDesign(x(120), 120), red, grey, grey, 3)) << atDesign(x(120), 120);
        // One unit inside the square's corner, where a painted region measured slightly too small
        // would cut it off.
        EXPECT_TRUE(near(atDesign(x(101), 139), red, grey, grey, 3)) << "the red square's corner";
        EXPECT_TRUE(near(atDesign(x(139), 101), red, grey, grey, 3)) << "the opposite corner";
        EXPECT_TRUE(near(atDesign(x(319), 501), grey, red, grey, 3)) << "the green square's corner";
        EXPECT_TRUE(near(atDesign(x(310), 510), grey, red, grey, 3)) << atDesign(x(310), 510);
        if (c.clear.a == 0) {
            // Three units left of the square's edge at 100; the second point is far from both
            // squares.
            EXPECT_TRUE(near(atDesign(x(97), 120), 40, 40, 40)) << "beside the red square: " << atDesign(x(97), 120);
            EXPECT_TRUE(near(atDesign(240, 700), 40, 40, 40)) << atDesign(240, 700);
        } else {
            // An opaque clear colour counts as painted, so it hides the grey screen even where no
            // quad was drawn.
            EXPECT_TRUE(near(atDesign(240, 700), 0, 0, 90)) << atDesign(240, 700);
        }
    }
}

// A target a pass left opaque (a dialog's capture) is copied when drawn, and one that blending
// left at 254 here and there is made whole first; one with translucent pixels is blended.
TEST_F(SdlRendererTest, ATargetLeftOpaqueIsCopiedAndATranslucentOneBlended) {
    RefPtr<Texture> target = Texture::createRenderTarget(64, 64);
    ASSERT_TRUE(target);
    struct Case {
        // The first two cases must both show the target alone. At 128 the mix is 255 * 127 / 255 =
        // 127 red and 200 * 128 / 255 = 100 blue.
        uint8_t alpha;     // of the target everywhere but one pixel, which stays opaque
        int red, blue;     // what shows: red from the screen, blue from the target
        // Zero where the target is copied, since a copy is exact; blending may round by a level or
        // two.
        int tolerance;
    };
    // Blended at 254, the red screen would show through by one level.
    for (const Case c : {Case{255, 0, 200, 0}, Case{254, 0, 200, 0}, Case{128, 127, 100, 2}}) {
        SCOPED_TRACE(static_cast<int>(c.alpha));
        _renderer->beginTarget(target.get(), Size(64, 64), true, Color4B{0, 0, 200, c.alpha});
        // With this one opaque corner pixel the target's alpha is not uniform in the translucent
        // cases, so that corner alone does not tell how the rest must be drawn.
        _renderer->drawQuad(nullptr, solidQuad(0, 0, 1, 1, Color4B{0, 0, 200, 255}), BlendMode::Alpha);
        _renderer->endTarget();
        _renderer->beginFrame(Size(480, 800), Color4B{255, 0, 0, 255});
        _renderer->drawQuad(target.get(), texturedQuad(0, 0, 64, 64), BlendMode::Alpha);
        _renderer->endFrame();
        // The middle of the target, well away from the opaque corner.
        EXPECT_TRUE(near(atDesign(32, 32), c.red, 0, c.blue, c.tolerance)) << atDesign(32, 32);
    }
}

TEST_F(SdlRendererTest, FreshRenderTargetIsTransparent) {
    // No pass runs on this target before it is drawn. SDL leaves the contents of a new target
    // texture undefined, so its transparency has to be set up explicitly.
    RefPtr<Texture> target = Texture::createRenderTarget(64, 64);
    _renderer->beginFrame(Size(480, 800), Color4B{10, 120, 200, 255});
    _renderer->drawQuad(target.get(), texturedQuad(0, 0, 64, 64), BlendMode::Alpha);
    _renderer->endFrame();
    EXPECT_TRUE(near(atDesign(32, 32), 10, 120, 200)) << atDesign(32, 32);
}

TEST_F(SdlRendererTest, TexturesOutliveTheRendererAndLoadAgainInTheNextOne) {
    const std::string path = writeSolidPng("renderer_handoff.png", 200, 30, 90);
    RefPtr<Texture> texture = pngTexture(path);
    _renderer->beginFrame(Size(480, 800), Color4B{0, 0, 0, 255});
    _renderer->drawQuad(texture.get(), texturedQuad(0, 0, 100, 100), BlendMode::Alpha);
    _renderer->endFrame();
    // Fatal, because the later check for a null handle proves nothing unless there was a handle to
    // begin with.
    ASSERT_NE(texture->getBackendHandle(), nullptr);
    EXPECT_EQ(_renderer->getTextureCount(), 1u);

    // A second renderer while the first lives takes the texture over; then the first goes.
    std::unique_ptr<SdlRenderer> second = SdlRenderer::createOffscreen(240, 400);
    second->beginFrame(Size(480, 800), Color4B{0, 0, 0, 255});
    second->drawQuad(texture.get(), texturedQuad(0, 0, 100, 100), BlendMode::Alpha);
    second->endFrame();
    // The first renderer is still alive, but a texture's pixels belong to one renderer at a time,
    // so its count falls from 1 to 0.
    EXPECT_EQ(_renderer->getTextureCount(), 0u);
    _renderer.reset();
    // Read after the first renderer is gone, to show that its end does not disturb pixels the
    // second has taken over. Row 390 of 400 is near the bottom, inside the quad.
    EXPECT_TRUE(near(pixelAt(second->getLastFrame(), 10, 390), 200, 30, 90));

    // The texture object outlives its renderer here, so the handle has to be cleared or it would
    // point at pixels that no longer exist.
    second.reset();
    EXPECT_EQ(texture->getBackendHandle(), nullptr) << "a dead renderer's pixels stay behind";
    // Supplies a new `_renderer` in place of the one reset above; the texture's pixels must then
    // be loaded once more.
    useScreen(480, 800);
    _renderer->beginFrame(Size(480, 800), Color4B{0, 0, 0, 255});
    _renderer->drawQuad(texture.get(), texturedQuad(0, 0, 100, 100), BlendMode::Alpha);
    _renderer->endFrame();
    EXPECT_TRUE(near(atDesign(50, 50), 200, 30, 90)) << atDesign(50, 50);
}

TEST_F(SdlRendererTest, ImageThatCannotBeLoadedDrawsNothing) {
    const std::string path = writeSolidPng("renderer_vanishing.png", 255, 255, 255);
    RefPtr<Texture> texture = pngTexture(path);
    // Removed after the texture object is made but before its first draw, which is when the pixels
    // are needed.
    std::filesystem::remove(path);
    _renderer->beginFrame(Size(480, 800), Color4B{5, 6, 7, 255});
    _renderer->drawQuad(texture.get(), texturedQuad(0, 0, 100, 100), BlendMode::Alpha);
    // The second draw meets a texture whose load has already failed, and must be just as harmless.
    _renderer->drawQuad(texture.get(), texturedQuad(0, 0, 100, 100), BlendMode::Alpha);
    _renderer->endFrame();
    EXPECT_TRUE(near(atDesign(50, 50), 5, 6, 7));
    // A quad without pixels is dropped before it can open a batch, so no call is counted.
    EXPECT_EQ(_renderer->getDrawCallCount(), 0);
}

TEST_F(SdlRendererTest, AdditiveBlendAddsAndAlphaBlendMixes) {
    _renderer->beginFrame(Size(480, 800), Color4B{100, 100, 100, 255});
    _renderer->drawQuad(nullptr, solidQuad(0, 0, 100, 100, Color4B{100, 50, 0, 255}), BlendMode::Additive);
    _renderer->drawQuad(nullptr, solidQuad(200, 0, 300, 100, Color4B{255, 255, 255, 128}), BlendMode::Alpha);
    _renderer->endFrame();
    // Each channel is summed with the grey: 100 + 100, 100 + 50 and 100 + 0.
    EXPECT_TRUE(near(atDesign(50, 50), 200, 150, 100, 3)) << atDesign(50, 50);
    // White at alpha 128 gives 128 and the grey keeps 100 * 127 / 255, about 50, which makes 178.
    EXPECT_TRUE(near(atDesign(250, 50), 178, 178, 178, 3)) << atDesign(250, 50);
}

TEST_F(SdlRendererTest, ScreenshotNeedsKeptPixels) {
    std::string error;
    const std::string path = outputFolder() + "/screenshot_offscreen.png";
    _renderer->beginFrame(Size(480, 800), Color4B{1, 2, 3, 255});
    _renderer->endFrame();
    // Saved after endFrame, from the finished frame. The check is fatal because the file is read
    // back next.
    ASSERT_TRUE(_renderer->saveScreenshot(path, &error)) << error;
    SDL_Surface* saved = IMG_Load(path.c_str());
    ASSERT_TRUE(saved);
    // The saved picture has the size of the screen in pixels.
    EXPECT_EQ(saved->w, 480);
    EXPECT_EQ(saved->h, 800);
    SDL_FreeSurface(saved);

    EXPECT_FALSE(_renderer->saveScreenshot("/nonexistent-folder/x.png", &error));
    // A failed save returns false and names the path in the error, so the message tells which file
    // could not be written.
    EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos) << error;
}
