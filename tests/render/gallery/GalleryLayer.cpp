/*
 * Builds one fixed screen of the engine's drawing features, most of it placed by distances from
 * the top of the visible area. loadSheets() has to run before the layer is created, because init()
 * asks for its sprites by frame name; a sprite that cannot be made is left out and the rest still
 * appears. init() also schedules one later call of capture(), which draws the top row a second
 * time into a render texture. The layer keeps plain pointers to the row, the texture and the speed
 * button, while the node tree holds the objects themselves.
 */
#include "tests/render/gallery/GalleryLayer.h"

#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Stage.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace twinstalks {

using namespace engine;

namespace {

constexpr float TOP_ROW_FROM_TOP = 260;
// Serves as both the texture's height and the height of the band copied into it, so the two must
// stay one value. The band reaches 65 above and 65 below the row's origin.
constexpr float CAPTURE_HIGH = 130;
constexpr float SLOW_TIME_SCALE = 0.5f;

// Gives null when the frame cannot be made, so callers test the result or hand it to addIfMade().
Sprite* frameSprite(const char* frame, float x, float y, float scale) {
    Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
    if (!sprite) return nullptr;
    sprite->setPosition(x, y);
    sprite->setScale(scale);
    return sprite;
}

void addIfMade(Node* parent, Node* child) {
    if (child) parent->addChild(child);
}

}  // namespace

std::string GalleryLayer::atlasFile() {
#ifdef TWINSTALKS_SAMPLE_SHEET_DIR
    return std::string(TWINSTALKS_SAMPLE_SHEET_DIR) + "/sample-turned-trimmed.plist";
#else
    return "sample-turned-trimmed.plist";
#endif
}

bool GalleryLayer::loadSheets() {
    return SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlasFile());
}

Scene* GalleryLayer::createScene() {
    Scene* scene = Scene::create();
    // If the layer fails to build, the caller still gets a scene, only an empty one.
    if (GalleryLayer* layer = create()) scene->addChild(layer);
    return scene;
}

