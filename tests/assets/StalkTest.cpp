// The stalk segments tile into one endless stalk, and the stalk is where the climbers grip it.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "AssetSet.h"
#include "FrameRun.h"

namespace {

constexpr std::uint8_t kOpaque = 128;
constexpr int kSegmentWidth = 64;
constexpr int kSegmentHeight = 200;
constexpr int kOverlap = 5;  // the stalk stacks segments 195 apart
// The character art grips a stalk whose inner edge is 44 units from the screen edge.
constexpr int kGripEdge = 38;  // the stalk body's inner edge; knots (40 wide) bulge past it

// A season's art set: its stalk segments and the first digit of its knot frames.
struct Season {
    const char* name;
    char knotSet;
    friend void PrintTo(const Season& s, std::ostream* out) { *out << s.name; }
};

const Season kSeasons[] = {{"bamboo", '0'}, {"peach", '1'}, {"chestnut", '2'}, {"phong", '3'}};

class StalkTest : public ::testing::TestWithParam<Season> {
protected:
    void SetUp() override {
        if (!AssetSet::assetFolderExists())
            GTEST_SKIP() << "no built assets in " << TWINSTALKS_ASSET_DIR
                         << " (build the target `assets` first)";
    }
    std::string segment(const char* side) const {
        return std::string(GetParam().name) + "_" + side + ".png";
    }
};

// The end of the solid run that starts at the screen edge, in units from that edge.
int bodyDepth(const RgbaImage& image, int row, bool fromLeft) {
    int depth = 0;
    while (depth < image.width) {
        int x = fromLeft ? depth : image.width - 1 - depth;
        if (image.alpha(x, row) < kOpaque) break;
        ++depth;
    }
    return depth;
}

TEST_P(StalkTest, SegmentsAre64By200AndTheirEndsMatch) {
    for (const char* side : {"left", "right"}) {
        SCOPED_TRACE(segment(side));
        engine::SpriteFrame* frame = AssetSet::get().frame(segment(side));
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getOriginalSize(), engine::Size(kSegmentWidth, kSegmentHeight));
        const RgbaImage& image = AssetSet::get().canvas(segment(side));
        ASSERT_EQ(image.height, kSegmentHeight);
        const size_t rowBytes = static_cast<size_t>(image.width) * 4;
        for (int row = 0; row < kOverlap; ++row) {
            const int under = kSegmentHeight - kOverlap + row;
            EXPECT_TRUE(
                std::equal(image.at(0, row), image.at(0, row) + rowBytes, image.at(0, under)))
                << "row " << row << " differs from row " << under << ", which it covers";
        }
    }
}

TEST_P(StalkTest, BodyReachesTheEdgeTheClimbersGrip) {
    for (const char* side : {"left", "right"}) {
        SCOPED_TRACE(segment(side));
        const RgbaImage& image = AssetSet::get().canvas(segment(side));
        ASSERT_EQ(image.width, kSegmentWidth);
        int depth = bodyDepth(image, kSegmentHeight / 2, std::string(side) == "left");
        EXPECT_GE(depth, kGripEdge - 2) << "the stalk's inner edge on row 100";
        EXPECT_LE(depth, kGripEdge + 4) << "the stalk's inner edge on row 100";
    }
}

// Leaves must end inside the picture; anything touching its inner edge is cut off on screen.
TEST_P(StalkTest, NothingIsCutOffAtTheInnerEdge) {
    for (const char* side : {"left", "right"}) {
        SCOPED_TRACE(segment(side));
        const RgbaImage& image = AssetSet::get().canvas(segment(side));
        ASSERT_EQ(image.width, kSegmentWidth);
        int column = std::string(side) == "left" ? image.width - 1 : 0;
        int touched = 0, firstRow = -1;
        for (int y = 0; y < image.height; ++y)
            if (image.alpha(column, y) > 0 && touched++ == 0) firstRow = y;
        EXPECT_EQ(touched, 0) << "drawn at the inner edge on " << touched << " rows, from row "
                              << firstRow;
    }
}

