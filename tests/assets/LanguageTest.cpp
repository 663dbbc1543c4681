// The languages as the built asset folder holds them: a complete table for each, a sheet of
// lettering for each language but English with a picture for every English picture with words,
// and a font that can letter every text the game letters at run time.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AssetSet.h"
#include "engine/core/FileUtils.h"
#include "engine/scene/BitmapFont.h"

namespace {

// Every language except English. The order matters to the sheet test, whose failure message names
// the first one as the reference.
const std::vector<std::string> kOthers = {"de", "es", "fr", "it", "pt", "ru"};

// Reads lines of the form "key = value" into a map. A file that cannot be read gives an empty
// table, which the callers' checks have to notice. When a key is repeated, the last line wins.
std::map<std::string, std::string> readTable(const std::string& code) {
    std::map<std::string, std::string> table;
    std::optional<std::string> text =
        engine::FileUtils::getInstance()->getContents(AssetSet::assetPath("lang_" + code + ".txt"));
    std::istringstream in(text.value_or(""));
    for (std::string line; std::getline(in, line);) {
        // The first equals sign splits the line, so a value may contain others.
        const size_t equals = line.find('=');
        if (line.empty() || line[0] == '#' || equals == std::string::npos) continue;
        std::string key = line.substr(0, equals), value = line.substr(equals + 1);
        // Only the spaces around the equals sign go: "a = b" gives "a" and "b". A value made of
        // spaces alone becomes empty, since find_first_not_of then returns npos and erase takes
        // everything; the completeness test reports such a text as missing.
        key.erase(key.find_last_not_of(' ') + 1);
        value.erase(0, value.find_first_not_of(' '));
        table[key] = value;
    }
    return table;
}

// Decodes UTF-8 without validating it. The lead byte tells how many bytes follow, and each of
// those adds six bits: C3 A9 has one extra byte, so 0xC3 & 0x1F = 3, and (3 << 6) | 0x29 gives
// U+00E9. A sequence cut off by the end of the text yields the bits read so far.
std::vector<uint32_t> codePoints(const std::string& text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead < 0xC0 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        uint32_t cp = extra == 0 ? lead : lead & (0x3Fu >> extra);
        for (int k = 1; k <= extra && i + static_cast<size_t>(k) < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0x3Fu);
        i += static_cast<size_t>(extra) + 1;
        out.push_back(cp);
    }
    return out;
}

// The texts the game letters with the font rather than showing as pictures.
bool letteredAtRunTime(const std::string& key) {
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    return key == "language" || key.rfind("list.", 0) == 0 || key.rfind("stats.", 0) == 0 ||
           key == "attract.hint" || key.rfind("notice.", 0) == 0;
}

class Languages : public ::testing::Test {
protected:
    void SetUp() override {
        if (!AssetSet::assetFolderExists())
            GTEST_SKIP() << "no built assets in " << TWINSTALKS_ASSET_DIR
                         << " (build the target `assets` first)";
    }
};

TEST_F(Languages, EveryTableHasEveryEnglishKeyAndNoOther) {
    const auto english = readTable("en");
    // Stops here when the English table is missing or nearly empty, since the comparisons below
    // would then mean nothing.
    ASSERT_GT(english.size(), 50u);
    for (const std::string& code : kOthers) {
        const auto table = readTable(code);
        for (const auto& [key, text] : english)
            EXPECT_TRUE(table.count(key) && !table.at(key).empty()) << code << " has no " << key;
        for (const auto& [key, text] : table) EXPECT_TRUE(english.count(key)) << code << ": unknown key " << key;
        // A table copied from English without translation would pass the key checks; its language
        // name gives it away.
        EXPECT_NE(table.at("language"), english.at("language")) << code;
    }
}

TEST_F(Languages, EachSheetLettersEveryEnglishPictureWithWords) {
    std::set<std::string> lettered;  // by English name, from the first language's sheet
    for (const std::string& code : kOthers) {
        std::set<std::string> own;
        for (const AssetSet::Sheet& sheet : AssetSet::get().sheets()) {
            if (sheet.name != "lang_" + code) continue;
            EXPECT_TRUE(sheet.loaded) << sheet.error;
            for (const std::string& name : sheet.frameNames) {
                // The names must begin with the language code and a slash, as in "de/h_help.png",
                // because the next line cuts off that many characters to get the English name. An
                // assertion is used so that no wrongly cut name gets into the set.
                ASSERT_EQ(name.rfind(code + "/", 0), 0u) << name << " in lang_" << code;
                own.insert(name.substr(code.size() + 1));
            }
        }
        for (const std::string& name : own) {
            const std::vector<std::string> holders = AssetSet::get().sheetsHolding(name);
            // Exactly one holder is wanted: none means the translation has no English counterpart,
            // and two would make it unclear which picture is replaced.
            EXPECT_EQ(holders.size(), 1u) << code << "/" << name << " has no English frame";
            // Same canvas height: the game places them where it places the English ones.
            engine::SpriteFrame* english = AssetSet::get().frame(name);
            engine::SpriteFrame* translated = AssetSet::get().frame(code + "/" + name);
            // A missing English frame has already failed the holder check, so the heights are
            // compared only when both frames exist.
            if (english && translated) {
                EXPECT_EQ(english->getOriginalSize().height, translated->getOriginalSize().height)
                    << code << "/" << name;
            }
        }
        // The first set that is not empty becomes the reference, and every later sheet must letter
        // exactly the same pictures.
        if (lettered.empty()) lettered = own;
        EXPECT_EQ(own, lettered) << "lang_" << code << " letters other pictures than lang_" << kOthers[0];
    }
    // Comparing the sheets with each other cannot show a picture absent from all of them, or
    // sheets that are all empty. These known names can.
    for (const char* name : {"h_help.png", "t_m0.png", "t_m29.png", "t_help4.png", "b_on.png", "b_language.png",
                             "new_high_score3.png", "double_kills.png", "h_complete.png", "h_stats.png"})
        EXPECT_TRUE(lettered.count(name)) << name << " is shown in English only";
}

TEST_F(Languages, TheFontLettersEveryTextTheGameLettersAtRunTime) {
    // The font is asked for by its bare name, and this test may run without AssetSet having set
    // the search path.
    engine::FileUtils::getInstance()->setSearchPaths({TWINSTALKS_ASSET_DIR});
    std::string error;
    engine::BitmapFont* font = engine::BitmapFont::getOrLoad("pandafont.fnt", &error);
    ASSERT_NE(font, nullptr) << error;
    std::vector<std::string> codes = kOthers;
    codes.push_back("en");
    for (const std::string& code : codes)
        for (const auto& [key, text] : readTable(code)) {
            if (!letteredAtRunTime(key)) continue;
            // A '~' is looked up as a space, so the font needs no glyph for the tilde itself.
            for (uint32_t c : codePoints(text))
                EXPECT_NE(font->getGlyph(c == '~' ? ' ' : c), nullptr)
                    << code << " " << key << ": no glyph U+" << std::hex << c << " in pandafont";
        }
}

}  // namespace
