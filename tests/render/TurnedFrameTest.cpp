// Frames that an atlas stores turned a quarter clockwise are drawn from an upright copy made
// when the texture loads: on screen they must be pixel for pixel what the same frame packed
// upright gives, on phone-sized screens too, mirrored and turned by the node as well.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "RenderFixture.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using namespace rendertest;

namespace {

std::vector<uint32_t> pixelsOf(SDL_Surface* frame) {
    std::vector<uint32_t> out;
    out.reserve(static_cast<size_t>(frame->w) * frame->h);
    for (int y = 0; y < frame->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(frame->pixels) + y * frame->pitch);
        out.insert(out.end(), row, row + frame->w);
    }
    return out;
}

int differingPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.size() != b.size()) return -1;
    int differing = 0;
    for (size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i];
    return differing;
}

std::string format2Plist(const std::string& texture, const std::string& rect, bool rotated) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>"
           "<key>tile.png</key><dict><key>frame</key><string>" + rect +
           "</string><key>offset</key><string>{0,0}</string><key>rotated</key>" +
           (rotated ? "<true/>" : "<false/>") +
           "<key>sourceColorRect</key><string>{{0,0},{7,5}}</string><key>sourceSize</key>"
           "<string>{7,5}</string></dict></dict><key>metadata</key><dict><key>format</key>"
           "<integer>2</integer><key>textureFileName</key><string>" + texture +
           "</string></dict></dict></plist>\n";
}

// A 7x5 frame whose every pixel differs (some translucent), on a texture full of other
// colours, so that a pixel taken from the wrong place, turned the wrong way or from outside
// the frame shows. Written upright at (3,1), or turned clockwise at (1,2).
void writeFixture(const std::string& folder, bool turned) {
    const int wide = turned ? 9 : 12, high = turned ? 12 : 9;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, wide, high, 32, SDL_PIXELFORMAT_RGBA32);
    auto put = [&](int x, int y, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] = SDL_MapRGBA(s->format, r, g, b, a);
    };
    for (int y = 0; y < high; ++y)
        for (int x = 0; x < wide; ++x) put(x, y, 255, 0, 255, 255);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            const Uint8 r = static_cast<Uint8>(30 * x), g = static_cast<Uint8>(50 * y), b = 90;
            const Uint8 a = (x + y) % 3 == 0 ? 128 : 255;
            if (turned)
                put(1 + (5 - 1 - y), 2 + x, r, g, b, a);  // clockwise: column from the right
            else
                put(3 + x, 1 + y, r, g, b, a);
        }
    }
    const std::string name = turned ? "turned" : "upright";
    IMG_SavePNG(s, (folder + "/" + name + ".png").c_str());
    SDL_FreeSurface(s);
    std::ofstream(folder + "/" + name + ".plist")
        << format2Plist(name + ".png", turned ? "{{1,2},{7,5}}" : "{{3,1},{7,5}}", turned);
}

struct Pose {
    const char* name;
    float scale, rotation;
    bool flipX;
};

const Pose kPoses[] = {
    {"plain", 9, 0, false},
    {"mirrored", 9, 0, true},
    {"turned by the node", 9, 90, false},
    {"tilted", 7, 30, false},
};

}  // namespace

class TurnedFrameTest : public RenderTest {
protected:
    // Draws `frame` of `atlas` in the middle of the screen over grey; the frame's pixels.
    std::vector<uint32_t> drawFrom(const std::string& atlas, const std::string& frameName, const Pose& pose) {
        // Both sheets name their frames alike.
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        std::string error;
        EXPECT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas, &error)) << error;
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
        EXPECT_TRUE(frame) << frameName;
        if (!frame) return {};
        EXPECT_FALSE(frame->drawsTurned()) << "drawn from the turned pixels";
        Scene* scene = newScene();
        scene->addChild(ColorLayer::create(Color4B{60, 60, 60, 255}));
        Sprite* sprite = Sprite::createWithSpriteFrame(frame);
        sprite->setPosition(240, 400);
        sprite->setScale(pose.scale);
        sprite->setRotation(pose.rotation);
        sprite->setFlippedX(pose.flipX);
        scene->addChild(sprite);
        draw(scene);
        const auto pixels = pixelsOf(this->frame());
        const uint32_t background = pixels.front();
        EXPECT_NE(std::count(pixels.begin(), pixels.end(), background), static_cast<long>(pixels.size()))
            << "nothing drawn";
        return pixels;
    }
};

TEST_F(TurnedFrameTest, OurFixtureDrawsLikeItsUprightPacking) {
    const std::string folder = outputFolder() + "/turned_fixture";
    std::filesystem::create_directories(folder);
    writeFixture(folder, true);
    writeFixture(folder, false);
    struct Screen { int wide, high; };
    for (const Screen screen : {Screen{480, 800}, Screen{1200, 2000}, Screen{1440, 3200}}) {
        useScreen(screen.wide, screen.high);
        for (const Pose& pose : kPoses) {
            SCOPED_TRACE(std::to_string(screen.wide) + "x" + std::to_string(screen.high) + " " + pose.name);
            const auto upright = drawFrom(folder + "/upright.plist", "tile.png", pose);
            const auto turned = drawFrom(folder + "/turned.plist", "tile.png", pose);
            ASSERT_FALSE(upright.empty());
            EXPECT_EQ(differingPixels(turned, upright), 0);
        }
        keep("turned_fixture_" + std::to_string(screen.wide));
    }
}

TEST_F(TurnedFrameTest, AnotherToolsTurnedFramesDrawLikeOurUprightPackingOfThem) {
    if (!haveTestdata()) GTEST_SKIP() << "no test data at " << TWINSTALKS_TESTDATA_DIR;
    // The same source frames, trimmed alike, packed upright by our packer.
    const std::string ours = outputFolder() + "/upright_sample";
    std::filesystem::remove_all(ours);
    const std::string command = std::string("'") + TWINSTALKS_PACKER + "' --name sample --out '" + ours + "' '" +
                                testdata("atlas/frames-src") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    useScreen(1080, 1920);
    for (const char* name : {"hero/idle_0.png", "props/pole_tall.png", "props/pole_short.png"}) {
        for (const Pose& pose : kPoses) {
            SCOPED_TRACE(std::string(name) + " " + pose.name);
            const auto upright = drawFrom(ours + "/sample.plist", name, pose);
            const auto turned = drawFrom(testdata("atlas/packer-rotated-trimmed.plist"), name, pose);
            ASSERT_FALSE(upright.empty());
            EXPECT_EQ(differingPixels(turned, upright), 0);
        }
    }
    keep("turned_sample_1080");
}
