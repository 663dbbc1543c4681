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
        saved = files()->getSearchPaths();
        dir.write("first/shared.txt", "first");
        dir.write("second/shared.txt", "second");
        dir.write("second/only.txt", "only");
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
        EXPECT_EQ(contents.value_or(""), c.expectedContents);
        EXPECT_EQ(files()->isFileExist(c.name), !c.expectedContents.empty());
    }
    EXPECT_EQ(files()->getContents(dir.file("secret.txt")).value_or(""), "outside");  // absolute
    EXPECT_FALSE(files()->isFileExist("first"));  // folders are not files
}

TEST_F(FileUtilsTest, RefusesFilesAboveTheLimit) {
    EXPECT_TRUE(files()->getContents("only.txt", 4).has_value());
    EXPECT_FALSE(files()->getContents("only.txt", 3).has_value());
}

}  // namespace
