#include "engine/scene/RenderTexture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Create.h"
#include "engine/core/Stage.h"
#include "engine/core/View.h"
#include "engine/render/Renderer.h"

namespace engine {

// Orientation: a render target is stored like every other texture, top row first (v down).
// Renderers draw into it with the same mapping as onto the screen (design y up, the top of the
// design area in row 0), so the picture is already upright and the sprite shows it unflipped.

RenderTexture* RenderTexture::create(float width, float height) {
    return created(new RenderTexture(), [&](RenderTexture* texture) { return texture->initWithSize(width, height); });
}

bool RenderTexture::initWithSize(float width, float height) {
    if (!Node::init()) return false;
    if (!(width > 0) || !(height > 0)) return false;
    // Whole pixels from the screen's pixel size: in double, less a hair for the noise of a float
    // scale (480 units at 8192 / 480 pixels a unit are 8192 pixels, not 8193), and never more than
    // the screen has (the visible height is rounded up to whole units, so a screen-sized area can
    // come out a pixel taller than the screen). --size keeps the screen within a texture's limits.
    View* view = Stage::getInstance()->getView();
    double scale = view ? view->getScaleX() : 1.0;
    if (!(scale > 0) || !std::isfinite(scale)) scale = 1.0;
    constexpr double kHair = 1e-3;
    double pixelsWide = std::max(1.0, std::ceil(static_cast<double>(width) * scale - kHair));
    double pixelsHigh = std::max(1.0, std::ceil(static_cast<double>(height) * scale - kHair));
    if (view && view->getFrameSize().width >= 1 && view->getFrameSize().height >= 1) {
        pixelsWide = std::min(pixelsWide, std::ceil(static_cast<double>(view->getFrameSize().width)));
        pixelsHigh = std::min(pixelsHigh, std::ceil(static_cast<double>(view->getFrameSize().height)));
    }
    if (pixelsWide > Texture::MAX_SIZE || pixelsHigh > Texture::MAX_SIZE) return false;
    Texture* target =
        Texture::createRenderTarget(static_cast<int>(pixelsWide), static_cast<int>(pixelsHigh));
    if (!target) return false;
    Sprite* sprite = Sprite::createWithTexture(target);
    if (!sprite) return false;
    _texture = target;
    _sprite = sprite;

    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Size(width, height));
    // The target has screen pixels; the sprite spans the design size whatever the scale.
    sprite->setContentSize(Size(width, height));
    sprite->setPosition(width * 0.5f, height * 0.5f);
    addChild(sprite);
    return true;
}

bool RenderTexture::initWithoutTarget(float width, float height) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Size(width, height));
    return true;
}

void RenderTexture::begin() {
    if (_begun || !_texture) return;
    Renderer* renderer = Stage::getInstance()->getRenderer();
    if (!renderer || !renderer->isDrawing()) return;
    renderer->beginTarget(_texture.get(), getContentSize(), false, Color4B{0, 0, 0, 0});
    _begun = true;
}

void RenderTexture::beginWithClear(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (_begun || !_texture) return;
    Renderer* renderer = Stage::getInstance()->getRenderer();
    if (!renderer || !renderer->isDrawing()) return;
    renderer->beginTarget(_texture.get(), getContentSize(), true, Color4B{r, g, b, a});
    _begun = true;
}

void RenderTexture::end() {
    if (!_begun) return;
    _begun = false;
    if (Renderer* renderer = Stage::getInstance()->getRenderer()) renderer->endTarget();
    ++_renderCount;
    // The texture's pixels changed behind the draw list's back: a picture showing it is stale.
    Stage::getInstance()->invalidatePictureShowing(_texture.get());
}

void RenderTexture::clear(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    beginWithClear(r, g, b, a);
    end();
}

RenderTexture::~RenderTexture() {
    // Never leave the renderer drawing into a texture that is about to die.
    if (_begun) end();
}

}  // namespace engine
