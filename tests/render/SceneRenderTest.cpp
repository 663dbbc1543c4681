// What a player would see of the scene graph's drawing: atlas frames upright, mirrored,
// faded and turned; colour layers; labels on their baseline; render textures; batching.
#include <cmath>
#include <fstream>
#include <optional>

#include "RenderFixture.h"
#include "tests/render/gallery/GalleryLayer.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using namespace rendertest;

namespace {

struct Box {
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive, screen pixels (y down)
    // The default box counts as empty because its right edge, -1, lies left of 0.
    bool empty() const { return right < left; }
};

// Alpha is ignored: the stage's black and a black pixel of a sprite look the same here, so the
// bounds hold only for content whose outer pixels are not black.
bool isBackground(const Pixel& p) { return p.r == 0 && p.g == 0 && p.b == 0; }
bool isMarkerRed(const Pixel& p) { return p.r >= 245 && p.g <= 10 && p.b <= 10; }

// Bounds of everything not black.
Box contentBox(SDL_Surface* frame) {
    // The box starts inside out, so the first pixel found sets all four sides. A black frame
    // leaves right at -1, below left, and empty() reports it.
    Box box{frame->w, frame->h, -1, -1};
    for (int y = 0; y < frame->h; ++y)
        for (int x = 0; x < frame->w; ++x)
            if (!isBackground(pixelAt(frame, x, y))) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };

const char* cornerName(Corner c) {
    switch (c) {
        case Corner::TopLeft: return "top-left";
        case Corner::TopRight: return "top-right";
        case Corner::BottomLeft: return "bottom-left";
        case Corner::BottomRight: return "bottom-right";
    }
    return "?";
}

// Which corners of `box` hold the red marker (looked for a little inside each corner).
std::vector<Corner> markedCorners(SDL_Surface* frame, const Box& box, int inset) {
    std::vector<Corner> found;
    // The inset must stay inside the marker. At scale 4 the 2x2 marker covers 8x8 screen pixels,
    // so an inset of 2 reads its third pixel in from both sides.
    const struct { Corner corner; int x, y; } probes[] = {
        {Corner::TopLeft, box.left + inset, box.top + inset},
        {Corner::TopRight, box.right - inset, box.top + inset},
        {Corner::BottomLeft, box.left + inset, box.bottom - inset},
        {Corner::BottomRight, box.right - inset, box.bottom - inset},
    };
    // Every match is returned, not just the first, so a caller can tell a missing marker from one
    // that shows at several corners.
    for (const auto& probe : probes)
        if (isMarkerRed(pixelAt(frame, probe.x, probe.y))) found.push_back(probe.corner);
    return found;
}

std::string writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

}  // namespace

class SceneRenderTest : public RenderTest {
protected:
    void loadAtlas(const char* name) {
        std::string error;
        // A failed ASSERT leaves only this helper, not the test that called it, which is why
        // callers check HasFatalFailure() straight after.
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sampleSheet(name), &error)) << error;
    }
};

