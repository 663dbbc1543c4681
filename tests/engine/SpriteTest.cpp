/*
 * Checks the quads that sprites hand to a renderer, and the ways a sprite gets its image. Tests
 * draw or visit sprites into a QuadRecorder, then compare the recorded corner positions, texels,
 * colour, alpha and blend mode with values worked out by hand. Corners come in the order
 * bottom-left, bottom-right, top-left, top-right, with y growing upward and v growing downward.
 * The stage, both caches, the search paths and the autorelease pool are shared by the whole
 * process, so the fixture clears them around each test.
 */
#include <gtest/gtest.h>

#include "AssetFixtures.h"
#include "QuadRecorder.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Stage.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

using engine::AffineTransform;
using engine::Rect;
using engine::RefPtr;
using engine::Size;
using engine::Sprite;
using engine::SpriteFrame;
using engine::Texture;
using engine::Vec2;
using namespace assetfixtures;

namespace {

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    // Runs at both ends of a test: before it, against state left by other suites, and after it, so
    // that cached frames, textures and search paths do not reach the next one.
    void clear() {
        engine::Stage::getInstance()->reset();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::FileUtils::getInstance()->setSearchPaths({});
        // Drained last, because the pool keeps its hold on autoreleased objects until then,
        // including anything the steps above may add to it.
        engine::AutoreleasePool::getInstance()->drain();
    }
};

// A corner as position and texel (texture coordinates times the texture size).
struct Corner { float x, y, s, t; };

// Compares texels instead of raw u and v, so the expected numbers read as places in the texture: u
// = 0.1 in a texture 100 wide is texel 10. Multiplying by the texture size also magnifies rounding
// errors, hence the wider tolerance for s and t.
void expectCorners(const engine::Quad& quad, const Texture& texture, const Corner (&want)[4]) {
    const char* names[] = {"bottom-left", "bottom-right", "top-left", "top-right"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        const engine::QuadVertex& v = quad.corners[i];
        EXPECT_NEAR(v.x, want[i].x, 1e-4);
        EXPECT_NEAR(v.y, want[i].y, 1e-4);
        EXPECT_NEAR(v.u * texture.getPixelsWide(), want[i].s, 1e-3);
        EXPECT_NEAR(v.v * texture.getPixelsHigh(), want[i].t, 1e-3);
    }
}

