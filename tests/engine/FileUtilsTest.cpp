/*
 * Checks how file names are resolved against an ordered list of search folders, and how a finer
 * art set takes precedence over the plain files. The fixture builds two folders that share one
 * file name, plus a file outside both, and points the FileUtils singleton at them. Tests then read
 * files back, their contents telling which folder answered. Setting the search folders also resets
 * the scale set to 1x, so a set has to be selected after the folders are in place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AssetFixtures.h"
#include "engine/core/FileUtils.h"

using engine::FileUtils;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The singleton outlives the test, so its paths are kept before being replaced and put
        // back in TearDown.
        saved = files()->getSearchPaths();
        dir.write("first/shared.txt", "first");
        dir.write("second/shared.txt", "second");
        dir.write("second/only.txt", "only");
        // Lies beside the two search folders, so a relative name can reach it only by climbing
        // out.
        dir.write("secret.txt", "outside");
        files()->setSearchPaths({dir.file("first"), dir.file("second")});
    }
    void TearDown() override { files()->setSearchPaths(saved); }
    FileUtils* files() const { return FileUtils::getInstance(); }

    assetfixtures::TempDir dir;
    std::vector<std::string> saved;
};

TEST_F(FileUtilsTest, ResolvesThroughTheSearchFoldersInOrder) {
    struct Case {
        std::string name;
        std::string expectedContents;  // empty: not found
    };
    const Case cases[] = {
        {"shared.txt", "first"},
        {"only.txt", "only"},
        {"missing.txt", ""},
        {"../secret.txt", ""},             // climbs out of the folders
        {"sub/../../secret.txt", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto contents = files()->getContents(c.name);
        // value_or folds "not found" into an empty string, which works because no file here is
        // empty.
        EXPECT_EQ(contents.value_or(""), c.expectedContents);
        EXPECT_EQ(files()->isFileExist(c.name), !c.expectedContents.empty());
    }
    // An absolute path is read even outside the search folders; only relative names are confined
    // to them.
    EXPECT_EQ(files()->getContents(dir.file("secret.txt")).value_or(""), "outside");  // absolute
    EXPECT_FALSE(files()->isFileExist("first"));  // folders are not files
}

TEST_F(FileUtilsTest, RefusesFilesAboveTheLimit) {
    // The file holds the 4 bytes "only", so the limit is inclusive: 4 is accepted and 3 refuses
    // the file rather than cutting it short.
    EXPECT_TRUE(files()->getContents("only.txt", 4).has_value());
    EXPECT_FALSE(files()->getContents("only.txt", 3).has_value());
}

}  // namespace

TEST_F(FileUtilsTest, PicksTheArtSetNearestAtOrAboveThePixelsPerUnit) {
    dir.write("first/2x/shared.txt", "first 2x");
    dir.write("second/2x/only.txt", "only 2x");
    struct Case {
        float pixelsPerUnit;  // 480, 720, 960, 1080 and 1440 pixels wide
        float set;
        std::string shared, only;
    };
    const Case cases[] = {
        {1.0f, 1, "first", "only"},
        {1.5f, 2, "first 2x", "only 2x"},
        {2.0f, 2, "first 2x", "only 2x"},
        {2.25f, 2, "first 2x", "only 2x"},  // none finer: the finest there is
        {3.0f, 2, "first 2x", "only 2x"},
        {0.5f, 1, "first", "only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixelsPerUnit);
        // Returns to 1x, so each case chooses its set afresh instead of from the previous one.
        files()->setSearchPaths({dir.file("first"), dir.file("second")});
        files()->selectScaleSet(c.pixelsPerUnit);
        EXPECT_EQ(files()->getScaleSet(), c.set);
        EXPECT_EQ(files()->getContents("shared.txt").value_or(""), c.shared);
        // This file is only in the second folder, so the chosen set must apply to every search
        // folder, not just the first.
        EXPECT_EQ(files()->getContents("only.txt").value_or(""), c.only);
        EXPECT_EQ(files()->getContents("../secret.txt"), std::nullopt);
        const std::string path = files()->fullPathForFilename("shared.txt");
        EXPECT_EQ(files()->scaleOfPath(path), c.set);
    }
    // A file the set lacks comes from the 1x folders, at 1x.
    files()->selectScaleSet(2);
    dir.write("second/plain.txt", "plain");
    EXPECT_EQ(files()->scaleOfPath(files()->fullPathForFilename("plain.txt")), 1);
    // New folders start at 1x.
    files()->setSearchPaths({dir.file("first")});
    // The set was 2 until the folders changed on the line before.
    EXPECT_EQ(files()->getScaleSet(), 1);
    EXPECT_EQ(files()->getContents("shared.txt").value_or(""), "first");
}

// No 2x folder is written here, so even a request for 2.25 must settle on 1.
TEST_F(FileUtilsTest, WithoutFinerArtEveryScreenGetsTheOneX) {
    files()->selectScaleSet(2.25f);
    EXPECT_EQ(files()->getScaleSet(), 1);
    EXPECT_EQ(files()->getContents("shared.txt").value_or(""), "first");
}
