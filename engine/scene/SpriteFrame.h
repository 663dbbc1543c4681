#pragma once

#include <string>

#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Texture.h"

namespace engine {

// A region of a texture. For a rotated frame the region is stored turned 90° clockwise in the
// texture: `getRect()` has the unrotated size, so it covers rect.height × rect.width pixels.
// A trimmed frame remembers the untrimmed size and where the trimmed content sits in it.
class SpriteFrame : public Ref {
public:
    // rect: texture pixels, y down; offset: content centre minus canvas centre, y up;
    // originalSize: the untrimmed canvas. Offset and canvas are in design units, which are
    // texture pixels divided by the texture's content scale.
    static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated,
                               const Vec2& offset, const Size& originalSize);
    // Whole texture, untrimmed.
    static SpriteFrame* createWithTexture(Texture* texture);

    Texture* getTexture() const { return _texture.get(); }
    const Rect& getRect() const { return _rect; }
    bool isRotated() const { return _rotated; }
    const Vec2& getOffset() const { return _offset; }
    const Size& getOriginalSize() const { return _originalSize; }
    // Where the trimmed content sits inside the untrimmed canvas, in canvas units, y up
    // (origin at the canvas' bottom-left).
    Rect getTrimmedRectInCanvas() const;

    // A turned frame whose texture holds an upright copy of it (see Texture::addUprightCopy)
    // is drawn from that copy: `getDrawRect()` is then an upright region of getRect()'s size.
    void setUprightOrigin(const Vec2& origin);
    bool drawsTurned() const { return _rotated && !_hasUprightCopy; }
    Rect getDrawRect() const;

private:
    SpriteFrame() = default;

    RefPtr<Texture> _texture;
    Rect _rect;
    bool _rotated = false;
    bool _hasUprightCopy = false;
    Vec2 _uprightOrigin;
    Vec2 _offset;
    Size _originalSize;
};

}  // namespace engine
