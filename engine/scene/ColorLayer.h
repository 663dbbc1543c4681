#pragma once

#include "engine/scene/Layer.h"

namespace engine {

// A layer filled with one colour; the colour's alpha is the layer's opacity.
class ColorLayer : public Layer {
public:
    static ColorLayer* create(const Color4B& color);  // full-screen
    static ColorLayer* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);

    void draw(Renderer& renderer, const AffineTransform& transform, float opacity) override;

protected:
    ColorLayer() = default;
};

}  // namespace engine
