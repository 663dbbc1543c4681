// The player's language: which one the game picks, what it shows in it, and the choice in the
// options dialog that outlives a restart.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "DialogTest.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Store.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/AppDelegate.h"
#include "game/app/HomeScene.h"
#include "game/app/Language.h"
#include "game/dialogs/OptionScene.h"

using namespace engine;

namespace {

// Drives the one process-wide Language object through its choice of language, its texts and frame
// names, and the options dialog. Checks on what is drawn go the other way round: they walk the
// running scene, take each sprite's frame and look its name up in the frame cache. Forced code,
// system locales, search paths and cached sheets are shared state that outlasts a test, so the
// tests that change the locales, paths or sheets put them back at their end.
class LanguageTest : public DialogTest {
protected:
    static Language* language() { return Language::getInstance(); }
    // The frame a sprite of the scene shows, as a name of the frame cache.
    static std::string frameName(const Sprite* sprite) {
        // A null sprite and a frame missing from the cache give different markers, so a failure
        // tells the two apart.
        if (!sprite) return "<none>";
        // The cache maps names to frames, so the name is found by comparing frame pointers one by
        // one. After the sheets are removed and loaded again, a sprite that still holds an old
        // frame would come out as "<unnamed>".
        for (const auto& [name, frame] : SpriteFrameCache::getInstance()->getSpriteFrames())
            if (frame.get() == sprite->getSpriteFrame()) return name;
        return "<unnamed>";
    }
    // Lists parents before their children, depth first. `node` must not be null, and hidden
    // sprites count too, as visibility is not looked at.
    static std::vector<std::string> shownFrames(Node* node) {
        std::vector<std::string> out;
        if (auto* sprite = dynamic_cast<Sprite*>(node)) out.push_back(frameName(sprite));
        for (const auto& child : node->getChildren())
            for (const std::string& name : shownFrames(child.get())) out.push_back(name);
        return out;
    }
    // The whole name has to match: "h_option.png" is not found when only "de/h_option.png" is
    // shown.
    static bool shows(const std::string& frame) {
        const std::vector<std::string> all = shownFrames(Stage::getInstance()->getRunningScene());
        return std::find(all.begin(), all.end(), frame) != all.end();
    }
};

TEST_F(LanguageTest, LocaleNamesMatchTheTables) {
    // Case and whatever follows "-" or "_" are ignored, but the language part must match whole:
    // "english" does not pass for "en". No match gives an empty string, not English.
    const std::map<std::string, std::string> cases = {
        {"de", "de"},   {"DE", "de"},    {"pt-BR", "pt"}, {"pt_BR.UTF-8", "pt"}, {"ru-RU", "ru"},
        {"fr_CA", "fr"}, {"en-US", "en"}, {"zh-CN", ""},   {"", ""},             {"english", ""},
        {"C", ""},
    };
    for (const auto& [locale, code] : cases) EXPECT_EQ(Language::match(locale), code) << "'" << locale << "'";
}

TEST_F(LanguageTest, TheProgramThenThePlayerThenTheSystemChoose) {
    struct Case {
        const char* what;
        const char* forced;
        int stored;  // 0: nothing stored
        std::vector<std::string> system;
        const char* expected;
    };
    // Stored choices are numbers, with 7 standing for Russian; 99 and -3 lie outside the list and
    // count as no choice.
    const Case cases[] = {
        {"nothing known", "", 0, {}, "en"},
        {"the system's first language with a table", "", 0, {"ja-JP", "it-IT", "de-DE"}, "it"},
        {"no table for the system's languages", "", 0, {"ja-JP", "zh"}, "en"},
        {"the player's choice over the system", "", 7, {"de-DE"}, "ru"},
        {"--lang over the player's choice", "es", 7, {"de-DE"}, "es"},
        {"a damaged stored choice follows the system", "", 99, {"fr-FR"}, "fr"},
        {"a negative stored choice follows the system", "", -3, {"fr-FR"}, "fr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The store lasts through the whole table, so the key is removed first; otherwise a row
        // with 0 would inherit the choice of the row before.
        Store::getInstance()->removeKey(Language::KEY_LANGUAGE);
        if (c.stored) Store::getInstance()->setIntegerForKey(Language::KEY_LANGUAGE, c.stored);
        language()->setForced(c.forced);
        language()->setSystemLocales(c.system);
        language()->start();
        EXPECT_EQ(language()->getCode(), c.expected);
    }
    // The forced code is already empty after the last row; only the locales are left to reset.
    language()->setSystemLocales({});
}

TEST_F(LanguageTest, TextsAndPicturesComeFromTheLanguageWithEnglishBehind) {
    language()->use("ru");
    EXPECT_EQ(language()->text("stats.runs"), "Сыграно забегов");
    EXPECT_EQ(language()->text("no.such.key"), "");
    EXPECT_EQ(language()->frame("h_help.png"), "ru/h_help.png");
    EXPECT_EQ(language()->frame("t_m29.png"), "ru/t_m29.png");
    EXPECT_EQ(language()->frame("b_close.png"), "b_close.png") << "a picture without words has one frame";
    language()->use("xx");
    EXPECT_EQ(language()->getCode(), "en");
    EXPECT_EQ(language()->frame("h_help.png"), "h_help.png");
    EXPECT_EQ(language()->text("attract.hint"), "tap to play");
}

// Where a language's sheets come only when it is chosen (the web page downloads them), a
// language whose sheet has not come yet shows the lettering shown before, not English that is
// not there either; then its own once it has come.
TEST_F(LanguageTest, ALanguageWhoseSheetIsNotHereYetShowsTheLetteringBefore) {
    // An asset folder of its own, filled file by file, stands in for downloads that arrive one
    // after another.
    const std::filesystem::path folder = std::filesystem::path(storeDir()) / "assets";
    std::filesystem::create_directories(folder);
    auto bring = [&](const std::string& name) {
        std::filesystem::copy_file(std::filesystem::path(TWINSTALKS_ASSET_DIR) / name, folder / name);
    };
    // Three languages have their texts here, but only German has its sheet.
    for (const char* name : {"lang_en.txt", "lang_de.txt", "lang_es.txt", "lang_de.plist", "lang_de.png"}) bring(name);
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    // Without this the sheets loaded at launch would still supply the frames, and no sheet would
    // seem to be missing.
    frames->removeSpriteFrames();
    FileUtils::getInstance()->setSearchPaths({folder.string()});

    language()->use("de");
    EXPECT_EQ(language()->frame("h_help.png"), "de/h_help.png");
    language()->use("es");
    EXPECT_EQ(language()->text("language"), "Español") << "the texts are the new language's at once";
    EXPECT_EQ(language()->frame("h_help.png"), "de/h_help.png");
    bring("lang_es.plist");
    bring("lang_es.png");
    // Choosing the current language again is what picks up a sheet that has come since.
    language()->use("es");
    EXPECT_EQ(language()->frame("h_help.png"), "es/h_help.png");
    language()->use("en");
    EXPECT_EQ(language()->frame("b_language.png"), "es/b_language.png") << "English's sheets are not here";
    for (const char* name : {"ui2.plist", "ui2.png", "ui_words.plist", "ui_words.png"}) bring(name);
    language()->use("en");
    EXPECT_EQ(language()->frame("b_language.png"), "b_language.png");
    EXPECT_TRUE(frames->getSpriteFrameByName("b_language.png")) << "English's sheets are added when they come";

    // The other tests find the launch's sheets as they were.
    FileUtils::getInstance()->setSearchPaths({TWINSTALKS_ASSET_DIR});
    // The search paths are restored before this, as the sheets are loaded through them.
    frames->removeSpriteFrames();
    for (const char* sheet : AppDelegate::SHEETS) frames->addSpriteFramesWithFile(sheet);
}

TEST_F(LanguageTest, ADamagedTableKeepsWhatCameBeforeTheDamage) {
    std::map<std::string, std::string> table;
    EXPECT_TRUE(Language::parse("# comment\n a = one ~two \r\n\nb=three\n", table));
    // The "~" turns into a space of its own: "one ~two" keeps its plain space and gains a second.
    // The blanks around key and value and the "\r" are dropped.
    EXPECT_EQ(table, (std::map<std::string, std::string>{{"a", "one  two"}, {"b", "three"}}));
    table.clear();
    // Reading stops at the bad line, so "c" is not taken although its own line is sound.
    EXPECT_FALSE(Language::parse("a = one\nno equals sign here\nc = three\n", table));
    EXPECT_EQ(table, (std::map<std::string, std::string>{{"a", "one"}}));
    table.clear();
    // A key with an empty value counts as damage too.
    EXPECT_FALSE(Language::parse("a =\n", table));
}

TEST_F(LanguageTest, TheOptionsChoiceLettersTheDialogAgainAndOutlivesARestart) {
    show(HomeScene::createScene());
    ASSERT_TRUE(press("options"));
    ASSERT_NE(topLayer<OptionScene>(), nullptr);
    EXPECT_TRUE(shows("h_option.png"));
    EXPECT_TRUE(shows("b_language.png"));
    ASSERT_TRUE(press("language"));
    EXPECT_EQ(language()->getCode(), "de");
    EXPECT_EQ(Store::getInstance()->getIntegerForKey(Language::KEY_LANGUAGE), 2);
    ASSERT_NE(topLayer<OptionScene>(), nullptr) << "the options stay open";
    // The dialog lettered again takes the old one's place rather than being stacked on top of it.
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"HomeScene", "OptionScene"}));
    EXPECT_TRUE(shows("de/h_option.png"));
    EXPECT_TRUE(shows("de/b_language.png"));
    EXPECT_TRUE(shows("de/b_on.png")) << "the switches in German too";
    EXPECT_FALSE(shows("h_option.png"));
    // Round the list: six more presses come back to English.
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(press("language"));
    // German is choice 2 of seven: five presses reach 7, Russian, and the sixth wraps round to
    // English.
    EXPECT_EQ(language()->getCode(), "en");
    ASSERT_TRUE(press("language"));
    ASSERT_TRUE(press("language"));
    EXPECT_EQ(language()->getCode(), "es");

    reopenStore();
    // Puts the language in memory back to English, so that Spanish can only come from the store
    // when start() reads it. This relies on use() leaving the stored choice alone.
    language()->use("en");
    language()->start();
    EXPECT_EQ(language()->getCode(), "es") << "the choice is read back after a restart";
}

}  // namespace
