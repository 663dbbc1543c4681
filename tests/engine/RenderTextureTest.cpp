/*
 * Checks an off-screen surface made in design units: how many pixels its target gets under a given
 * view, where its sprite draws it, and which calls really open a pass. The view and the renderer
 * reach the surface through the shared stage, so a test installs them there before the calls that
 * depend on them. Drawing goes to a recorder, whose list of events and quads is then compared with
 * the expected passes and corners.
 */
#include <gtest/gtest.h>

#include "QuadRecorder.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Stage.h"
#include "engine/core/View.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/RenderTexture.h"

using engine::RefPtr;
using engine::RenderTexture;
using engine::Size;
using engine::Stage;
using engine::Vec2;

namespace {

class RenderTextureTest : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    // Stage and pool are singletons that outlive a test, so this runs both before and after each
    // one. The pool is drained last, so that what the earlier steps let go into it is released
    // too.
    void clear() {
        Stage::getInstance()->reset();
        Stage::getInstance()->setRenderer(nullptr);
        Stage::getInstance()->setView(nullptr);
        engine::AutoreleasePool::getInstance()->drain();
    }
};

TEST_F(RenderTextureTest, TargetHasScreenPixelsAndTheSpriteSpansTheDesignSize) {
    // Pixels are design units times frameWidth / 480, rounded up: 500 / 480 is about 1.042, so 100
    // by 50 units need 104.2 by 52.1 pixels and get 105 by 53. A frameWidth of 0 means that no
    // view is set.
    const struct { const char* name; float frameWidth; int pixelsWide, pixelsHigh; } cases[] = {
        {"no view", 0, 100, 50},
        {"one pixel per unit", 480, 100, 50},
        {"two pixels per unit", 960, 200, 100},
        {"one and a half", 720, 150, 75},
        {"fractional pixels round up", 500, 105, 53},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.frameWidth > 0) {
            engine::View* view = engine::View::createWithRect("test", {0, 0, c.frameWidth, c.frameWidth * 2});
            // With the width fixed at 480 units, the scale comes from the frame's width alone; the
            // frame's height does not enter the expected sizes.
            view->setDesignResolutionSize(480, 800, engine::ResolutionPolicy::FixedWidth);
            Stage::getInstance()->setView(view);
        }
        RenderTexture* rt = RenderTexture::create(100, 50);
        ASSERT_NE(rt, nullptr);
        ASSERT_NE(rt->getTexture(), nullptr);
        EXPECT_TRUE(rt->getTexture()->isRenderTarget());
        EXPECT_EQ(rt->getTexture()->getPixelsWide(), c.pixelsWide);
        EXPECT_EQ(rt->getTexture()->getPixelsHigh(), c.pixelsHigh);
        // Node and sprite keep the design size whatever the pixel count, so a denser screen
        // sharpens the picture without enlarging it.
        EXPECT_EQ(rt->getContentSize(), Size(100, 50));
        EXPECT_EQ(rt->getAnchorPoint(), Vec2(0.5f, 0.5f));
        ASSERT_NE(rt->getSprite(), nullptr);
        EXPECT_EQ(rt->getSprite()->getParent(), rt);
        EXPECT_EQ(rt->getSprite()->getTexture(), rt->getTexture());
        EXPECT_EQ(rt->getSprite()->getContentSize(), Size(100, 50));
        EXPECT_EQ(rt->getSprite()->getPosition(), Vec2(50, 25));
        Stage::getInstance()->setView(nullptr);
    }
    // An empty side or an oversized one gives null instead of a surface, so callers have to check
    // the result.
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(RenderTexture::create(100000, 10), nullptr);
}

