/*
 * Builds the play overlay on a layer of a bare scene and checks its layout, the streak icons, the
 * score text and the pause button. Without a play scene the tests feed it directly: showBonus and
 * onChangeDistance stand for the game's events, and taps go through the stage at the button's
 * place on the screen. The overlay object and its sprites have separate lives, as the layer keeps
 * the sprites when the object is deleted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTest.h"
#include "engine/core/Stage.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/overlay/HUD.h"
#include "game/spawn/EnemySprite.h"
#include "game/sprites/AnimatedSprite.h"

using namespace engine;

namespace {

// The overlay on its own layer of a running scene, as the play scene builds it.
class OverlayTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        if (!assetsAvailable()) GTEST_SKIP() << "assets not built (cmake --build build --target assets)";
        Scene* scene = Scene::create();
        layer = Node::create();
        scene->addChild(layer, 22);
        Stage::getInstance()->runWithScene(scene);
        // The layer already hangs in the running scene here, and the frame after it lets the new
        // nodes settle before a test taps or measures them.
        hud = HUD::newInstance(layer);
        runFrames(1);
    }
    void TearDown() override {
        // This also runs after a skipped SetUp and after a test that has deleted the overlay
        // itself, so a call without an instance must do no harm.
        HUD::deleteInstance();
        GameTest::TearDown();
    }
    // Found by name, as the driver's `press pause` finds it.
    static Node* findByName(Node* node, const std::string& name) {
        // Depth first with a node before its children, so the first match in child order wins.
        // Null when the name is nowhere in the tree.
        if (node->getName() == name) return node;
        for (const auto& child : node->getChildren()) {
            if (Node* found = findByName(child.get(), name)) return found;
        }
        return nullptr;
    }
    Vec2 pauseButtonCentre() const {
        Node* button = findByName(layer, "pause");
        if (!button) {
            // ADD_FAILURE is used because a fatal assertion cannot stand in a function that
            // returns a value. The test goes on with a point outside the screen, where a tap meets
            // no button.
            ADD_FAILURE() << "no node named \"pause\" under the overlay";
            return Vec2(-100, -100);
        }
        const Size& size = button->getContentSize();
        return button->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    }
    int clicks() const {
        int n = 0;
        // The comparison counts as 1 or 0, so this adds up the entries that match exactly and
        // passes over other sounds.
        for (const std::string& entry : audio()->getLog()) n += entry == "playEffect click.mp3";
        return n;
    }

    Node* layer = nullptr;
    HUD* hud = nullptr;
};

TEST_F(OverlayTest, FreshOverlayShowsZeroNoIconsAndAnEnabledPauseButton) {
    EXPECT_EQ(hud->getScoreText(), "0");
    for (int kind : {EnemySprite::KIND_BIRD, EnemySprite::KIND_FOX, EnemySprite::KIND_WATERMELON}) EXPECT_EQ(hud->countShownIcons(kind), 0) << kind;
    EXPECT_TRUE(hud->isPauseEnabled());
    EXPECT_EQ(HUD::getInstance(), hud);
}

TEST_F(OverlayTest, PanelsFillTheLowerCornersWithTheIconRowAboveTheLeftOne) {
    const float W = Stage::getInstance()->getVisibleSize().width;
    const Rect left = hud->getScorePanelLeft()->getBoundingBox();
    const Rect right = hud->getScorePanelRight()->getBoundingBox();
    EXPECT_FLOAT_EQ(left.getMinX(), 0);
    EXPECT_FLOAT_EQ(left.getMinY(), 0);
    EXPECT_FLOAT_EQ(right.getMaxX(), W);
    EXPECT_FLOAT_EQ(right.getMinY(), 0);
    EXPECT_TRUE(right.containsPoint(pauseButtonCentre()));
    // The score label sits on the left panel, the pause button on the right one.
    EXPECT_EQ(hud->getScoreLabel()->getParent(), hud->getScorePanelLeft());
    for (int i = 0; i < HUD::SLOTS; ++i) {
        // The casts give the list one element type for icons of different sprite classes. All
        // three kinds share the same row, 2 units above the left panel.
        for (const Node* icon : {static_cast<const Node*>(hud->getBirdIcon(i)),
                                 static_cast<const Node*>(hud->getSquirrelIcon(i)),
                                 static_cast<const Node*>(hud->getWatermelonIcon(i))}) {
            EXPECT_EQ(icon->getParent(), layer);
            EXPECT_FLOAT_EQ(icon->getPositionY(), left.getMaxY() + 2) << "slot " << i;
        }
        if (i > 0) {
            // The slots run from left to right, so a streak fills the row in reading order.
            EXPECT_GT(hud->getBirdIcon(i)->getPositionX(), hud->getBirdIcon(i - 1)->getPositionX());
        }
    }
}

TEST_F(OverlayTest, ShowBonusShowsTheFirstSlotsOfOneKindOnly) {
    struct Case {
        int kind, count;
        int birds, squirrels, watermelons;
    };
    // Kinds 2 and 3 have no icon, so they leave the row empty, as a count of zero does.
    const Case cases[] = {
        {0, 1, 1, 0, 0}, {0, 2, 2, 0, 0}, {0, 3, 3, 0, 0}, {1, 2, 0, 2, 0}, {1, 3, 0, 3, 0},
        {6, 1, 0, 0, 1}, {6, 3, 0, 0, 3}, {3, 2, 0, 0, 0}, {2, 3, 0, 0, 0}, {0, 0, 0, 0, 0},
        // Counts outside a streak's 0..3 stay inside the row of three.
        {0, 5, 3, 0, 0}, {6, -1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("showBonus(" + std::to_string(c.kind) + ", " + std::to_string(c.count) + ")");
        // Start from a full row of another kind, as a streak that changed kind would.
        hud->showBonus(c.kind == 1 ? 0 : 1, 3);
        hud->showBonus(c.kind, c.count);
        EXPECT_EQ(hud->countShownIcons(EnemySprite::KIND_BIRD), c.birds);
        EXPECT_EQ(hud->countShownIcons(EnemySprite::KIND_FOX), c.squirrels);
        EXPECT_EQ(hud->countShownIcons(EnemySprite::KIND_WATERMELON), c.watermelons);
        // The totals alone would not tell which slots are lit. A count of 2 must light slots 0 and
        // 1 and leave slot 2 dark.
        for (int i = 0; i < HUD::SLOTS; ++i) {
            const bool expectBird = i < c.birds, expectSquirrel = i < c.squirrels;
            const bool expectWatermelon = i < c.watermelons;
            EXPECT_EQ(hud->getBirdIcon(i)->isVisible(), expectBird) << "slot " << i;
            EXPECT_EQ(hud->getSquirrelIcon(i)->isVisible(), expectSquirrel) << "slot " << i;
            EXPECT_EQ(hud->getWatermelonIcon(i)->isVisible(), expectWatermelon) << "slot " << i;
            // A shown icon plays its animation again (hiding stopped it).
            if (expectBird) {
                EXPECT_TRUE(hud->getBirdIcon(i)->isAnimating());
            }
            if (expectSquirrel) {
                EXPECT_TRUE(hud->getSquirrelIcon(i)->isAnimating());
            }
            if (expectWatermelon) {
                // The watermelon moves by actions instead of changing frames, so a running action
                // is the sign that it is animated.
                EXPECT_GT(hud->getWatermelonIcon(i)->getNumberOfRunningActions(), 0u);
            }
        }
    }
}

TEST_F(OverlayTest, ShownBirdIconsChangeFrameAsTimePasses) {
    hud->showBonus(EnemySprite::KIND_BIRD, 1);
    AnimatedSprite* bird = hud->getBirdIcon(0);
    std::vector<int> seen;
    for (int i = 0; i < 30; ++i) {
        runFrames(1);
        // A frame number is noted when it differs from the last one noted, so the list's length is
        // the number of changes plus one. At 0.045 s a frame, half a second has room for about
        // eleven changes, well above the six asked for.
        if (seen.empty() || seen.back() != bird->getCurrentFrame()) seen.push_back(bird->getCurrentFrame());
    }
    EXPECT_GE(seen.size(), 6u) << "half a second at 0.045 s a frame goes through the whole flap";
}

TEST_F(OverlayTest, OnChangeDistanceIgnoresNegativeValues) {
    struct Step {
        int value;
        const char* shown;
    };
    // The steps share one overlay, so a negative value is seen to leave the text of the step
    // before: -1 after 57 still shows "57". Zero is the lowest value that is taken.
    const Step steps[] = {{57, "57"}, {-1, "57"}, {-1000, "57"}, {0, "0"}, {123456, "123456"}, {-5, "123456"}};
    for (const Step& s : steps) {
        hud->onChangeDistance(s.value);
        EXPECT_EQ(hud->getScoreText(), s.shown) << "after " << s.value;
    }
}

TEST_F(OverlayTest, PauseButtonClicksBeforeCallingTheListener) {
    int calls = 0;
    // Starts at -1 to tell a listener that was not called from one called before the click, which
    // would leave 0.
    int clicksWhenCalled = -1;
    hud->setPauseListener([&] {
        ++calls;
        clicksWhenCalled = clicks();
    });
    tap(pauseButtonCentre());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(clicksWhenCalled, 1);
}

TEST_F(OverlayTest, DisabledPauseButtonIgnoresTaps) {
    int calls = 0;
    hud->setPauseListener([&] { ++calls; });
    hud->setEnable(false);
    EXPECT_FALSE(hud->isPauseEnabled());
    tap(pauseButtonCentre());
    EXPECT_EQ(calls, 0);
    // A disabled button is silent as well.
    EXPECT_EQ(clicks(), 0);
    hud->setEnable(true);
    // The same tap now works, which shows that the first one was aimed at the button and was
    // refused because it was disabled.
    tap(pauseButtonCentre());
    EXPECT_EQ(calls, 1);
}

TEST_F(OverlayTest, DeleteInstanceLeavesNoCurrentOverlayAndTheSpritesToTheScene) {
    const size_t children = layer->getChildrenCount();
    HUD::deleteInstance();
    EXPECT_EQ(HUD::getInstance(), nullptr);
    EXPECT_EQ(layer->getChildrenCount(), children);
    // The icons and panels stay in the running scene, so frames must still pass without the
    // overlay object behind them.
    runFrames(2);
}

}  // namespace
