// The hit boxes the game gives each character fit the pictures drawn for it: inside the
// picture, on the drawn body, and (placed on a stalk) across the climbing panda's path.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "AssetSet.h"
#include "FrameRun.h"

namespace {

constexpr float kScreenWidth = 480;
constexpr float kLeftStalkX = 72;  // where the panda climbs
constexpr float kRightStalkX = 408;
constexpr std::uint8_t kOpaque = 128;

// A box in picture pixels, rows from the top.
struct PixelBox {
    float left, top, right, bottom;
};

// Share of the box's pixels that are drawn (alpha at least half).
double drawnShare(const RgbaImage& image, const PixelBox& box) {
    int x0 = std::max(0, static_cast<int>(box.left)),
        x1 = std::min(image.width, static_cast<int>(box.right));
    int y0 = std::max(0, static_cast<int>(box.top)),
        y1 = std::min(image.height, static_cast<int>(box.bottom));
    if (x1 <= x0 || y1 <= y0) return 0;
    long drawn = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) drawn += image.alpha(x, y) >= kOpaque;
    return static_cast<double>(drawn) /
           (static_cast<double>(box.right - box.left) * (box.bottom - box.top));
}

class CharacterGeometry : public ::testing::Test {
protected:
    void SetUp() override {
        if (!AssetSet::assetFolderExists())
            GTEST_SKIP() << "no built assets in " << TWINSTALKS_ASSET_DIR
                         << " (build the target `assets` first)";
    }
};

// A hit box drawn mostly on empty air makes kills and deaths the player cannot see coming:
// at least half of it is body.
constexpr double kMinDrawnShare = 0.5;

struct EnemyCase {
    const char* kind;
    FrameRun frames;
    // setRectCollision(left, top, width, height), from the picture's top-left corner; a zero
    // width means the game tests the whole picture (its bounding box).
    float left, top, width, height;
    // Placement on a stalk: x on the left stalk, and the gap to the right screen edge on the
    // right one; none for kinds that do not sit on a stalk.
    std::optional<float> stalkInset;
};

const EnemyCase kEnemies[] = {
    {"bird", {"bird_%d.png", 1, 6}, 10, 35, 60, 25, 0},
    {"fox", {"squirrel_%d.png", 1, 7}, 35, 20, 50, 25, std::nullopt},
    {"monkey", {"monkey_%d.png", 1, 8}, 20, 10, 30, 55, 25},
    {"orangutan", {"turtle_%d.png", 1, 12}, 10, 10, 55, 30, 30},
    {"kong", {"kong_%d.png", 1, 8}, 10, 15, 60, 65, 30},
    {"egg, bamboo", {"bacony.png", 0, 0}, 0, 15, 85, 20, 0},
    {"egg, peach", {"bacony1.png", 0, 0}, 0, 30, 95, 20, 0},
    {"egg, chestnut", {"bacony2.png", 0, 0}, 0, 35, 95, 20, 0},
    {"egg, maple", {"bacony3.png", 0, 0}, 0, 25, 95, 20, 0},
    {"snake", {"snake_%d.png", 1, 3}, 0, 20, 150, 20, 0},
    {"caterpillar, peach", {"luoi_%d.png", 0, 4}, 0, 25, 145, 20, 0},
    {"caterpillar, chestnut", {"luoi_%d.png", 10, 14}, 0, 25, 145, 20, 0},
    {"gecko", {"tacke_%d.png", 0, 3}, 0, 20, 145, 20, 0},
    {"watermelon", {"watermelon.png", 0, 0}, 0, 0, 0, 0, std::nullopt},
    {"shield pack", {"shieldpack.png", 0, 0}, 0, 0, 0, 0, 32},
};

TEST_F(CharacterGeometry, EnemyHitBoxesLieOnTheirPictures) {
    for (const EnemyCase& enemy : kEnemies) {
        std::optional<engine::Size> animationSize;
        for (const std::string& name : enemy.frames.names()) {
            SCOPED_TRACE(std::string(enemy.kind) + ": " + name);
            engine::SpriteFrame* frame = AssetSet::get().frame(name);
            ASSERT_NE(frame, nullptr);
            engine::Size size = frame->getOriginalSize();
            // Frames of one top-left anchored animation share one size, or the body jumps.
            if (!animationSize) animationSize = size;
            EXPECT_EQ(size, *animationSize) << "a frame of another size than the first";
            float w = enemy.width > 0 ? enemy.width : size.width;
            float h = enemy.width > 0 ? enemy.height : size.height;
            EXPECT_GE(enemy.left, 0);
            EXPECT_GE(enemy.top, 0);
            EXPECT_LE(enemy.left + w, size.width) << "the hit box sticks out on the right";
            EXPECT_LE(enemy.top + h, size.height) << "the hit box sticks out below";
            double share = drawnShare(AssetSet::get().canvas(name),
                                      {enemy.left, enemy.top, enemy.left + w, enemy.top + h});
            EXPECT_GE(share, kMinDrawnShare) << "the hit box is mostly empty: " << share;
        }
    }
}