// A surface the size of the visible area has the screen's own pixels, at any screen the driver
// accepts: a float scale times 480 (8192 / 480 x 480 = 8192.0005) or a visible height rounded up
// to whole units never asks for more than the screen has, nor for more than a texture can be.
TEST_F(RenderTextureTest, AScreenSizedSurfaceHasTheScreensPixelsAtEverySize) {
    const struct { int wide, high; } screens[] = {
        {480, 800}, {1080, 1920}, {1080, 2400}, {8192, 2048}, {1080, 8191}, {964, 8192}, {4096, 8192}, {8192, 8192},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(std::to_string(screen.wide) + "x" + std::to_string(screen.high));
        clear();
        engine::View* view = engine::View::createWithRect(
            "test", {0, 0, static_cast<float>(screen.wide), static_cast<float>(screen.high)});
        view->setDesignResolutionSize(480, 800, engine::ResolutionPolicy::FixedWidth);
        Stage::getInstance()->setView(view);
        const Size visible = Stage::getInstance()->getVisibleSize();
        RenderTexture* rt = RenderTexture::create(static_cast<float>(static_cast<int>(visible.width)),
                                                  static_cast<float>(static_cast<int>(visible.height)));
        ASSERT_NE(rt, nullptr);
        // The width must match exactly, but the height may fall a little short, since whole units
        // need not end on whole pixels: at 1080 wide one unit is 2.25 pixels. It may never exceed
        // the screen.
        EXPECT_EQ(rt->getTexture()->getPixelsWide(), screen.wide);
        EXPECT_LE(rt->getTexture()->getPixelsHigh(), screen.high);
        EXPECT_GE(rt->getTexture()->getPixelsHigh(), screen.high - 3);
    }
}

TEST_F(RenderTextureTest, ShowsTheTargetUprightWhereItStands) {
    RenderTexture* rt = RenderTexture::create(100, 50);
    ASSERT_NE(rt, nullptr);
    // The anchor is the centre, so the surface spans x 190 to 290 and y 375 to 425.
    rt->setPosition(240, 400);
    QuadRecorder recorder;
    rt->visit(recorder, engine::AffineTransform::IDENTITY, 1);
    ASSERT_EQ(recorder.quads.size(), 1u);
    const engine::Quad& quad = recorder.quads[0].quad;
    EXPECT_EQ(recorder.quads[0].texture, rt->getTexture());
    // The target is stored top row first like any image: the top-left corner samples (0,0).
    EXPECT_FLOAT_EQ(quad.corners[2].x, 190);
    EXPECT_FLOAT_EQ(quad.corners[2].y, 425);
    EXPECT_FLOAT_EQ(quad.corners[2].u, 0);
    EXPECT_FLOAT_EQ(quad.corners[2].v, 0);
    // Corner 1 is the bottom right, diagonally opposite corner 2; y grows upwards while v grows
    // downwards, hence v is 1 at the lower edge.
    EXPECT_FLOAT_EQ(quad.corners[1].x, 290);
    EXPECT_FLOAT_EQ(quad.corners[1].y, 375);
    EXPECT_FLOAT_EQ(quad.corners[1].u, 1);
    EXPECT_FLOAT_EQ(quad.corners[1].v, 1);
}

TEST_F(RenderTextureTest, CapturesOnlyWithARendererThatDraws) {
    RenderTexture* rt = RenderTexture::create(100, 50);
    ASSERT_NE(rt, nullptr);
    RefPtr<engine::Node> parent = engine::Node::create();
    // The 4 by 2 size gives the half extents 2 and 1 subtracted in the expected corner below.
    RefPtr<engine::Sprite> sprite = engine::Sprite::createWithTexture(engine::Texture::createRenderTarget(4, 2));
    parent->addChild(sprite);
    parent->setPosition(10, 20);
    sprite->setPosition(5, 5);

    // With this renderer neither a begin/end pair nor a clear counts as a capture.
    engine::NullRenderer null;
    Stage::getInstance()->setRenderer(&null);
    rt->begin();
    rt->end();
    rt->clear(0, 0, 0, 255);
    EXPECT_EQ(rt->getRenderCount(), 0);

    QuadRecorder recorder;
    Stage::getInstance()->setRenderer(&recorder);
    rt->beginWithClear(1, 2, 3, 4);
    sprite->visit();  // drawn with its world transform, into the target
    rt->end();
    rt->begin();
    rt->end();
    rt->end();  // an end without a begin does nothing
    rt->clear(0, 0, 0, 0);
    // The three are the clearing pair, the plain pair and the lone clear, which opens and closes a
    // pass of its own.
    EXPECT_EQ(rt->getRenderCount(), 3);
    EXPECT_EQ(recorder.events,
              std::vector<std::string>({"beginTarget 100x50 clear", "endTarget", "beginTarget 100x50",
                                        "endTarget", "beginTarget 100x50 clear", "endTarget"}));
    EXPECT_EQ(recorder.lastTarget, rt->getTexture());
    ASSERT_EQ(recorder.quads.size(), 1u);
    EXPECT_FLOAT_EQ(recorder.quads[0].quad.corners[0].x, 13);  // 10 + 5 - 2
    EXPECT_FLOAT_EQ(recorder.quads[0].quad.corners[0].y, 24);  // 20 + 5 - 1
}

}  // namespace