// Every source frame has a red 2x2 marker at the top-left of its content. Drawn at scale 4,
// the marker must end up where the node's flip and turn put the top-left corner.
TEST_F(SceneRenderTest, AtlasFramesLandUprightWithTheirMarkerWhereTheNodePutsIt) {
    struct Case {
        const char* atlas;
        const char* frame;
        bool flipX, flipY;
        float rotation;
        Corner expected;
        int contentWide, contentHigh;  // the opaque content of the source frame, in pixels
    };
    // Positive rotation turns clockwise: 90 carries the top-left marker to the top-right and -90
    // to the bottom-left. Content sizes are given before any turn, and the same frames are
    // expected to look alike from the turned, trimmed sheet and from the plain one.
    const Case cases[] = {
        {"sample-turned-trimmed.plist", "hero/idle_0.png", false, false, 0, Corner::TopLeft, 28, 42},
        {"sample-turned-trimmed.plist", "props/pole_tall.png", false, false, 0, Corner::TopLeft, 7, 90},
        {"sample-turned-trimmed.plist", "props/pole_short.png", false, false, 0, Corner::TopLeft, 8, 57},
        {"sample-turned-trimmed.plist", "ui/banner.png", false, false, 0, Corner::TopLeft, 90, 10},
        {"sample-turned-trimmed.plist", "hero/idle_0.png", true, false, 0, Corner::TopRight, 28, 42},
        {"sample-turned-trimmed.plist", "hero/idle_0.png", false, true, 0, Corner::BottomLeft, 28, 42},
        {"sample-turned-trimmed.plist", "hero/idle_0.png", true, true, 0, Corner::BottomRight, 28, 42},
        {"sample-turned-trimmed.plist", "hero/idle_0.png", false, false, 90, Corner::TopRight, 28, 42},
        {"sample-turned-trimmed.plist", "hero/idle_0.png", false, false, 180, Corner::BottomRight, 28, 42},
        {"sample-turned-trimmed.plist", "ui/banner.png", false, false, 90, Corner::TopRight, 90, 10},
        {"sample-turned-trimmed.plist", "ui/banner.png", false, false, -90, Corner::BottomLeft, 90, 10},
        {"sample-plain.plist", "hero/idle_0.png", false, false, 0, Corner::TopLeft, 28, 42},
        {"sample-plain.plist", "ui/banner.png", true, false, 0, Corner::TopRight, 90, 10},
    };
    int index = 0;
    for (const Case& c : cases) {
        const std::string label = std::string(c.atlas) + " " + c.frame + (c.flipX ? " flipX" : "") +
                                  (c.flipY ? " flipY" : "") + " rotation " + std::to_string(int(c.rotation));
        SCOPED_TRACE(label);
        // This empties the frame and texture caches. Both sheets name a hero/idle_0.png, so a
        // frame left from the previous case could stand in for the one under test. The atlas must
        // therefore be loaded after it.
        useScreen(480, 800);
        loadAtlas(c.atlas);
        if (HasFatalFailure() || IsSkipped()) return;
        Scene* scene = newScene();
        Sprite* sprite = Sprite::createWithSpriteFrameName(c.frame);
        ASSERT_TRUE(sprite);
        sprite->setPosition(240, 400);
        sprite->setScale(4);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        sprite->setRotation(c.rotation);
        scene->addChild(sprite);
        draw(scene);
        keep("frame_marker_" + std::to_string(index++));

        const Box box = contentBox(frame());
        ASSERT_FALSE(box.empty()) << "nothing drawn";
        // The sign is dropped first, so -90 counts as a quarter turn like 90, while 180 leaves a
        // remainder of 0 and keeps width and height as they are.
        const bool quarterTurn = std::fmod(std::fabs(c.rotation), 180.0f) == 90.0f;
        // The upright hero measures 4 * 28 = 112 by 4 * 42 = 168 pixels; the banner on its side is
        // 40 wide and 360 high.
        EXPECT_EQ(box.right - box.left + 1, 4 * (quarterTurn ? c.contentHigh : c.contentWide));
        EXPECT_EQ(box.bottom - box.top + 1, 4 * (quarterTurn ? c.contentWide : c.contentHigh));
        const std::vector<Corner> marked = markedCorners(frame(), box, 2);
        // Fatal, because the next check reads marked[0].
        ASSERT_EQ(marked.size(), 1u) << "marker corners found: " << marked.size();
        EXPECT_EQ(marked[0], c.expected) << "marker at " << cornerName(marked[0]) << ", expected "
                                         << cornerName(c.expected);
    }
}

TEST_F(SceneRenderTest, TrimmedFrameKeepsItsPlaceInTheUntrimmedCanvas) {
    loadAtlas("sample-turned-trimmed.plist");
    if (HasFatalFailure() || IsSkipped()) return;
    // hero/idle_0.png: a 40x48 canvas with its content at (6,4) 28x42, y down.
    Scene* scene = newScene();
    Sprite* sprite = Sprite::createWithSpriteFrameName("hero/idle_0.png");
    ASSERT_TRUE(sprite);
    // The anchor refers to the untrimmed canvas, so (100, 200) is the canvas's corner and the
    // content starts further in. If trimming shifted the anchor, the box would move by the cut
    // margin.
    sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    sprite->setPosition(100, 200);
    sprite->setScale(2);
    scene->addChild(sprite);
    draw(scene);
    const Box box = contentBox(frame());
    // Canvas top-left on screen: x = 100*1, y = 800 - (200 + 96).
    EXPECT_EQ(box.left, 100 + 6 * 2);
    // The canvas is 48 * 2 = 96 high, so its top is at row 504 and the content, 4 source pixels
    // lower, starts at 512. On the left the margin of 6 gives 112.
    EXPECT_EQ(box.top, 800 - 296 + 4 * 2);
    EXPECT_EQ(box.right - box.left + 1, 28 * 2);
    EXPECT_EQ(box.bottom - box.top + 1, 42 * 2);
}

