#pragma once

#include <string>

#include "engine/core/SourcePlace.h"
#include "engine/render/Quad.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

// A textured quad. Its content size is the frame's untrimmed size; a trimmed frame draws its
// content at the right place inside that box. Flipping mirrors about the content centre.
class Sprite : public Node {
public:
    static Sprite* create();  // no image: draws nothing
    // An image file resolved through FileUtils; none when it cannot be loaded.
    static Sprite* create(const std::string& imageFile, SourcePlace where = {});
    // A frame from the sprite-frame cache; a missing frame yields a sprite without an image.
    static Sprite* createWithSpriteFrameName(const std::string& frameName, SourcePlace where = {});
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture* texture);

    bool init() override;
    bool initWithFile(const std::string& imageFile, SourcePlace where = {});
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& frameName, SourcePlace where = {});

    // Shows another frame; the content size becomes the frame's original size.
    virtual void setSpriteFrame(SpriteFrame* frame);
    // An unknown name keeps the current frame.
    void setSpriteFrame(const std::string& frameName, SourcePlace where = {});
    SpriteFrame* getSpriteFrame() const { return _frame.get(); }
    bool isFrameDisplayed(const SpriteFrame* frame) const { return _frame.get() == frame; }
    Texture* getTexture() const;

    void setFlippedX(bool flipped) { _flippedX = flipped; }
    void setFlippedY(bool flipped) { _flippedY = flipped; }
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    void setBlendMode(BlendMode mode) { _blend = mode; }
    BlendMode getBlendMode() const { return _blend; }

    void draw(Renderer& renderer, const AffineTransform& transform, float opacity) override;

protected:
    Sprite() = default;

    RefPtr<SpriteFrame> _frame;
    bool _flippedX = false;
    bool _flippedY = false;
    BlendMode _blend = BlendMode::Alpha;
};

}  // namespace engine