TEST_F(SpriteTest, QuadCoversTheTrimmedContentWithTheFramesTexels) {
    // The sides differ so that swapping width and height shows up: texel 10 is u = 0.1 across but
    // v = 0.2 down.
    RefPtr<Texture> texture = Texture::createRenderTarget(100, 50);
    // Region (10,5) 20x10; rotated, it covers x 10..20, y 5..25 of the texture.
    const Rect region(10, 5, 20, 10);
    // A flip mirrors the content's place in the canvas as well as its texels. Flipped in y,
    // content at 2..12 of the 16-high canvas moves to 16-12 = 4 up to 16-2 = 14. In a rotated
    // region the content's width runs down the texture, so flipping x swaps t = 5 and t = 25 and
    // leaves s alone.
    const struct {
        const char* name;
        bool rotated;
        Vec2 offset;
        Size canvas;
        bool flipX, flipY;
        Corner want[4];  // bl, br, tl, tr
    } cases[] = {
        {"plain", false, {0, 0}, {20, 10}, false, false,
         {{0, 0, 10, 15}, {20, 0, 30, 15}, {0, 10, 10, 5}, {20, 10, 30, 5}}},
        // Content starts at (30-20)/2+3 = 8, (16-10)/2-1 = 2 in the canvas.
        {"trimmed", false, {3, -1}, {30, 16}, false, false,
         {{8, 2, 10, 15}, {28, 2, 30, 15}, {8, 12, 10, 5}, {28, 12, 30, 5}}},
        // Turned clockwise: the content's top-left sits at the region's top-right.
        {"rotated", true, {0, 0}, {20, 10}, false, false,
         {{0, 0, 10, 5}, {20, 0, 10, 25}, {0, 10, 20, 5}, {20, 10, 20, 25}}},
        {"rotated and trimmed", true, {3, -1}, {30, 16}, false, false,
         {{8, 2, 10, 5}, {28, 2, 10, 25}, {8, 12, 20, 5}, {28, 12, 20, 25}}},
        {"flipped x", false, {0, 0}, {20, 10}, true, false,
         {{0, 0, 30, 15}, {20, 0, 10, 15}, {0, 10, 30, 5}, {20, 10, 10, 5}}},
        // Mirrored inside the 30-wide box: 8..28 becomes 2..22.
        {"trimmed, flipped x", false, {3, -1}, {30, 16}, true, false,
         {{2, 2, 30, 15}, {22, 2, 10, 15}, {2, 12, 30, 5}, {22, 12, 10, 5}}},
        {"trimmed, flipped y", false, {3, -1}, {30, 16}, false, true,
         {{8, 4, 10, 5}, {28, 4, 30, 5}, {8, 14, 10, 15}, {28, 14, 30, 15}}},
        {"rotated, flipped x", true, {0, 0}, {20, 10}, true, false,
         {{0, 0, 10, 25}, {20, 0, 10, 5}, {0, 10, 20, 25}, {20, 10, 20, 5}}},
        {"rotated, flipped both", true, {0, 0}, {20, 10}, true, true,
         {{0, 0, 20, 25}, {20, 0, 20, 5}, {0, 10, 10, 25}, {20, 10, 10, 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteFrame* frame = SpriteFrame::create(texture, region, c.rotated, c.offset, c.canvas);
        // A new sprite for each case, so the flips of one case cannot carry over into the next.
        Sprite* sprite = Sprite::createWithSpriteFrame(frame);
        ASSERT_NE(sprite, nullptr);
        // The size is that of the untrimmed canvas, 30x16 in the trimmed cases, although the quad
        // covers 20x10.
        EXPECT_EQ(sprite->getContentSize(), c.canvas);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        QuadRecorder recorder;
        sprite->draw(recorder, AffineTransform::IDENTITY, 1);
        // Has to stop the test on failure, since the next lines index the first quad.
        ASSERT_EQ(recorder.quads.size(), 1u);
        EXPECT_EQ(recorder.quads[0].texture, texture.get());
        expectCorners(recorder.quads[0].quad, *texture, c.want);
    }
}

TEST_F(SpriteTest, CornersGoThroughTheTransformAndCarryColourAndOpacity) {
    RefPtr<Texture> texture = Texture::createRenderTarget(20, 10);
    Sprite* sprite = Sprite::createWithTexture(texture);
    ASSERT_NE(sprite, nullptr);
    sprite->setColor({10, 20, 30});
    sprite->setBlendMode(engine::BlendMode::Additive);
    // Twice the size, then moved by (100, 50).
    AffineTransform transform{2, 0, 0, 2, 100, 50};
    QuadRecorder recorder;
    sprite->draw(recorder, transform, 0.5f);
    ASSERT_EQ(recorder.quads.size(), 1u);
    const engine::Quad& quad = recorder.quads[0].quad;
    // The untrimmed content spans (0,0) to (20,10), so its top-right corner lands at (20*2+100,
    // 10*2+50) = (140,70).
    expectCorners(quad, *texture, {{100, 50, 0, 10}, {140, 50, 20, 10}, {100, 70, 0, 0}, {140, 70, 20, 0}});
    for (const engine::QuadVertex& v : quad.corners) {
        // Opacity goes into alpha alone: the colour stays 10, 20, 30 at half opacity, not
        // premultiplied. Alpha is 255 * 0.5 = 127.5, rounded up to 128.
        EXPECT_EQ(v.r, 10);
        EXPECT_EQ(v.g, 20);
        EXPECT_EQ(v.b, 30);
        EXPECT_EQ(v.a, 128);
    }
    EXPECT_EQ(recorder.quads[0].blend, engine::BlendMode::Additive);
}

TEST_F(SpriteTest, VisitCombinesAncestorsOpacityAndPlacement) {
    RefPtr<Texture> texture = Texture::createRenderTarget(20, 10);
    RefPtr<engine::Node> parent = engine::Node::create();
    Sprite* sprite = Sprite::createWithTexture(texture);
    parent->addChild(sprite);
    parent->setPosition(100, 200);
    parent->setOpacity(128);
    sprite->setOpacity(128);
    sprite->setPosition(10, 0);  // anchor in the middle: content from (0,-5) to (20,5)
    QuadRecorder recorder;
    parent->visit(recorder, AffineTransform::IDENTITY, 1);
    ASSERT_EQ(recorder.quads.size(), 1u);
    const engine::Quad& quad = recorder.quads[0].quad;
    // The parent's position is added to the sprite's own box: (0,-5) + (100,200) = (100,195), and
    // (20,5) gives (120,205). Two opposite corners fix the whole upright box.
    EXPECT_FLOAT_EQ(quad.corners[0].x, 100);
    EXPECT_FLOAT_EQ(quad.corners[0].y, 195);
    EXPECT_FLOAT_EQ(quad.corners[3].x, 120);
    EXPECT_FLOAT_EQ(quad.corners[3].y, 205);
    // Both opacities multiply: 255 * 0.502 * 0.502 is about 64.25. The tolerance of 1 accepts 64
    // or 65, so rounding at each level or once at the end both pass.
    EXPECT_NEAR(quad.corners[0].a, 255 * (128 / 255.0) * (128 / 255.0), 1.0);
}

TEST_F(SpriteTest, SpritesWithoutAnImageDrawNothing) {
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(
        SpriteFrame::createWithTexture(Texture::createRenderTarget(8, 4)), "known");
    QuadRecorder recorder;
    Sprite* blank = Sprite::create();
    ASSERT_NE(blank, nullptr);
    blank->draw(recorder, AffineTransform::IDENTITY, 1);
    Sprite* unknown = Sprite::createWithSpriteFrameName("unknown");
    ASSERT_NE(unknown, nullptr) << "a missing frame still gives a sprite";
    EXPECT_EQ(unknown->getSpriteFrame(), nullptr);
    unknown->draw(recorder, AffineTransform::IDENTITY, 1);
    // One recorder served both draws, so this covers the blank sprite and the one with the unknown
    // name.
    EXPECT_TRUE(recorder.quads.empty());

    unknown->setSpriteFrame("known");
    EXPECT_EQ(unknown->getContentSize(), Size(8, 4));
    // Fetched before the failing change, so the check below compares with the frame that was
    // really shown.
    SpriteFrame* known = unknown->getSpriteFrame();
    unknown->setSpriteFrame("still unknown");
    EXPECT_TRUE(unknown->isFrameDisplayed(known)) << "an unknown name keeps the frame";
    // Unlike an unknown frame name, a null texture gives no sprite at all, so callers must check
    // the result.
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
}

TEST_F(SpriteTest, ImageFilesLoadThroughTheTextureCache) {
    TempDir dir;
    dir.write("art/tree.png", png(12, 30));
    engine::FileUtils::getInstance()->setSearchPaths({dir.path()});
    Sprite* first = Sprite::create("art/tree.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getContentSize(), Size(12, 30));
    EXPECT_EQ(first->getAnchorPoint(), Vec2(0.5f, 0.5f));
    Sprite* second = Sprite::create("art/tree.png");
    ASSERT_NE(second, nullptr);
    // Compares pointers: two sprites made from one file share a single texture.
    EXPECT_EQ(first->getTexture(), second->getTexture());
    EXPECT_EQ(Sprite::create("art/bush.png"), nullptr);
    // This file exists but cannot be decoded, which is a different failure from the missing file
    // above; both give null.
    dir.write("art/fake.png", "not an image");
    EXPECT_EQ(Sprite::create("art/fake.png"), nullptr);
}

TEST_F(SpriteTest, RotatedAtlasFrameIsDrawnFromAnUprightCopyBelowTheImage) {
    // The build's own turned sheet (tools/samplesheet), which turns these three.
    auto* cache = engine::SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile(std::string(TWINSTALKS_SAMPLE_SHEET_DIR) + "/sample-turned-trimmed.plist"));
    for (const char* name : {"hero/idle_0.png", "props/pole_tall.png", "props/pole_short.png"}) {
        SCOPED_TRACE(name);
        SpriteFrame* frame = cache->getSpriteFrameByName(name);
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(frame->isRotated()) << "what the atlas says";
        // The frame still reports the atlas's rotation, but drawing no longer turns it. Code that
        // works out texels must go by drawsTurned() and getDrawRect(), not by isRotated() and
        // getRect().
        ASSERT_FALSE(frame->drawsTurned());
        QuadRecorder recorder;
        Sprite::createWithSpriteFrame(frame)->draw(recorder, AffineTransform::IDENTITY, 1);
        ASSERT_EQ(recorder.quads.size(), 1u);
        const Texture& texture = *frame->getTexture();
        const Rect copy = frame->getDrawRect();
        EXPECT_EQ(copy.size, frame->getRect().size);
        // The texture is taller than the image it was loaded from, and the copy lies in the extra
        // rows, so it cannot overlap the atlas's own pixels.
        EXPECT_GE(copy.getMinY(), texture.getImagePixelsHigh()) << "inside the image";
        EXPECT_LE(copy.getMaxX(), texture.getPixelsWide());
        EXPECT_LE(copy.getMaxY(), texture.getPixelsHigh());
        // Upright: u follows x and v follows y, the top-left corner at the copy's top-left.
        const auto& c = recorder.quads[0].quad.corners;
        EXPECT_NEAR(c[2].u * texture.getPixelsWide(), copy.getMinX(), 1e-3);
        EXPECT_NEAR(c[2].v * texture.getPixelsHigh(), copy.getMinY(), 1e-3);
        // Left corners share u and bottom corners share v. In a quad drawn turned, the two left
        // corners would differ in u, as 10 and 20 do in the rotated case above.
        EXPECT_EQ(c[0].u, c[2].u);
        EXPECT_EQ(c[0].v, c[1].v);
        EXPECT_NEAR(c[3].u * texture.getPixelsWide(), copy.getMaxX(), 1e-3);
    }
}

TEST_F(SpriteTest, NullRendererCountsQuadsPerFrameAndKeepsNoPixels) {
    engine::NullRenderer renderer;
    RefPtr<Texture> texture = Texture::createRenderTarget(4, 4);
    Sprite* sprite = Sprite::createWithTexture(texture);
    renderer.beginFrame({480, 800}, {});
    for (int i = 0; i < 3; ++i) sprite->draw(renderer, AffineTransform::IDENTITY, 1);
    EXPECT_EQ(renderer.getQuadCount(), 0) << "counted when the frame ends";
    renderer.endFrame();
    // The total is published by endFrame() and covers one frame: the second frame reports 1, not
    // 4.
    EXPECT_EQ(renderer.getQuadCount(), 3);
    renderer.beginFrame({480, 800}, {});
    sprite->draw(renderer, AffineTransform::IDENTITY, 1);
    renderer.endFrame();
    EXPECT_EQ(renderer.getQuadCount(), 1);
    EXPECT_FALSE(renderer.isDrawing());
    std::string error;
    // With no pixels to save, the call must fail and name the requested path in its error.
    EXPECT_FALSE(renderer.saveScreenshot("/tmp/shot.png", &error));
    EXPECT_NE(error.find("/tmp/shot.png"), std::string::npos) << error;
}

}  // namespace