TEST_F(SceneRenderTest, HalfFadedSpriteIsHalfBlendedOverWhatIsBehind) {
    loadAtlas("sample-plain.plist");
    if (HasFatalFailure() || IsSkipped()) return;
    // Each call builds a fresh scene with the same blue backdrop, so opacity is the only
    // difference between the two pixels compared.
    auto render = [&](uint8_t opacity) {
        Scene* scene = newScene();
        scene->addChild(ColorLayer::create(Color4B{0, 0, 200, 255}));
        Sprite* coin = Sprite::createWithSpriteFrameName("items/coin.png");  // fully opaque
        coin->setPosition(240, 400);
        coin->setScale(4);
        coin->setOpacity(opacity);
        scene->addChild(coin);
        draw(scene);
        return atDesign(240, 400);
    };
    const Pixel solid = render(255);
    const Pixel half = render(128);
    keep("half_faded");
    // The sprite's share is 128 / 255, about 0.502, which leaves about 99.6 of the backdrop's 200
    // blue. The expected values are cut to whole numbers, and the tolerance of 3 takes up that
    // rounding and the blend's own.
    const float a = 128 / 255.0f;
    EXPECT_TRUE(near(half, int(solid.r * a + 0 * (1 - a)), int(solid.g * a + 0 * (1 - a)),
                     int(solid.b * a + 200 * (1 - a)), 3))
        << "solid " << solid << " half " << half;
}

TEST_F(SceneRenderTest, ColorLayerShowsItsColourBlendedByItsOpacity) {
    struct Case { Color4B color; int r, g, b; };
    // Over black a channel comes out as colour * alpha / 255, so white at alpha 100 gives 100, and
    // alpha 0 leaves the black untouched whatever the colour.
    const Case cases[] = {
        {{10, 200, 30, 255}, 10, 200, 30},
        {{255, 255, 255, 100}, 100, 100, 100},  // over black
        {{255, 0, 0, 0}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.color.a));
        Scene* scene = newScene();
        ColorLayer* layer = ColorLayer::create(c.color, 200, 100);
        // A layer is placed by its bottom-left corner, so this one spans x 100 to 300 and y 100 to
        // 200. The first probe is its centre, the second 50 units left of its edge.
        layer->setPosition(100, 100);
        scene->addChild(layer);
        draw(scene);
        EXPECT_TRUE(near(atDesign(200, 150), c.r, c.g, c.b, 2)) << atDesign(200, 150);
        EXPECT_TRUE(near(atDesign(50, 150), 0, 0, 0)) << "outside the layer";
    }
    keep("color_layer");
}

// A font made here: one white page, 'A' standing on the baseline, '.' a dot on it, 'g' with
// a descender. Lines are 16 high with the baseline 12 below the line top.
TEST_F(SceneRenderTest, LabelGlyphsSitOnTheBaseline) {
    const std::string folder = outputFolder() + "/tinyfont";
    std::filesystem::create_directories(folder);
    // The page is white all over, so each glyph draws as a solid block of its cell's size, and its
    // edges can be read from the rows of white alone.
    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, 32, 16, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(page, nullptr, SDL_MapRGBA(page->format, 255, 255, 255, 255));
    ASSERT_EQ(IMG_SavePNG(page, (folder + "/tiny.png").c_str()), 0);
    SDL_FreeSurface(page);
    // A glyph reaches yoffset + height below the line top. 'A' gives 2 + 10 and '.' 10 + 2, both
    // 12 and so on the base, while 'g' gives 4 + 12 = 16, four units below it.
    const std::string fnt = writeFile(folder + "/tiny.fnt",
        "info face=\"Tiny\" size=16\n"
        "common lineHeight=16 base=12 scaleW=32 scaleH=16 pages=1\n"
        "page id=0 file=\"tiny.png\"\n"
        "chars count=3\n"
        "char id=65 x=0 y=0 width=8 height=10 xoffset=0 yoffset=2 xadvance=10 page=0\n"
        "char id=46 x=10 y=0 width=4 height=2 xoffset=0 yoffset=10 xadvance=6 page=0\n"
        "char id=103 x=16 y=0 width=6 height=12 xoffset=0 yoffset=4 xadvance=8 page=0\n");

    Scene* scene = newScene();
    Label* label = Label::createWithBMFont(fnt, "A.g");
    ASSERT_TRUE(label);
    label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    label->setPosition(100, 100);
    // One font unit becomes four pixels. With advances of 10 and 6, '.' starts at x 100 + 40 = 140
    // and 'g' at 140 + 24 = 164.
    label->setScale(4);
    scene->addChild(label);
    draw(scene);
    keep("label_baseline");

    // Bottom and top rows of white in the columns of each glyph.
    auto rows = [&](int fromX, int toX) {
        // Columns without white return the frame's height and -1, values that no expectation below
        // accepts.
        int top = frame()->h, bottom = -1;
        for (int x = fromX; x <= toX; ++x)
            for (int y = 0; y < frame()->h; ++y)
                if (near(at(x, y), 255, 255, 255, 0)) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return std::pair(top, bottom);
    };
    // Each range stays a pixel or so inside its glyph, so a neighbour or a soft edge cannot add
    // rows: 'A' covers columns 100 to 131 and is scanned from 101 to 130.
    const auto [aTop, aBottom] = rows(100 + 1, 100 + 30);   // 'A': x 0..8 units
    const auto [dotTop, dotBottom] = rows(140 + 1, 140 + 14);  // '.': from x 10
    const auto [gTop, gBottom] = rows(164 + 1, 164 + 22);   // 'g': from x 16
    // The line's bottom is at design y 100; the baseline 16 - 12 = 4 font units above it.
    const int baselineRow = 800 - (100 + 4 * 4);  // first row below the baseline
    // The baseline row works out as 800 - 116 = 684, so 'A' and '.' must both end on row 683.
    EXPECT_EQ(aBottom, baselineRow - 1);
    EXPECT_EQ(dotBottom, baselineRow - 1);
    // The top of 'A' is 16 - 2 = 14 units above the line's bottom: row 800 - 156 = 644, which
    // makes 40 rows down to 683.
    EXPECT_EQ(aTop, 800 - (100 + 14 * 4)) << "'A' is 10 high";
    EXPECT_EQ(dotTop, baselineRow - 2 * 4);
    // Four units of descender are 16 pixels, so 'g' ends on row 699, the last one above the line's
    // bottom at row 700.
    EXPECT_EQ(gBottom, baselineRow - 1 + 4 * 4) << "the descender goes 4 units below";
    EXPECT_EQ(gTop, aTop + 2 * 4);
}

