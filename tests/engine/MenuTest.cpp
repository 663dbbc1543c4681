/*
 * Drives menus with made-up touches and checks which item fires, which picture shows and whether
 * the touch was claimed. Most touch tests call build(), which puts two items in a menu on a
 * running scene, along with a listener that counts the presses the menu lets through. Touches go
 * through the shared dispatcher, starting with Began and finishing with Ended or Cancelled. Item
 * callbacks append to a log, which the tests compare with the expected text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StageFixture.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"

using engine::Menu;
using engine::MenuItem;
using engine::MenuItemSprite;
using engine::Node;
using engine::Scene;
using engine::Size;
using engine::TouchDispatcher;
using engine::TouchPhase;
using engine::Vec2;

namespace {

// A bare node with a size will do as a picture, since the tests look only at its size and
// visibility.
Node* picture(float w, float h) {
    Node* node = Node::create();
    node->setContentSize(Size(w, h));
    return node;
}

class MenuTest : public StageFixture {
protected:
    // Two 40 x 20 buttons centred at (100, 100) and (200, 100) in a menu at (10, 20): in world
    // space a covers x 90..130, y 110..130 and b covers x 190..230.
    void build() {
        scene = runScene();
        auto* behind = engine::TouchListener::create();
        // Returns false, so it counts a press without claiming it. The menu lies above the scene
        // and is asked first, hence a count of 0 means that the menu took the touch.
        behind->onTouchBegan = [this](engine::Touch*) {
            ++behindBegan;
            return false;
        };
        TouchDispatcher::getInstance()->addListenerWithSceneGraphPriority(behind, scene);
        a = MenuItemSprite::create(picture(40, 20), picture(40, 20), [this](Node*) { log += "a"; });
        b = MenuItemSprite::create(picture(40, 20), picture(40, 20), [this](Node*) { log += "b"; });
        a->setPosition(100, 100);
        b->setPosition(200, 100);
        menu = Menu::create({a, b});
        menu->setPosition(10, 20);
        scene->addChild(menu);
    }
    // The touch id stays 0, so successive calls describe one finger.
    void touch(TouchPhase phase, float x, float y) {
        TouchDispatcher::getInstance()->dispatch(phase, 0, Vec2(x, y));
    }

    // These point at the nodes of the latest build() and are null until it has run.
    Scene* scene = nullptr;
    Menu* menu = nullptr;
    MenuItemSprite* a = nullptr;
    MenuItemSprite* b = nullptr;
    std::string log;
    int behindBegan = 0;
};

struct Point {
    float x, y;
};

// The press decides whether the menu claims the touch; the place of release decides what fires. A
// press at (150, 120), in the gap between the items, goes to the scene and fires nothing even
// though it ends on a. At scale 1.5, a covers 60 x 30 around (110, 120), so its x runs from 80 to
// 140 and a press at 82 hits only the enlarged box.
TEST_F(MenuTest, ItemFiresOnReleaseInsideIt) {
    struct Case {
        const char* name;
        Point down;
        std::vector<Point> moves;
        Point up;
        // A plain function pointer, to which the lambdas convert because they capture nothing. It
        // runs after build() and before the press.
        void (*prepare)(Menu*, MenuItem* a);
        std::string fired;
        bool claimed;
    };
    auto none = [](Menu*, MenuItem*) {};
    const Case cases[] = {
        {"press and release inside", {110, 120}, {}, {112, 121}, none, "a", true},
        {"edge counts as inside", {90, 110}, {}, {130, 130}, none, "a", true},
        {"release outside", {110, 120}, {{150, 120}}, {150, 120}, none, "", true},
        {"release outside without a move", {110, 120}, {}, {300, 300}, none, "", true},
        {"press outside every item", {150, 120}, {{110, 120}}, {110, 120}, none, "", false},
        {"slide onto the other item", {110, 120}, {{160, 120}, {200, 120}}, {200, 120}, none, "b", true},
        {"slide off and back", {110, 120}, {{160, 120}, {115, 125}}, {115, 125}, none, "a", true},
        {"disabled item", {110, 120}, {}, {110, 120},
         [](Menu*, MenuItem* item) { item->setEnabled(false); }, "", false},
        {"hidden item", {110, 120}, {}, {110, 120},
         [](Menu*, MenuItem* item) { item->setVisible(false); }, "", false},
        {"disabled menu", {110, 120}, {}, {110, 120},
         [](Menu* m, MenuItem*) { m->setEnabled(false); }, "", false},
        {"hidden menu", {110, 120}, {}, {110, 120}, [](Menu* m, MenuItem*) { m->setVisible(false); },
         "", false},
        {"scaled item takes its scaled box", {82, 112}, {}, {82, 112},
         [](Menu*, MenuItem* item) { item->setScale(1.5f); }, "a", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage()->reset();
        // One fixture object serves the whole loop, so the log and the counter would otherwise
        // carry over from the previous case.
        log.clear();
        behindBegan = 0;
        build();
        c.prepare(menu, a);
        touch(TouchPhase::Began, c.down.x, c.down.y);
        for (const Point& p : c.moves) touch(TouchPhase::Moved, p.x, p.y);
        touch(TouchPhase::Ended, c.up.x, c.up.y);
        EXPECT_EQ(log, c.fired);
        EXPECT_EQ(behindBegan, c.claimed ? 0 : 1);
        EXPECT_FALSE(a->isSelected());
        EXPECT_FALSE(b->isSelected());
    }
}

TEST_F(MenuTest, PressedItemShowsItsSelectedPicture) {
    build();
    touch(TouchPhase::Began, 110, 120);
    EXPECT_EQ(menu->getSelectedItem(), a);
    EXPECT_TRUE(a->isSelected());
    EXPECT_TRUE(a->getSelectedImage()->isVisible());
    EXPECT_FALSE(a->getNormalImage()->isVisible());
    touch(TouchPhase::Moved, 200, 120);
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    // Cancelling clears the selection as a release does, but runs no callback, even with the
    // finger on b.
    touch(TouchPhase::Cancelled, 200, 120);
    EXPECT_FALSE(b->isSelected());
    EXPECT_TRUE(b->getNormalImage()->isVisible());
    EXPECT_EQ(log, "");
}

TEST_F(MenuTest, PicturesFallBackToTheNormalOne) {
    struct Case {
        const char* name;
        bool withSelected, withDisabled, selected, enabled;
        const char* shown;  // "normal", "selected" or "disabled"
    };
    const Case cases[] = {
        {"at rest", true, true, false, true, "normal"},
        {"pressed", true, true, true, true, "selected"},
        {"pressed without a selected picture", false, true, true, true, "normal"},
        {"disabled", true, true, false, false, "disabled"},
        {"disabled without a disabled picture", true, false, false, false, "normal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* normal = picture(30, 10);
        // Slightly larger than the normal picture, so the size check below shows that the item
        // takes its size from the normal one.
        Node* selected = c.withSelected ? picture(33, 11) : nullptr;
        Node* disabled = c.withDisabled ? picture(30, 10) : nullptr;
        MenuItemSprite* item = MenuItemSprite::create(normal, selected, disabled);
        EXPECT_EQ(item->getContentSize(), Size(30, 10));
        EXPECT_EQ(item->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
        if (c.selected) item->selected();
        item->setEnabled(c.enabled);
        const std::string shown = std::string(c.shown);
        // Each existing picture is checked, so one wrongly left visible beside the right one also
        // fails.
        EXPECT_EQ(normal->isVisible(), shown == "normal");
        if (selected) {
            EXPECT_EQ(selected->isVisible(), shown == "selected");
        }
        if (disabled) {
            EXPECT_EQ(disabled->isVisible(), shown == "disabled");
        }
    }
}

TEST_F(MenuTest, CallbackMayPopTheMenusScene) {
    runScene();
    bool dead = false;
    Scene* dialog = FlagScene::create(&dead);
    stage()->pushScene(dialog);
    frame();
    auto* close = MenuItemSprite::create(picture(40, 40), nullptr, [this](Node* sender) {
        stage()->popScene();
        sender->setVisible(false);  // still alive while the callback runs
    });
    close->setPosition(50, 50);
    dialog->addChild(Menu::create({close}));
    touch(TouchPhase::Began, 50, 50);
    touch(TouchPhase::Ended, 50, 50);
    // The dialog is gone as soon as the dispatch returns, without another frame, so whatever kept
    // the sender alive during its callback has let go by then.
    EXPECT_TRUE(dead);
    frame();
    EXPECT_EQ(stage()->getSceneStack().size(), 1u);
}

// Pushing another scene deselects a, and coming back does not revive the old press. The last two
// touches show that the menu still accepts a new one.
TEST_F(MenuTest, LeavingTheStageDropsAPressInProgress) {
    build();
    touch(TouchPhase::Began, 110, 120);
    stage()->pushScene(Scene::create());
    frame();
    EXPECT_FALSE(a->isSelected());
    stage()->popScene();
    frame();
    touch(TouchPhase::Ended, 110, 120);  // the old press no longer fires
    EXPECT_EQ(log, "");
    touch(TouchPhase::Began, 110, 120);
    touch(TouchPhase::Ended, 110, 120);
    EXPECT_EQ(log, "a");
}

TEST_F(MenuTest, AlignmentCentresItemsOnTheMenuOrigin) {
    Menu* menu = Menu::create({MenuItemSprite::create(picture(20, 10), nullptr),
                               MenuItemSprite::create(picture(40, 30), nullptr)});
    // The row is 20 + 10 + 40 = 70 wide and starts at -35, which puts the centres at -25 and 15.
    menu->alignItemsHorizontallyWithPadding(10);
    const auto& items = menu->getChildren();
    EXPECT_EQ(items[0]->getPosition(), Vec2(-25, 0));
    EXPECT_EQ(items[1]->getPosition(), Vec2(15, 0));
    // The column is 10 + 10 + 30 = 50 high and runs down from 25, so the first item is on top at
    // 20 and the second at -10. The x set by the row goes back to 0.
    menu->alignItemsVerticallyWithPadding(10);
    EXPECT_EQ(items[0]->getPosition(), Vec2(0, 20));
    EXPECT_EQ(items[1]->getPosition(), Vec2(0, -10));
}

}  // namespace
