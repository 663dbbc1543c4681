/*
 * Turns a sprite frame into one textured quad. The create functions funnel into
 * initWithSpriteFrame(), which runs init() and then setSpriteFrame(), so frame and content size
 * are set together. draw() places the trimmed content inside the content box, picks matching
 * texture coordinates, mirrors both for flips and hands the transformed corners to the renderer. A
 * sprite without a frame is valid and draws nothing.
 */
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Create.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

namespace engine {

namespace {

uint8_t alphaByte(float opacity) {
    if (!(opacity > 0)) return 0;  // also catches NaN
    if (opacity >= 1) return 255;
    // Rounds to nearest: 0.5 gives 127.5, which becomes 128.
    return static_cast<uint8_t>(std::lround(opacity * 255.0f));
}

}  // namespace

Sprite* Sprite::create() {
    return created(new Sprite());
}

Sprite* Sprite::create(const std::string& imageFile, SourcePlace where) {
    return created(new Sprite(), [&](Sprite* s) { return s->initWithFile(imageFile, where); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName, SourcePlace where) {
    return created(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrameName(frameName, where); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return created(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    // Checked here because initWithSpriteFrame() accepts null and would return a sprite without an
    // image.
    if (!texture) return nullptr;
    return created(new Sprite(), [&](Sprite* s) {
        return s->initWithSpriteFrame(SpriteFrame::createWithTexture(texture));
    });
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Sprite::initWithFile(const std::string& imageFile, SourcePlace where) {
    Texture* texture = TextureCache::getInstance()->addImage(imageFile, nullptr, where);
    if (!texture) return false;
    return initWithSpriteFrame(SpriteFrame::createWithTexture(texture));
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    // Runs before the frame is set, so a failed init leaves the sprite without one.
    if (!init()) return false;
    if (frame) setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName, SourcePlace where) {
    // An unknown name gives a null frame, which still counts as success; the cache has reported
    // the miss by then.
    return initWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName, where));
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    _frame = frame;
    // Overwrites any size set earlier, so a custom content size has to be set after the frame.
    setContentSize(frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& frameName, SourcePlace where) {
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName, where))
        setSpriteFrame(frame);
}

Texture* Sprite::getTexture() const { return _frame ? _frame->getTexture() : nullptr; }

void Sprite::draw(Renderer& renderer, const AffineTransform& transform, float opacity) {
    if (!_frame || !_frame->getTexture()) return;
    const SpriteFrame& frame = *_frame;
    const Texture& texture = *frame.getTexture();

    // The trimmed content inside the untrimmed canvas; a content size other than the canvas
    // stretches the whole canvas over it.
    Rect trimmed = frame.getTrimmedRectInCanvas();
    const Size& canvas = frame.getOriginalSize();
    // Canvas 100 wide shown at content width 200 gives 2. An empty canvas has nothing to scale,
    // and 1 avoids dividing by zero.
    float sx = canvas.width > 0 ? _contentSize.width / canvas.width : 1;
    float sy = canvas.height > 0 ? _contentSize.height / canvas.height : 1;
    float x0 = trimmed.getMinX() * sx, x1 = trimmed.getMaxX() * sx;
    float y0 = trimmed.getMinY() * sy, y1 = trimmed.getMaxY() * sy;
    if (_flippedX) {
        float w = _contentSize.width;
        // Mirrors the content's place in the box: with w = 100, the span 10..40 becomes 60..90.
        // The pair is built from the old values before either is assigned, and x0 stays the left
        // edge.
        std::tie(x0, x1) = std::pair(w - x1, w - x0);
    }
    if (_flippedY) {
        float h = _contentSize.height;
        std::tie(y0, y1) = std::pair(h - y1, h - y0);
    }

    // Texture coordinates of the content's corners: bl, br, tl, tr.
    const Rect r = frame.getDrawRect();
    // Divides by the texture's whole pixel size, so u and v are fractions of it.
    float tw = static_cast<float>(texture.getPixelsWide());
    float th = static_cast<float>(texture.getPixelsHigh());
    struct UV { float u, v; } uv[4];
    if (!frame.drawsTurned()) {
        float u0 = r.getMinX() / tw, u1 = r.getMaxX() / tw;
        float v0 = r.getMinY() / th, v1 = r.getMaxY() / th;
        // v grows downwards in the texture while y grows upwards in the design, so the bottom
        // corners take v1.
        uv[0] = {u0, v1};
        uv[1] = {u1, v1};
        uv[2] = {u0, v0};
        uv[3] = {u1, v0};
    } else {
        // The region was turned 90° clockwise into the texture: it is r.height wide and
        // r.width tall, and the content's top-left corner now sits at its top-right.
        float u0 = r.getMinX() / tw, u1 = (r.getMinX() + r.size.height) / tw;
        // Width and height trade places: a 30 x 50 region at (10, 20) covers x 10..60 and y 20..50
        // in the texture.
        float v0 = r.getMinY() / th, v1 = (r.getMinY() + r.size.width) / th;
        // Bottom-left of the content lies at the region's top-left, and going right in the content
        // means going down in the texture.
        uv[0] = {u0, v0};
        uv[1] = {u0, v1};
        uv[2] = {u1, v0};
        uv[3] = {u1, v1};
    }
    if (_flippedX) {
        // The positions above only moved the box; swapping left and right coordinates is what
        // mirrors the picture inside it.
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    if (_flippedY) {
        std::swap(uv[0], uv[2]);
        std::swap(uv[1], uv[3]);
    }

    // Same corner order as `uv`: bl, br, tl, tr. The loop pairs them by index.
    const Vec2 points[4] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
    uint8_t alpha = alphaByte(opacity);
    Quad quad;
    for (int i = 0; i < 4; ++i) {
        Vec2 p = transform.apply(points[i]);
        quad.corners[i] = {p.x, p.y, uv[i].u, uv[i].v, _color.r, _color.g, _color.b, alpha};
    }
    renderer.drawQuad(_frame->getTexture(), quad, _blend);
}

}  // namespace engine