TEST_F(SceneRenderTest, RenderTextureShowsWhatWasDrawnIntoItUpright) {
    struct Case { int wide, high; };
    // The second screen has 1.5 pixels per design unit, so a capture that mixed up pixels and
    // design units would pass at 480 and fail at 720.
    for (const Case& screen : {Case{480, 800}, Case{720, 1280}}) {
        SCOPED_TRACE(screen.wide);
        useScreen(screen.wide, screen.high);
        Scene* scene = newScene();
        RenderTexture* capture = RenderTexture::create(120, 80);
        ASSERT_TRUE(capture);
        capture->setPosition(300, 500);
        scene->addChild(capture);
        draw(scene);  // on the stage, so begin/end find the renderer drawing

        // Top half green, bottom half blue, drawn only into the texture.
        RefPtr<Node> picture = Node::create();
        // The two colours make a picture drawn upside down visible: y points up, so the layer at y
        // 40 is the upper half.
        ColorLayer* top = ColorLayer::create(Color4B{0, 255, 0, 255}, 120, 40);
        top->setPosition(0, 40);
        picture->addChild(top);
        picture->addChild(ColorLayer::create(Color4B{0, 0, 255, 255}, 120, 40));
        // What is visited between begin and end goes into the texture instead of the screen.
        // `picture` is never added to the scene, so this visit is the only time it is drawn.
        capture->beginWithClear(0, 0, 0, 255);
        picture->visit();
        capture->end();
        EXPECT_EQ(capture->getRenderCount(), 1);

        // The frame drawn earlier came before the capture had content; a second one is needed to
        // bring the texture to the screen.
        Stage::getInstance()->mainLoop(Stage::getInstance()->getAnimationInterval());
        keep("render_texture_" + std::to_string(screen.wide));
        // The render texture is centred on (300, 500) and spans 120 x 80.
        EXPECT_TRUE(near(atDesign(300, 530), 0, 255, 0)) << atDesign(300, 530);
        // The texture covers x 240 to 360 and y 460 to 540, so the probes at y 530 and 470 fall in
        // its upper and lower halves, and x 245 and 230 lie on either side of its left edge.
        EXPECT_TRUE(near(atDesign(300, 470), 0, 0, 255)) << atDesign(300, 470);
        EXPECT_TRUE(near(atDesign(245, 470), 0, 0, 255)) << "left edge " << atDesign(245, 470);
        EXPECT_TRUE(near(atDesign(230, 470), 0, 0, 0)) << "outside " << atDesign(230, 470);
        // Drawn straight to the stage, the picture would lie at the origin, 120 x 80 units, with
        // (60, 60) inside its green half.
        EXPECT_TRUE(near(atDesign(60, 60), 0, 0, 0)) << "the picture itself was never on screen";
    }
}

