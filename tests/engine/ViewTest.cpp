#include <gtest/gtest.h>

#include "StageFixture.h"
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
