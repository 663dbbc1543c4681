/*
 * Requests pop-ups from the pool and checks what they print, what they add to the score, where
 * they are placed and how long they live. The pool puts its nodes on a layer that the fixture owns
 * a pointer to, so the tests read the result from the layer's children and the credit from the
 * change in the run data's score. Time advances only when a test runs frames, so a pop-up
 * inspected right after its request is still in its first state. Between cases the layer is
 * emptied to keep old pop-ups out of the count.
 */
#include <gtest/gtest.h>

#include <string>

#include "GameTest.h"
#include "engine/core/Stage.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/overlay/PoolTextAlert.h"
#include "game/missions/MyAchievement.h"
#include "game/play/GameData.h"

using namespace engine;

namespace {

// The pop-up pool on its own layer of a running scene, with a fresh run's data.
class OverlayPopUpTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        if (!assetsAvailable()) GTEST_SKIP() << "assets not built (cmake --build build --target assets)";
        Scene* scene = Scene::create();
        layer = Node::create();
        scene->addChild(layer, 20);
        Stage::getInstance()->runWithScene(scene);
        runFrames(1);
        // The pool is given the layer once it hangs in the running scene, so the pop-ups' actions
        // advance with the frames.
        alerts = PoolTextAlert::newInstance(layer);
        // Crediting reports the new total; no play scene listens here (an earlier one may still
        // be bound to the run data).
        GameData* data = GameData::getInstance();
        data->setOnChangeDistance(nullptr);
        data->setOnGetHighscore(nullptr);
        data->getMyAchievement()->setListener(nullptr);
        W = Stage::getInstance()->getVisibleSize().width;
    }
    void TearDown() override {
        // Google Test calls TearDown after a skipped SetUp too, so this can run when no pool was
        // made.
        PoolTextAlert::deleteInstance();
        GameTest::TearDown();
    }
    // Null for an empty layer and also for two or more children, so a surplus pop-up fails a test
    // just as a missing one does.
    Node* only() const { return layer->getChildrenCount() == 1 ? layer->getChildren()[0].get() : nullptr; }
    // The "+n" label of a pop-up: the node itself, or the label hung under a banner.
    // The front-most label in the pop-up: the lettering over its rim.
    static Label* labelOf(Node* popUp) {
        // A bare label is its own answer. Otherwise the children are searched from the last to the
        // first, because later siblings are drawn over earlier ones of equal z, and the search
        // goes down into containers. Null means there is no label in the whole tree.
        if (auto* label = dynamic_cast<Label*>(popUp)) return label;
        const auto& children = popUp->getChildren();
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            if (Label* label = labelOf(child->get())) return label;
        }
        return nullptr;
    }
    // The darkest label behind the lettering.
    static Label* rimOf(Label* lettering) {
        // Takes the first sibling label in child order that is not the lettering itself. Colour
        // plays no part in the choice; the test compares the colours afterwards.
        Node* parent = lettering ? lettering->getParent() : nullptr;
        if (!parent) return nullptr;
        for (const auto& child : parent->getChildren()) {
            if (auto* label = dynamic_cast<Label*>(child.get()); label && label != lettering) return label;
        }
        return nullptr;
    }
    // Turns "+25" into 25. A missing label, an empty text or one without the plus gives -1, which
    // no credited bonus equals. Digits must follow the plus, since std::stoi throws when it finds
    // none.
    static int printed(Node* popUp) {
        Label* label = labelOf(popUp);
        if (!label || label->getString().empty() || label->getString()[0] != '+') return -1;
        return std::stoi(label->getString().substr(1));
    }

    Node* layer = nullptr;
    PoolTextAlert* alerts = nullptr;
    float W = 480;
};