TEST_F(SceneRenderTest, SpritesOfOneAtlasTakeOneDrawCallWhateverTheirNumber) {
    loadAtlas("sample-turned-trimmed.plist");
    if (HasFatalFailure() || IsSkipped()) return;
    const char* frames[] = {"hero/idle_0.png", "items/coin.png", "props/pole_tall.png", "ui/banner.png"};
    for (int count : {1, 50, 500}) {
        SCOPED_TRACE(count);
        Scene* scene = newScene();
        for (int i = 0; i < count; ++i) {
            Sprite* sprite = Sprite::createWithSpriteFrameName(frames[i % 4]);
            // Twenty sprites to a row: 500 of them make 25 rows, the last at y 24 * 30 = 720,
            // still on the 800-high screen.
            sprite->setPosition(static_cast<float>(i % 20) * 24, static_cast<float>(i / 20) * 30);
            // Upright and flipped: the software renderer draws a turned sprite on its own,
            // as one turned copy, which costs it far less than the batch's triangles would.
            sprite->setFlippedX(i % 3 == 1);
            // Opacity runs from 128 to 255 without overflowing the byte. Differing opacities, like
            // differing frames and flips, must not split the batch.
            sprite->setOpacity(static_cast<uint8_t>(128 + i % 128));
            scene->addChild(sprite);
        }
        draw(scene);
        EXPECT_EQ(Stage::getInstance()->getDrawCallCount(), 1);
        // The quad count shows that the single call really holds every sprite, rather than a few
        // of them.
        EXPECT_EQ(_renderer->getQuadCount(), count);
    }
    // A colour layer between two runs of the atlas splits it: three calls.
    Scene* scene = newScene();
    // The coins share an atlas, yet they cannot be merged: the layer has to cover the first and
    // lie under the second.
    scene->addChild(Sprite::createWithSpriteFrameName("items/coin.png"));
    scene->addChild(ColorLayer::create(Color4B{0, 0, 0, 100}));
    scene->addChild(Sprite::createWithSpriteFrameName("items/coin.png"));
    draw(scene);
    EXPECT_EQ(Stage::getInstance()->getDrawCallCount(), 3);
}

TEST_F(SceneRenderTest, GalleryShowsEveryFeatureAtOnce) {
    ASSERT_TRUE(twinstalks::GalleryLayer::loadSheets());
    const std::string assets = TWINSTALKS_ASSET_DIR;
    // The search paths belong to a singleton that cleanEngine() does not reset, so they are
    // cleared by hand below. No ASSERT stands in between, as an early return would leave them set
    // for later tests.
    FileUtils::getInstance()->setSearchPaths({assets});
    Scene* scene = twinstalks::GalleryLayer::createScene();
    // The cast is unchecked: it relies on createScene() putting the gallery layer first among the
    // scene's children.
    auto* gallery = static_cast<twinstalks::GalleryLayer*>(scene->getChildren().front().get());
    draw(scene);  // the first frame captures the top row
    Stage::getInstance()->mainLoop(Stage::getInstance()->getAnimationInterval());
    keep("gallery");
    FileUtils::getInstance()->setSearchPaths({});

    EXPECT_TRUE(near(at(2, 2), 24, 44, 64)) << "background " << at(2, 2);
    ASSERT_TRUE(gallery->getCapture());
    // Two frames have been drawn by now, so a count of 1 also shows that the capture is not made
    // anew each frame.
    EXPECT_EQ(gallery->getCapture()->getRenderCount(), 1);
    // The held button shows its darker pressed picture; the other one its normal picture.
    MenuItemSprite* speed = gallery->getSpeedButton();
    ASSERT_TRUE(speed);
    // Both probes sit 30 units right of their button's centre. The held button is expected 200
    // units to the left of this one, so moving either in the gallery means changing the offset
    // here.
    const Vec2 normalSpot = speed->getPosition() + Vec2(30, 0);
    const Vec2 heldSpot = normalSpot - Vec2(200, 0);
    const Pixel normal = atDesign(normalSpot.x, normalSpot.y);
    const Pixel held = atDesign(heldSpot.x, heldSpot.y);
    // The three channels are added up and must differ by more than 100 in total, so small
    // differences in blending cannot pass for the pressed picture.
    EXPECT_GT(normal.r + normal.g + normal.b, held.r + held.g + held.b + 100)
        << "normal " << normal << " held " << held;
}
