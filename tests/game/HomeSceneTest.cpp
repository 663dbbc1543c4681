/*
 * Puts the home scene on the stage and checks where its buttons sit and which screen a press on
 * one of them opens. The helpers inherited from the dialog fixture show a scene, find or press a
 * button by name and give the scene stack that the outcome is compared with.
 */
#include <string>

#include "DialogTest.h"
#include "game/app/HomeScene.h"
#include "game/play/GameScene.h"

using namespace engine;

namespace {

class HomeSceneTest : public DialogTest {};

TEST_F(HomeSceneTest, LayoutHugsBothEdgesOfTheScreen) {
    show(HomeScene::createScene());
    const float W = Stage::getInstance()->getVisibleSize().width;
    struct Case { const char* name; float left, bottom; bool fromRight; };
    // Play is measured from the right edge and the other two from the left, so the numbers hold
    // for any screen width.
    for (const Case& c : {Case{"play", 5, 35, true}, Case{"record", 128, 25, false}, Case{"options", 32, 27, false}}) {
        MenuItem* item = button(c.name);
        ASSERT_NE(item, nullptr) << c.name;
        const Rect box = item->getBoundingBox();
        EXPECT_FLOAT_EQ(c.fromRight ? W - box.getMaxX() : box.getMinX(), c.left) << c.name;
        EXPECT_FLOAT_EQ(box.getMinY(), c.bottom) << c.name;
    }
}

TEST_F(HomeSceneTest, ButtonsClickThenOpenTheirScreens) {
    struct Case {
        const char* button;
        std::vector<std::string> stack;
    };
    const Case cases[] = {
        {"play", {"GameScene"}},
        {"record", {"HomeScene", "HighscoreScene"}},
        {"options", {"HomeScene", "OptionScene"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        clearStage();
        GameScene::setFirstPlay(false);
        show(HomeScene::createScene());
        EXPECT_FLOAT_EQ(audio()->getMusicVolume(), 1.0f);
        // Emptied after the scene is up, so the first entry later belongs to the press and not to
        // the scene's opening.
        audio()->clearLog();
        ASSERT_TRUE(press(c.button));
        EXPECT_EQ(stackNames(), c.stack);
        ASSERT_FALSE(audio()->getLog().empty());
        EXPECT_EQ(audio()->getLog().front(), "playEffect click.mp3");
        // Play replaces the home scene at the bottom of the stack, while the other two screens are
        // pushed over it.
        EXPECT_EQ(GameScene::getCurrent() != nullptr, c.stack.front() == "GameScene");
    }
}

}  // namespace