TEST_F(OverlayPopUpTest, KindsShowPointsOrABannerWithItsCreditedBonus) {
    struct Case {
        int points, kind;
        const char* banner;  // nullptr: a bare label
        float rise;          // drawn this far above the requested point
        bool credits;
    };
    // Kind 0 shows the points as asked, even a zero as "+0", and credits nothing. Kinds 1 and 2
    // hang their bonus under a banner 80 units above the request, so a request at 300 appears at
    // 380.
    const Case cases[] = {
        {25, 0, nullptr, 0, false},
        {0, 0, nullptr, 0, false},
        {17, 1, "double_kills.png", 80, true},
        {17, 2, "triple_kills.png", 80, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("obtain(" + std::to_string(c.points) + ", kind " + std::to_string(c.kind) + ")");
        layer->removeAllChildren();
        // Read before the request, because the credit is made during obtain and not when the
        // pop-up ends.
        const int before = GameData::getInstance()->getScore();
        alerts->obtain(c.points, 200, 300, c.kind);
        Node* popUp = only();
        ASSERT_NE(popUp, nullptr);
        const int credited = GameData::getInstance()->getScore() - before;
        if (c.banner) {
            auto* sprite = dynamic_cast<Sprite*>(popUp);
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(sprite->getSpriteFrame(), SpriteFrameCache::getInstance()->getSpriteFrameByName(c.banner));
            // The banner prints what it credited, not the points it was asked with.
            EXPECT_GT(credited, 0);
            EXPECT_EQ(printed(popUp), credited);
            // The bonus hangs centred under the banner's bottom edge.
            Node* bonus = labelOf(popUp)->getParent();
            // The lettering and its rim share a small container, and that container is what hangs
            // on the banner.
            ASSERT_EQ(bonus->getParent(), popUp);
            EXPECT_FLOAT_EQ(bonus->getPositionX(), sprite->getContentSize().width / 2);
            // A child's coordinates start at the lower left corner of its parent, so a negative y
            // lies below the banner.
            EXPECT_LT(bonus->getPositionY(), 0);
        } else {
            EXPECT_EQ(dynamic_cast<Sprite*>(popUp), nullptr);
            EXPECT_EQ(printed(popUp), c.points);
            EXPECT_EQ(credited, 0);
        }
        EXPECT_FLOAT_EQ(popUp->getPositionX(), 200);
        EXPECT_FLOAT_EQ(popUp->getPositionY(), 300 + c.rise);
        // Bright lettering in a dark rim: legible on sky, stalks and foliage.
        Label* lettering = labelOf(popUp);
        Label* rim = rimOf(lettering);
        ASSERT_NE(rim, nullptr);
        EXPECT_EQ(rim->getString(), lettering->getString());
        // Red and green together reach at most 510, so more than 400 means a light colour such as
        // yellow or white. Blue is left out, since yellow has little of it.
        EXPECT_GT(lettering->getColor().r + lettering->getColor().g, 400);
        EXPECT_LT(rim->getColor().r + rim->getColor().g + rim->getColor().b, 150);
        // No frame has run since the request, so the growth still stands at its starting scale.
        EXPECT_FLOAT_EQ(popUp->getScale(), 0.1f);
    }
}

TEST_F(OverlayPopUpTest, DoubleAndTripleBonusesAreCreditedOncePerRequest) {
    struct Case {
        int kind;
        int requests;
    };
    const Case cases[] = {{1, 1}, {1, 3}, {2, 1}, {2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " x" + std::to_string(c.requests));
        layer->removeAllChildren();
        const int before = GameData::getInstance()->getScore();
        int printedTotal = 0;
        for (int i = 0; i < c.requests; ++i) {
            alerts->obtain(5, 100, 100, c.kind);
            // No frames run inside this loop, so earlier pop-ups are still on the layer and the
            // newest is the last child. Each may print a different bonus, which is why the printed
            // numbers are summed.
            printedTotal += printed(layer->getChildren().back().get());
        }
        // The pop-ups' own life adds nothing more.
        runSeconds(1.2);
        EXPECT_EQ(GameData::getInstance()->getScore() - before, printedTotal);
        EXPECT_EQ(layer->getChildrenCount(), 0u);
    }
}

TEST_F(OverlayPopUpTest, UnknownKindsShowAndCreditNothing) {
    const int before = GameData::getInstance()->getScore();
    // The known kinds are 0 to 2; these values lie just above, further above and below that range.
    for (int kind : {3, 5, -1}) alerts->obtain(50, 100, 100, kind);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    EXPECT_EQ(GameData::getInstance()->getScore(), before);
}

TEST_F(OverlayPopUpTest, OnlyTheRightEdgeIsClamped) {
    struct Case {
        int kind;
        const char* where;
    };
    // "exact" puts the right edge right on the screen's edge, the last place that needs no
    // correction. "left" and "top" go out of the screen on the sides where the position is kept as
    // requested.
    const Case cases[] = {{0, "right"}, {0, "exact"}, {0, "left"}, {0, "top"}, {1, "right"}, {2, "exact"}, {1, "left"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.where) + " kind " + std::to_string(c.kind));
        // Measure the pop-up first: its width decides where the edge is.
        layer->removeAllChildren();
        alerts->obtain(25, 100, 100, c.kind);
        const float half = only()->getContentSize().width / 2;
        const float rise = c.kind == 0 ? 0 : 80;
        layer->removeAllChildren();
        const std::string where = c.where;
        // With a width of 480 and a half width of 30, "right" asks for 478 and is moved to 440,
        // which puts the right edge at 470. "exact" asks for 450, ends at 480 and stays where it
        // is.
        const float x = where == "right" ? W - 2 : where == "exact" ? W - half : where == "left" ? 3 : 200;
        const float y = where == "top" ? 2000 : 300;
        alerts->obtain(25, x, y, c.kind);
        Node* popUp = only();
        ASSERT_NE(popUp, nullptr);
        if (where == "right") {
            EXPECT_FLOAT_EQ(popUp->getPositionX() + half, W - 10) << "right edge 10 units inside the screen";
        } else {
            EXPECT_FLOAT_EQ(popUp->getPositionX(), x);
        }
        // The height is never corrected: 2000 stays 2000 for a bare label.
        EXPECT_FLOAT_EQ(popUp->getPositionY(), y + rise);
    }
}

TEST_F(OverlayPopUpTest, PopUpsGrowThenRiseFadingAndGoAfterOneSecond) {
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        layer->removeAllChildren();
        alerts->obtain(30, 200, 300, kind);
        Node* popUp = only();
        ASSERT_NE(popUp, nullptr);
        const float y = popUp->getPositionY();
        // The first half second is spent growing from a tenth to full size, at full opacity.
        runSeconds(0.5);
        EXPECT_NEAR(popUp->getScale(), 1.0f, 1e-4f);
        EXPECT_EQ(popUp->getOpacity(), 255);
        EXPECT_NEAR(popUp->getPositionY(), y, 1e-3f) << "still while growing";
        // Halfway through the second phase: half faded and 10 units up. The tolerances leave room
        // for time advancing in whole frames.
        runSeconds(0.25);
        EXPECT_NEAR(popUp->getOpacity(), 128, 8);
        EXPECT_NEAR(popUp->getPositionY(), y + 10, 1);
        // The checks at 0.98 and 1.02 seconds close in on the end of the pop-up's life from both
        // sides.
        runSeconds(0.23);
        EXPECT_EQ(layer->getChildrenCount(), 1u) << "alive just before one second";
        runSeconds(0.04);
        EXPECT_EQ(layer->getChildrenCount(), 0u) << "gone just after one second";
    }
}

}  // namespace