// Whatever sits on the panda's stalk must be able to meet it: its hit band (the box is not
// mirrored on the right) crosses the climbing panda's box on both stalks.
TEST_F(CharacterGeometry, EnemiesOnAStalkCrossTheClimbingPandasPath) {
    constexpr float kClimbLeft = -25.5f, kClimbRight = 24.5f;
    for (const EnemyCase& enemy : kEnemies) {
        if (!enemy.stalkInset) continue;
        SCOPED_TRACE(enemy.kind);
        engine::SpriteFrame* frame = AssetSet::get().frame(enemy.frames.names().front());
        ASSERT_NE(frame, nullptr);
        float pictureWidth = frame->getOriginalSize().width;
        float boxWidth = enemy.width > 0 ? enemy.width : pictureWidth;
        for (float x : {*enemy.stalkInset, kScreenWidth - *enemy.stalkInset - pictureWidth}) {
            float pandaX = x < kScreenWidth / 2 ? kLeftStalkX : kRightStalkX;
            float boxLeft = x + enemy.left, boxRight = boxLeft + boxWidth;
            EXPECT_TRUE(boxRight >= pandaX + kClimbLeft && boxLeft <= pandaX + kClimbRight)
                << "placed at x = " << x << " its band " << boxLeft << ".." << boxRight
                << " misses the panda at " << pandaX;
        }
    }
}

// The monkey's melon appears at its open hand: (54, 16) from the top-left of the picture.
TEST_F(CharacterGeometry, ThrownMelonStartsInTheMonkeysHand) {
    const float handX = 54, handY = 16;
    for (const std::string& name : FrameRun{"monkey_%d.png", 1, 8}.names()) {
        SCOPED_TRACE(name);
        engine::SpriteFrame* frame = AssetSet::get().frame(name);
        ASSERT_NE(frame, nullptr);
        EXPECT_LT(handX, frame->getOriginalSize().width);
        EXPECT_LT(handY, frame->getOriginalSize().height);
    }
    // The throw happens as the sixth frame shows; the hand there is drawn.
    const RgbaImage& throwing = AssetSet::get().canvas("monkey_6.png");
    ASSERT_GT(throwing.width, 0);
    EXPECT_GE(drawnShare(throwing, {handX - 4, handY - 4, handX + 4, handY + 4}), kMinDrawnShare);
}

struct PandaCase {
    const char* state;
    FrameRun frames;
    // Hit box around the panda's position, which is the centre of its body picture; y up.
    float left, right, bottom, top;
};

const PandaCase kPanda[] = {
    {"ghost", {"panghost_%d.png", 1, 2}, -30, 10, -33.5f, 36.5f},  // only frames 1-2 are shown
    {"savage", {"pansavage_%d.png", 1, 9}, -40, 20, -13, 87},
    {"climbing", {"panclimb_%d.png", 1, 8}, -25.5f, 24.5f, -7.5f, 27.5f},
    {"leaping", {"panjump_%d.png", 1, 8}, -31.5f, 31.5f, -31.5f, 31.5f},
    {"storm", {"panstorm_%d.png", 1, 6}, -51, 25, -40, 50},
};

TEST_F(CharacterGeometry, PandaHitBoxesLieOnTheBodyOfTheirState) {
    for (const PandaCase& panda : kPanda) {
        for (const std::string& name : panda.frames.names()) {
            SCOPED_TRACE(std::string(panda.state) + ": " + name);
            engine::SpriteFrame* frame = AssetSet::get().frame(name);
            ASSERT_NE(frame, nullptr);
            engine::Size size = frame->getOriginalSize();
            float cx = size.width / 2, cy = size.height / 2;
            PixelBox box{cx + panda.left, cy - panda.top, cx + panda.right, cy - panda.bottom};
            EXPECT_GE(box.left, 0) << "the box sticks out on the left";
            EXPECT_LE(box.right, size.width) << "the box sticks out on the right";
            EXPECT_GE(box.top, 0) << "the box sticks out above";
            EXPECT_LE(box.bottom, size.height) << "the box sticks out below";
            EXPECT_GE(drawnShare(AssetSet::get().canvas(name), box), kMinDrawnShare)
                << "the box is mostly empty";
        }
    }
}

}  // namespace
