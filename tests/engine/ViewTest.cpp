#include <gtest/gtest.h>

#include "StageFixture.h"
#include "engine/core/PictureFit.h"
#include "engine/core/View.h"
#include "engine/scene/Layer.h"

using engine::Rect;
using engine::Size;
using engine::View;

namespace {

class ViewTest : public StageFixture {};

TEST_F(ViewTest, FixedWidthVisibleSize) {
    struct Case {
        Size frame;
        Size expected;
    };
    const Case cases[] = {
        {{1080, 1920}, {480, 854}},  // 853.33 rounds up
        {{480, 800}, {480, 800}},
        {{600, 1000}, {480, 800}},   // exact quotients stay whole
        {{320, 512}, {480, 768}},
        {{720, 1280}, {480, 854}},
        {{1440, 2960}, {480, 987}},  // 986.67
        {{800, 480}, {480, 288}},    // landscape
        {{1080, 2340}, {480, 1040}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height);
        View* view = View::createWithRect("test", Rect(0, 0, 320, 512));
        view->setFrameSize(c.frame.width, c.frame.height);
        view->setDesignResolutionSize(480, 800, engine::ResolutionPolicy::FixedWidth);
        EXPECT_EQ(view->getVisibleSize(), c.expected);
        EXPECT_FLOAT_EQ(view->getScaleX(), c.frame.width / 480);
    }
}

TEST_F(ViewTest, StageAndLayersFollowTheView) {
    EXPECT_EQ(stage()->getVisibleSize(), Size(480, 800));  // no view yet
    View* view = View::createWithRect("My Game", Rect(0, 0, 1080, 1920));
    view->setDesignResolutionSize(480, 800, engine::ResolutionPolicy::FixedWidth);
    engine::RefPtr<View> previous = stage()->getView();
    stage()->setView(view);
    EXPECT_EQ(stage()->getVisibleSize(), Size(480, 854));
    EXPECT_EQ(engine::Layer::create()->getContentSize(), Size(480, 854));
    EXPECT_EQ(engine::Scene::create()->getContentSize(), Size(480, 854));
    stage()->setView(previous);
}

}  // namespace

namespace {

// A window that keeps its first shape: the visible size stays, the picture scales into the
// current frame with bars, and a point on the screen maps back through the bars.
TEST_F(ViewTest, KeptShapeScalesThePictureIntoAnyFrame) {
    struct Case {
        Size frame;
        float scale, left, bottom;   // pixels per unit; the left bar; the picture's bottom row
        engine::Vec2 centre;         // where the frame's centre pixel lands, in design units
    };
    const Case cases[] = {
        {{480, 800}, 1, 0, 800, {240, 400}},             // the kept shape itself
        {{960, 1600}, 2, 0, 1600, {240, 400}},           // the same shape, larger
        {{1280, 720}, 0.9f, 424, 720, {240, 400}},       // landscape: bars left and right
        {{400, 900}, 400.0f / 480, 0, 784, {240, 400.8f}},  // tall and narrow: bars above and below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height);
        View* view = View::createWithRect("test", Rect(0, 0, 480, 800));
        view->setDesignResolutionSize(480, 800, engine::ResolutionPolicy::FixedWidth);
        view->setVisibleShape(Size(480, 800));
        view->setFrameSize(c.frame.width, c.frame.height);
        EXPECT_EQ(view->getVisibleSize(), Size(480, 800));
        EXPECT_FLOAT_EQ(view->getScaleX(), c.scale);
        const engine::PictureFit fit = engine::PictureFit::compute(c.frame, view->getVisibleSize());
        EXPECT_FLOAT_EQ(fit.scale, c.scale);
        EXPECT_FLOAT_EQ(fit.left, c.left);
        EXPECT_FLOAT_EQ(fit.bottom, c.bottom);
        // The picture's corners come back as the visible area's corners.
        const engine::Vec2 low = fit.toDesign(fit.left, fit.bottom);
        const engine::Vec2 high = fit.toDesign(fit.left + fit.wide, fit.bottom - fit.high);
        EXPECT_NEAR(low.x, 0, 1e-3);
        EXPECT_NEAR(low.y, 0, 1e-3);
        EXPECT_NEAR(high.x, 480, 1e-3);
        EXPECT_NEAR(high.y, 800, 1e-3);
        const engine::Vec2 centre = fit.toDesign(c.frame.width / 2, c.frame.height / 2);
        EXPECT_NEAR(centre.x, c.centre.x, 0.6f);
        EXPECT_NEAR(centre.y, c.centre.y, 0.6f);
    }
}

// The screen's own shape keeps the fixed-width mapping exactly (the visible height's rounding
// spills past the top, never a bar).
TEST_F(ViewTest, AFrameOfItsOwnShapeGetsNoBars) {
    for (const Size frame : {Size(1080, 1920), Size(1440, 2960), Size(720, 1280), Size(1080, 2340)}) {
        SCOPED_TRACE(testing::Message() << frame.width << "x" << frame.height);
        View* view = View::createWithRect("test", Rect(0, 0, frame.width, frame.height));
        view->setDesignResolutionSize(480, 800, engine::ResolutionPolicy::FixedWidth);
        const engine::PictureFit fit = engine::PictureFit::compute(frame, view->getVisibleSize());
        EXPECT_FLOAT_EQ(fit.scale, frame.width / 480);
        EXPECT_EQ(fit.left, 0);
        EXPECT_EQ(fit.bottom, frame.height);
    }
}

// A phone's safe area (bars and cut-out as insets): the visible size follows the rest's shape,
// the picture sits inside it, and a point maps through the same fit both ways.
TEST_F(ViewTest, TheSafeAreaBoxesThePicture) {
    struct Case {
        engine::Insets insets;
        float visibleHigh, scale, left, bottom;
    } cases[] = {
        {{0, 90, 0, 60}, 1000, 2.25f, 0, 2340},           // status and navigation bars
        {{0, 0, 0, 0}, 1067, 2.25f, 0, 2400},              // none: the plain fixed-width mapping
        {{100, 0, 60, 0}, 1253, 920.0f / 480, 100, 2400},  // cut-outs at the sides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.insets.left << "," << c.insets.top << "," << c.insets.right << ","
                                        << c.insets.bottom);
        View* view = View::createWithRect("test", Rect(0, 0, 1080, 2400));
        view->setDesignResolutionSize(480, 800, engine::ResolutionPolicy::FixedWidth);
        view->setSafeInsets(c.insets);
        EXPECT_EQ(view->getVisibleSize().height, c.visibleHigh);
        const engine::PictureFit fit = engine::PictureFit::compute(view->getFrameSize(), view->getVisibleSize(), c.insets);
        EXPECT_FLOAT_EQ(fit.scale, c.scale);
        EXPECT_FLOAT_EQ(view->getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(fit.left, c.left);
        EXPECT_FLOAT_EQ(fit.bottom, c.bottom);
        // The safe area's bottom-left pixel corner is design (0, 0), its top edge the visible top.
        const engine::Vec2 origin = fit.toDesign(c.insets.left, 2400 - c.insets.bottom);
        EXPECT_NEAR(origin.x, 0, 1e-3);
        EXPECT_NEAR(origin.y, 0, 1e-3);
        EXPECT_NEAR(fit.toDesign(540, c.insets.top).y, (2400 - c.insets.top - c.insets.bottom) / c.scale, 1e-3);
    }
}

}  // namespace