RgbaImage mirrored(const RgbaImage& image) {
    RgbaImage out = RgbaImage::blank(image.width, image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            std::copy_n(image.at(image.width - 1 - x, y), 4, out.at(x, y));
    return out;
}

// Rows drawn in one column of a picture.
int drawnRows(const RgbaImage& image, int column) {
    int rows = 0;
    for (int y = 0; y < image.height; ++y) rows += image.alpha(column, y) >= kOpaque;
    return rows;
}

// A knot is a ring round the stalk. As the game shows it on the left stalk (the first
// variant as drawn, the second mirrored) it runs on past the screen edge, stands out past the
// body and ends in a rounded bulge, not in a cut.
TEST_P(StalkTest, KnotsBulgePastTheBody) {
    int body = bodyDepth(AssetSet::get().canvas(segment("left")), kSegmentHeight / 2, true);
    for (const char variant : {'1', '2'}) {
        std::string name = std::string("knot_") + GetParam().knotSet + variant + ".png";
        SCOPED_TRACE(name);
        const RgbaImage& drawn = AssetSet::get().canvas(name);
        ASSERT_GT(drawn.width, 0);
        const RgbaImage shown = variant == '2' ? mirrored(drawn) : drawn;
        int widest = 0;
        for (int y = 0; y < shown.height; ++y) widest = std::max(widest, bodyDepth(shown, y, true));
        EXPECT_GT(widest, body + 1) << "the knot's ring ends inside the stalk";
        ASSERT_GT(widest, 0);
        EXPECT_GT(drawnRows(shown, 0), drawnRows(shown, widest - 1))
            << "the ring is cut off inside the stalk and rounded at the screen edge";
    }
}

INSTANTIATE_TEST_SUITE_P(Seasons, StalkTest, ::testing::ValuesIn(kSeasons),
                         [](const auto& info) { return std::string(info.param.name); });

// Where a climber's picture reaches the stalk on the left side of the screen (the game
// mirrors every one of them for the right side).
struct Climber {
    const char* what;
    FrameRun frames;
    float x;        // left edge of the picture on the screen
    bool mirrored;  // drawn for the right stalk
};

const Climber kClimbers[] = {
    {"panda", {"panclimb_%d.png", 1, 8}, 72 - 50, false},         // 100 wide, centred at 72
    {"savage panda", {"pansavage_%d.png", 1, 9}, 67 - 80, true},  // 160 wide, at 480 - 413
    {"monkey", {"monkey_%d.png", 1, 8}, 25, false},
    {"orangutan", {"turtle_%d.png", 1, 12}, 30, false},
    {"kong", {"kong_%d.png", 1, 8}, 30, false},
};

// The leftmost drawn column of a picture (of its mirror image when `mirrored`).
int leftmostDrawn(const RgbaImage& picture, bool mirrored) {
    int reach = picture.width;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < reach; ++x)
            if (picture.alpha(mirrored ? picture.width - 1 - x : x, y) >= kOpaque) {
                reach = x;
                break;
            }
    return reach;
}

// A climber whose hands end at the stalk's outline floats beside it. Every one is drawn
// with its hands round the grip line, so in every frame they overlap the body by a good part
// of a paw. (The stalk cannot swallow them: its edge is held near the grip line above.)
TEST(StalkGrip, ClimbersHoldOnToTheStalkBody) {
    if (!AssetSet::assetFolderExists())
        GTEST_SKIP() << "no built assets in " << TWINSTALKS_ASSET_DIR;
    constexpr float kMinGrip = 4;
    for (const Season& season : kSeasons) {
        const RgbaImage& stalk = AssetSet::get().canvas(std::string(season.name) + "_left.png");
        ASSERT_GT(stalk.width, 0);
        const float edge = static_cast<float>(bodyDepth(stalk, kSegmentHeight / 2, true));
        for (const Climber& climber : kClimbers) {
            SCOPED_TRACE(std::string(season.name) + " stalk, " + climber.what);
            float loosest = -1e9f;  // the frame whose hands reach least far
            for (const std::string& name : climber.frames.names()) {
                const RgbaImage& picture = AssetSet::get().canvas(name);
                ASSERT_GT(picture.width, 0) << name;
                loosest = std::max(loosest, climber.x + static_cast<float>(leftmostDrawn(
                                                            picture, climber.mirrored)));
            }
            EXPECT_GE(edge - loosest, kMinGrip)
                << "its hands reach only x = " << loosest << "; the stalk ends at " << edge;
        }
    }
}

}  // namespace