GalleryLayer* GalleryLayer::create() {
    GalleryLayer* layer = new GalleryLayer();
    if (!layer->init()) {
        // Gives up the reference that new created. On success autorelease() passes it to the pool
        // instead, so the layer lasts only if a parent takes it.
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool GalleryLayer::init() {
    if (!Layer::init()) return false;
    setName("GalleryLayer");
    const Size visible = Stage::getInstance()->getVisibleSize();
    const float top = visible.height;

    addChild(ColorLayer::create(Color4B{24, 44, 64, 255}));
    if (ColorLayer* patch = ColorLayer::create(Color4B{220, 80, 40, 255}, 140, 70)) {
        patch->setPosition(20, top - 110);
        addChild(patch);
    }
    if (ColorLayer* veil = ColorLayer::create(Color4B{255, 255, 255, 100}, 140, 70)) {
        // Half the patch's size to the right (70 of 140) and down (35 of 70), so a quarter of the
        // patch shows through the translucent veil.
        veil->setPosition(90, top - 145);
        addChild(veil);
    }

    // The row the render texture captures: the frame stored turned in the atlas, plain,
    // mirrored, half faded and turned by the node.
    Node* row = Node::create();
    row->setPosition(0, top - TOP_ROW_FROM_TOP);
    addChild(row);
    _topRow = row;
    addIfMade(row, frameSprite("hero/idle_0.png", 70, 0, 2));
    if (Sprite* flipped = frameSprite("hero/idle_0.png", 170, 0, 2)) {
        flipped->setFlippedX(true);
        row->addChild(flipped);
    }
    if (Sprite* faded = frameSprite("hero/idle_0.png", 270, 0, 2)) {
        faded->setOpacity(128);
        row->addChild(faded);
    }
    if (Sprite* turned = frameSprite("hero/idle_1.png", 380, 0, 2)) {
        turned->setRotation(30);
        row->addChild(turned);
    }

    const float second = top - 400;
    addIfMade(this, frameSprite("props/pole_tall.png", 50, second, 1.5f));
    addIfMade(this, frameSprite("ui/banner.png", 200, second, 2));
    if (Sprite* leaf = frameSprite("fx/leaf.png", 330, second, 3)) {
        leaf->setBlendMode(BlendMode::Additive);
        addChild(leaf);
    }
    if (Sprite* coin = frameSprite("items/coin.png", 420, second, 3)) {
        // A whole turn every 2 seconds ends at the angle it began with, so the repeat has no
        // visible jump.
        if (RotateBy* spin = RotateBy::create(2, 360)) coin->runAction(RepeatForever::create(spin));
        addChild(coin);
    }

    if (FileUtils::getInstance()->isFileExist(FONT_FILE)) {
        if (Label* label = Label::createWithBMFont(FONT_FILE, "GALLERY 0123", TextHAlignment::Center)) {
            label->setPosition(240, top - 455);
            label->setColor(Color3B{255, 240, 160});
            label->setScale(0.6f);
            addChild(label);
        }
    }

    if (RenderTexture* capture = RenderTexture::create(visible.width, CAPTURE_HIGH)) {
        capture->setPosition(240, 215);
        capture->setScale(0.6f);
        addChild(capture);
        _capture = capture;
        // Deferred to the scheduler because capture() does nothing unless the renderer is drawing.
        // The this-> is needed: the local variable named capture hides the method here.
        scheduleOnce([this](float) { this->capture(); }, 0, "capture");
    }

    // Buttons: one held down to show its pressed picture, one that toggles slow motion.
    auto button = [](const Color3B& pressedTint, MenuItem::Callback callback) -> MenuItemSprite* {
        Sprite* normal = Sprite::createWithSpriteFrameName("ui/button ok.png");
        // A second sprite of the same frame, because the tint must colour the pressed picture
        // alone.
        Sprite* pressed = Sprite::createWithSpriteFrameName("ui/button ok.png");
        if (!normal || !pressed) return nullptr;
        pressed->setColor(pressedTint);
        MenuItemSprite* item = MenuItemSprite::create(normal, pressed, std::move(callback));
        if (item) item->setScale(2.5f);
        return item;
    };
    MenuItemSprite* held = button(Color3B{120, 120, 120}, nullptr);
    MenuItemSprite* speed = button(Color3B{150, 150, 150}, [](Node*) {
        Scheduler* scheduler = Stage::getInstance()->getScheduler();
        // The exact comparison works because 1 and 0.5 have exact float values. Any scale other
        // than 1 goes back to 1.
        scheduler->setTimeScale(scheduler->getTimeScale() == 1 ? SLOW_TIME_SCALE : 1);
    });
    // The buttons come as a pair: if either is missing, no menu is made and _speedButton stays
    // null.
    if (held && speed) {
        held->setPosition(140, 90);
        speed->setPosition(340, 90);
        // Sets the pressed state directly, with no touch, so it is there from the first frame.
        held->selected();
        _speedButton = speed;
        if (Menu* menu = Menu::create({held, speed})) {
            menu->setPosition(0, 0);
            addChild(menu);
        }
    }
    return true;
}

void GalleryLayer::capture() {
    Renderer* renderer = Stage::getInstance()->getRenderer();
    if (!_capture || !_topRow || !renderer || !renderer->isDrawing()) return;
    // The band of the screen around the top row, moved down onto the texture's area.
    const float bandBottom = _topRow->getPositionY() - CAPTURE_HIGH * 0.5f;
    AffineTransform band = _topRow->getParent()->getNodeToWorldTransform();
    // Puts the row's origin in the middle of the texture. With the row at y 540 and its parent at
    // the origin, bandBottom is 475 and the row lands at 540 - 475 = 65, half of 130.
    band.ty -= bandBottom;
    _capture->beginWithClear(0, 0, 0, 255);
    _topRow->visit(*renderer, band, 1);
    _capture->end();
}

}  // namespace twinstalks
