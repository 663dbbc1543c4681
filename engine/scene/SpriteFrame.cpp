/*
 * Describes a texture region in pixels together with its place on an untrimmed canvas in design
 * units. The texture's content scale converts between the two, and drawing can be redirected to an
 * upright copy without changing the region itself.
 */
#include "engine/scene/SpriteFrame.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated,
                                 const Vec2& offset, const Size& originalSize) {
    if (!texture) return nullptr;
    SpriteFrame* frame = new SpriteFrame();
    frame->_texture = texture;
    frame->_rect = rect;
    frame->_rotated = rotated;
    frame->_offset = offset;
    frame->_originalSize = originalSize;
    // The caller gets no reference of its own and must retain the frame to keep it.
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture) {
    if (!texture) return nullptr;
    float w = static_cast<float>(texture->getPixelsWide());
    float h = static_cast<float>(texture->getPixelsHigh());
    const float scale = texture->getContentScale();
    return create(texture, Rect(0, 0, w, h), false, Vec2::ZERO, Size(w / scale, h / scale));
}

Rect SpriteFrame::getTrimmedRectInCanvas() const {
    const float scale = _texture ? _texture->getContentScale() : 1;
    const Size size(_rect.size.width / scale, _rect.size.height / scale);
    // Centres the content, then shifts it: a 40 x 20 content on a 100 x 100 canvas with offset (5,
    // -10) starts at (35, 30).
    return Rect((_originalSize.width - size.width) * 0.5f + _offset.x,
                (_originalSize.height - size.height) * 0.5f + _offset.y, size.width, size.height);
}

void SpriteFrame::setUprightOrigin(const Vec2& origin) {
    // Set together, since drawsTurned() and getDrawRect() both go by the flag and must agree.
    _uprightOrigin = origin;
    _hasUprightCopy = true;
}

Rect SpriteFrame::getDrawRect() const {
    if (!_hasUprightCopy) return _rect;
    return Rect(_uprightOrigin.x, _uprightOrigin.y, _rect.size.width, _rect.size.height);
}

}  // namespace engine
