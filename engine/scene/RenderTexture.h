#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

// An off-screen picture: begin(), visit nodes, end(); the result is shown by the render
// texture's own sprite (a child, drawn when the render texture is in the scene). With a
// renderer that does not draw (headless tests), begin/end record nothing and the sprite shows
// a blank texture.
class RenderTexture : public Node {
public:
    // Size in design units; the target has as many pixels as the screen gives that area.
    static RenderTexture* create(float width, float height);
    bool initWithSize(float width, float height);
    // The node without a target, for when none can be made (too large, no memory): drawing into
    // it does nothing and it shows nothing, so that whatever used it can go on without a picture.
    bool initWithoutTarget(float width, float height);

    void begin();  // keeps what the target already shows
    void beginWithClear(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    void end();
    void clear(uint8_t r, uint8_t g, uint8_t b, uint8_t a);

    Sprite* getSprite() const { return _sprite.get(); }
    Texture* getTexture() const { return _texture.get(); }
    // How many times begin()/end() actually drew into the target.
    int getRenderCount() const { return _renderCount; }

protected:
    RenderTexture() = default;
    ~RenderTexture() override;

    RefPtr<Texture> _texture;
    RefPtr<Sprite> _sprite;
    bool _begun = false;
    int _renderCount = 0;
};

}  // namespace engine
