// The Android launcher icons the asset build renders: every density at its size, the round
// icon round, the adaptive icon's front layer inside the part every launcher mask shows, and
// the colour the app starts on the same as the title's sky.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <regex>
#include <string>

#include "RgbaImage.h"

namespace fs = std::filesystem;

namespace {

struct Density {
    const char* name;
    double scale;
    friend void PrintTo(const Density& d, std::ostream* out) { *out << d.name; }
};

const Density kDensities[] = {{"mdpi", 1}, {"hdpi", 1.5}, {"xhdpi", 2}, {"xxhdpi", 3}, {"xxxhdpi", 4}};

std::string readText(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class LauncherIconTest : public ::testing::TestWithParam<Density> {
protected:
    void SetUp() override {
        if (!fs::exists(fs::path(TWINSTALKS_ANDROID_RES_DIR) / "mipmap-mdpi"))
            GTEST_SKIP() << "no launcher icons in " << TWINSTALKS_ANDROID_RES_DIR << " (build the target `assets` first)";
    }
    RgbaImage icon(const std::string& name, int dp) const {
        const fs::path path = fs::path(TWINSTALKS_ANDROID_RES_DIR) / (std::string("mipmap-") + GetParam().name) /
                              (name + ".png");
        std::string error;
        auto image = RgbaImage::read(path.string(), &error);
        EXPECT_TRUE(image) << error;
        if (!image) return RgbaImage::blank(1, 1);
        const int size = static_cast<int>(std::lround(dp * GetParam().scale));
        EXPECT_EQ(image->width, size) << path;
        EXPECT_EQ(image->height, size) << path;
        return *image;
    }
};

TEST_P(LauncherIconTest, SquareAndRoundIcons) {
    const RgbaImage square = icon("ic_launcher", 48);
    const RgbaImage round = icon("ic_launcher_round", 48);
    const int last = square.width - 1;
    for (int x : {0, last}) {
        for (int y : {0, last}) {
            EXPECT_EQ(square.alpha(x, y), 255) << "square corner " << x << "," << y;
            EXPECT_EQ(round.alpha(x, y), 0) << "round corner " << x << "," << y;
        }
    }
    EXPECT_EQ(round.alpha(round.width / 2, round.height / 2), 255);
    EXPECT_GT(round.alpha(round.width / 2, 0), 200);  // the circle reaches the edge (antialiased)
}

TEST_P(LauncherIconTest, AdaptiveLayers) {
    const RgbaImage back = icon("ic_launcher_background", 108);
    const RgbaImage front = icon("ic_launcher_foreground", 108);
    for (int y = 0; y < back.height; ++y)
        for (int x = 0; x < back.width; ++x) ASSERT_EQ(back.alpha(x, y), 255) << "background hole at " << x << "," << y;
    // Launchers may cut the icon to any shape holding the central circle of 66 of 108 units:
    // nothing of the front layer lies outside it.
    const double centre = front.width / 2.0, safe = 33.0 / 108.0 * front.width + 1;
    int inside = 0;
    for (int y = 0; y < front.height; ++y) {
        for (int x = 0; x < front.width; ++x) {
            if (front.alpha(x, y) == 0) continue;
            ASSERT_LE(std::hypot(x + 0.5 - centre, y + 0.5 - centre), safe) << "front layer outside the mask at " << x << "," << y;
            ++inside;
        }
    }
    EXPECT_GT(inside, front.width * front.height / 10);  // the panda is there
}

INSTANTIATE_TEST_SUITE_P(Densities, LauncherIconTest, ::testing::ValuesIn(kDensities));

TEST(LauncherIconResources, TheAdaptiveIconAndSplashMatchWhatIsBuilt) {
    const fs::path res = fs::path(TWINSTALKS_SOURCE_DIR) / "android/app/src/main/res";
    for (const char* name : {"ic_launcher.xml", "ic_launcher_round.xml"}) {
        const std::string xml = readText(res / "mipmap-anydpi-v26" / name);
        EXPECT_NE(xml.find("@mipmap/ic_launcher_background"), std::string::npos) << name;
        EXPECT_NE(xml.find("@mipmap/ic_launcher_foreground"), std::string::npos) << name;
    }
    // The window shows the splash colour until the first frame: the title's top row.
    const std::string colours = readText(res / "values/colors.xml");
    std::smatch hex;
    ASSERT_TRUE(std::regex_search(colours, hex, std::regex("name=\"splash\">#([0-9a-fA-F]{6})<")));
    const long rgb = std::strtol(hex[1].str().c_str(), nullptr, 16);
    const fs::path posterPath = fs::path(TWINSTALKS_ASSET_DIR) / "poster.png";
    if (!fs::exists(posterPath)) GTEST_SKIP() << "no built poster in " << TWINSTALKS_ASSET_DIR;
    std::string error;
    auto poster = RgbaImage::read(posterPath.string(), &error);
    ASSERT_TRUE(poster) << error;
    const std::uint8_t* top = poster->at(poster->width / 2, 0);
    EXPECT_NEAR(top[0], (rgb >> 16) & 0xff, 8);
    EXPECT_NEAR(top[1], (rgb >> 8) & 0xff, 8);
    EXPECT_NEAR(top[2], rgb & 0xff, 8);
}

}  // namespace
