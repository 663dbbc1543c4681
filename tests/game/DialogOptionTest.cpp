/*
 * Opens the options dialog with chosen settings and checks its switches, its sounds and its other
 * buttons. openOptions writes the settings to the store, has the sound manager read them again and
 * only then shows the title and the dialog. The tests compare three views of a setting: the
 * picture on the switch, the stored value and the audio calls that result.
 */
#include <algorithm>
#include <string>

#include "DialogTest.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/core/Store.h"
#include "game/app/HomeScene.h"
#include "game/app/SoundManager.h"
#include "game/dialogs/OptionScene.h"

using namespace engine;

namespace {

class DialogOptionTest : public DialogTest {
protected:
    // The title screen with the options dialog over it, the switches read as stored.
    OptionScene* openOptions(bool soundOn, bool musicOn) {
        Store::getInstance()->setBoolForKey(SoundManager::KEY_SOUND, soundOn);
        Store::getInstance()->setBoolForKey(SoundManager::KEY_MUSIC, musicOn);
        // The store was written directly, so the manager would otherwise keep its earlier settings
        // and the switches would not match the case.
        SoundManager::sharedSoundManager()->reload();
        show(HomeScene::createScene());
        home = topLayer<HomeScene>();
        if (!press("options")) return nullptr;
        return topLayer<OptionScene>();
    }
    // The title under the dialog, set by openOptions before it presses the button. Tests compare
    // it with the top layer after closing.
    HomeScene* home = nullptr;
};

TEST_F(DialogOptionTest, SwitchesShowAndStoreTheSettings) {
    struct Case { bool sound, music; };
    for (const Case& c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "sound " << c.sound << " music " << c.music);
        clearStage();
        OptionScene* options = openOptions(c.sound, c.music);
        ASSERT_NE(options, nullptr);
        EXPECT_EQ(OptionScene::showsOn(options->getSoundSwitch()), c.sound);
        EXPECT_EQ(OptionScene::showsOn(options->getMusicSwitch()), c.music);

        // One press flips the picture and the stored value; a second press restores both.
        for (const char* name : {"sound", "music"}) {
            const bool sound = std::string(name) == "sound";
            const char* key = sound ? SoundManager::KEY_SOUND : SoundManager::KEY_MUSIC;
            const bool before = sound ? c.sound : c.music;
            // The same item is read before and after the presses, so a switch must change its
            // picture in place.
            MenuItemSprite* item = sound ? options->getSoundSwitch() : options->getMusicSwitch();
            ASSERT_TRUE(press(name));
            EXPECT_EQ(OptionScene::showsOn(item), !before) << name;
            // The fallback is the opposite of the expected value, so a missing key fails. For a
            // switch that starts on, the fallback is true while false is expected.
            EXPECT_EQ(Store::getInstance()->getBoolForKey(key, before), !before) << name;
            // Puts the setting back, so the music round starts from the values of the case as
            // well.
            ASSERT_TRUE(press(name));
            EXPECT_EQ(OptionScene::showsOn(item), before) << name;
            EXPECT_EQ(Store::getInstance()->getBoolForKey(key, !before), before) << name;
        }
        EXPECT_EQ(stackNames(), (std::vector<std::string>{"HomeScene", "OptionScene"}));
    }
}

// The click is played under the setting from before the press. Going from on to off it is
// therefore heard, and going from off to on it is not.
TEST_F(DialogOptionTest, ClickComesBeforeTheSoundSwitchChanges) {
    ASSERT_NE(openOptions(true, true), nullptr);
    audio()->clearLog();
    ASSERT_TRUE(press("sound"));  // switching effects off still clicks
    EXPECT_EQ(effectsSinceClear(), std::vector<std::string>{"click.mp3"});
    audio()->clearLog();
    ASSERT_TRUE(press("sound"));  // switching them on is silent
    EXPECT_TRUE(effectsSinceClear().empty());
    audio()->clearLog();
    ASSERT_TRUE(press("music"));
    EXPECT_FALSE(SoundManager::sharedSoundManager()->getMusicEnable());
    // Searches the whole log because pausing music is not an effect and other calls, such as the
    // click, may come before it.
    EXPECT_NE(std::find(audio()->getLog().begin(), audio()->getLog().end(), "pauseMusic"), audio()->getLog().end());
}

TEST_F(DialogOptionTest, RateAndLikeReachTheHostAndCloseReturnsToTheSameTitle) {
    recordHost();
    ASSERT_NE(openOptions(true, true), nullptr);
    // Counted with the dialog already open. The same count after closing shows that the round trip
    // adds nothing to the title and removes nothing from it.
    const size_t titleChildren = home->getChildrenCount();
    ASSERT_TRUE(press("rate"));
    ASSERT_TRUE(press("likeus"));
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"rateUs", "likeUsFB"}));
    // Neither host button closes the dialog.
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"HomeScene", "OptionScene"}));
    ASSERT_TRUE(press("close"));
    EXPECT_EQ(stackNames(), std::vector<std::string>{"HomeScene"});
    // Compares pointers, so a newly built title would fail even though its name is the same.
    EXPECT_EQ(topLayer<HomeScene>(), home);
    EXPECT_EQ(home->getChildrenCount(), titleChildren);
}

}  // namespace
