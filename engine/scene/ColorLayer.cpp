/*
 * Draws a rectangle of one colour as a single quad without a texture. initWithColor splits the
 * colour: its r, g and b go to the node's colour and its alpha to the node's opacity. draw then
 * takes the alpha from the opacity it is passed, not from the stored colour.
 */
#include "engine/scene/ColorLayer.h"

#include <cmath>

#include "engine/core/Create.h"
#include "engine/core/Stage.h"
#include "engine/render/Renderer.h"

namespace engine {

ColorLayer* ColorLayer::create(const Color4B& color) {
    const Size size = Stage::getInstance()->getVisibleSize();
    return create(color, size.width, size.height);
}

ColorLayer* ColorLayer::create(const Color4B& color, float width, float height) {
    return created(new ColorLayer(), [&](ColorLayer* layer) { return layer->initWithColor(color, width, height); });
}

bool ColorLayer::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    // Must follow Layer::init, which sets the content size to the visible size and would overwrite
    // this one.
    setContentSize(Size(width, height));
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

void ColorLayer::draw(Renderer& renderer, const AffineTransform& transform, float opacity) {
    // Clamps before scaling, because a value outside 0 to 1 would not fit the byte. An opacity of
    // 0.5 gives 127.5, which rounds to 128.
    const uint8_t alpha = static_cast<uint8_t>(std::lround(std::fmin(1.0f, std::fmax(0.0f, opacity)) * 255));
    if (alpha == 0) return;
    const float w = _contentSize.width, h = _contentSize.height;
    const Vec2 points[4] = {{0, 0}, {w, 0}, {0, h}, {w, h}};  // BL, BR, TL, TR
    Quad quad;
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = transform.apply(points[i]);
        QuadVertex& v = quad.corners[i];
        v.x = p.x;
        v.y = p.y;
        // Bit 0 of the index marks the right-hand corners and bit 1 the top ones, so corner 2 (top
        // left) gets u = 0 and v = 0.
        v.u = (i & 1) ? 1.0f : 0.0f;
        v.v = (i & 2) ? 0.0f : 1.0f;
        v.r = _color.r;
        v.g = _color.g;
        v.b = _color.b;
        v.a = alpha;
    }
    renderer.drawQuad(nullptr, quad, BlendMode::Alpha);
}

}  // namespace engine
