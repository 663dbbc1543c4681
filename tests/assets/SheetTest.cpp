// The four sheets as start-up loads them: they parse cleanly, fit the texture limit, and every
// frame cut back out of its texture is the picture the art generator drew.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <pugixml.hpp>

#include "AssetSet.h"

namespace {

constexpr int kMaxTextureSide = 2048;

class SheetTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (!AssetSet::assetFolderExists())
            GTEST_SKIP() << "no built assets in " << TWINSTALKS_ASSET_DIR
                         << " (build the target `assets` first)";
    }
    const AssetSet::Sheet& sheet() const {
        for (const AssetSet::Sheet& s : AssetSet::get().sheets())
            if (s.name == GetParam()) return s;
        throw std::logic_error("unknown sheet " + GetParam());
    }
};

// The `rotated` value the plist writes for every frame, read without the engine's parser.
std::map<std::string, bool> rotatedFlags(const std::string& plistPath) {
    std::map<std::string, bool> flags;
    pugi::xml_document doc;
    if (!doc.load_file(plistPath.c_str())) return flags;
    pugi::xml_node root = doc.child("plist").child("dict");
    pugi::xml_node frames;
    for (pugi::xml_node key = root.child("key"); key; key = key.next_sibling("key"))
        if (std::strcmp(key.child_value(), "frames") == 0) frames = key.next_sibling("dict");
    for (pugi::xml_node key = frames.child("key"); key; key = key.next_sibling("key")) {
        pugi::xml_node dict = key.next_sibling("dict");
        bool rotated = false;
        for (pugi::xml_node field = dict.child("key"); field; field = field.next_sibling("key"))
            if (std::strcmp(field.child_value(), "rotated") == 0)
                rotated = std::strcmp(field.next_sibling().name(), "true") == 0;
        flags[key.child_value()] = rotated;
    }
    return flags;
}

// Where the art generators left the untrimmed frame (WORK/<group>/frames/<sheet>/<name>).
std::filesystem::path sourceFrame(const std::string& sheet, const std::string& name) {
    for (const auto& group : std::filesystem::directory_iterator(TWINSTALKS_ASSET_WORK_DIR)) {
        std::filesystem::path candidate = group.path() / "frames" / sheet / name;
        if (std::filesystem::exists(candidate)) return candidate;
    }
    return {};
}

TEST_P(SheetTest, ParsesCleanlyAndFitsTheTextureLimit) {
    const AssetSet::Sheet& s = sheet();
    EXPECT_TRUE(s.loaded) << s.error;
    EXPECT_EQ(s.error, "") << s.name << ".plist";
    EXPECT_FALSE(s.frameNames.empty()) << s.name << ".plist has no frames";
    EXPECT_LE(s.textureWidth, kMaxTextureSide) << s.texturePath;
    EXPECT_LE(s.textureHeight, kMaxTextureSide) << s.texturePath;
}

TEST_P(SheetTest, EveryFrameLiesUprightInsideItsTexture) {
    const AssetSet::Sheet& s = sheet();
    std::map<std::string, bool> flags = rotatedFlags(AssetSet::assetPath(s.name + ".plist"));
    ASSERT_EQ(flags.size(), s.frameNames.size()) << "frames in the plist vs. frames loaded";
    for (const std::string& name : s.frameNames) {
        SCOPED_TRACE(s.name + ": " + name);
        engine::SpriteFrame* frame = AssetSet::get().frame(name);
        ASSERT_NE(frame, nullptr);
        const engine::Rect& r = frame->getRect();
        float coveredW = frame->isRotated() ? r.size.height : r.size.width;
        float coveredH = frame->isRotated() ? r.size.width : r.size.height;
        EXPECT_GE(r.getMinX(), 0);
        EXPECT_GE(r.getMinY(), 0);
        EXPECT_LE(r.getMinX() + coveredW, s.textureWidth);
        EXPECT_LE(r.getMinY() + coveredH, s.textureHeight);
        // A turned frame would cost the loader a copy of its pixels at every start.
        EXPECT_FALSE(flags[name]) << "stored turned";
        EXPECT_EQ(frame->isRotated(), flags[name]);
        // The trimmed content stays inside the canvas the game measures from.
        engine::Rect trimmed = frame->getTrimmedRectInCanvas();
        EXPECT_GE(trimmed.getMinX(), 0);
        EXPECT_GE(trimmed.getMinY(), 0);
        EXPECT_LE(trimmed.getMaxX(), frame->getOriginalSize().width);
        EXPECT_LE(trimmed.getMaxY(), frame->getOriginalSize().height);
    }
}

// Catches a turn the wrong way, a trim offset with the wrong sign or a frame packed over
// another: any of them changes the pixels the game draws.
TEST_P(SheetTest, FramesCutFromTheSheetEqualTheDrawnFrames) {
    if (!std::filesystem::is_directory(TWINSTALKS_ASSET_WORK_DIR))
        GTEST_SKIP() << "no art work folder " << TWINSTALKS_ASSET_WORK_DIR;
    const AssetSet::Sheet& s = sheet();
    for (const std::string& name : s.frameNames) {
        SCOPED_TRACE(s.name + ": " + name);
        std::filesystem::path source = sourceFrame(s.name, name);
        ASSERT_FALSE(source.empty()) << "no drawn frame for it under " << TWINSTALKS_ASSET_WORK_DIR;
        std::string error;
        std::optional<RgbaImage> drawn = RgbaImage::read(source.string(), &error);
        ASSERT_TRUE(drawn) << error;
        const RgbaImage& cut = AssetSet::get().canvas(name);
        ASSERT_EQ(cut.width, drawn->width);
        ASSERT_EQ(cut.height, drawn->height);
        int differing = 0;
        for (int y = 0; y < cut.height; ++y)
            for (int x = 0; x < cut.width; ++x) {
                const std::uint8_t* a = cut.at(x, y);
                const std::uint8_t* b = drawn->at(x, y);
                // Colour under full transparency is free to differ; what is seen may not.
                if (a[3] == 0 && b[3] == 0) continue;
                if (!std::equal(a, a + 4, b)) ++differing;
            }
        EXPECT_EQ(differing, 0) << "pixels differ from " << source;
    }
}

INSTANTIATE_TEST_SUITE_P(Sheets, SheetTest,
                         ::testing::Values("ui", "ui_words", "ui2", "ui3", "chars", "lang_de", "lang_es", "lang_fr",
                                           "lang_it", "lang_pt", "lang_ru"),
                         [](const auto& info) { return info.param; });

}  // namespace
