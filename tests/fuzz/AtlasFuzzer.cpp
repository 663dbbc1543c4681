// Atlas text against a fixed texture: the loader may refuse anything, but every frame it keeps
// must lie inside the texture, so that drawing it samples only texture coordinates in [0,1].

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

// Checks what a sprite finally hands to the renderer, after the frame's rotation, trimming and
// flipping have been worked into the corners.
class CheckingRenderer : public engine::NullRenderer {
public:
    void drawQuad(engine::Texture* texture, const engine::Quad& quad, engine::BlendMode blend) override {
        for (const engine::QuadVertex& corner : quad.corners) {
            FUZZ_CHECK(std::isfinite(corner.x) && std::isfinite(corner.y));
            // Comparisons with NaN are false, so a NaN coordinate fails here too.
            FUZZ_CHECK(corner.u >= 0 && corner.u <= 1 && corner.v >= 0 && corner.v <= 1);
        }
        NullRenderer::drawQuad(texture, quad, blend);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Made once and shared by all inputs. The RefPtr keeps it alive through the drain that ends
    // each run.
    static engine::RefPtr<engine::Texture> texture = engine::Texture::createRenderTarget(2048, 2048);
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    std::string error;
    bool loaded = cache->addSpriteFramesWithData(
        std::string_view(reinterpret_cast<const char*>(data), size), texture.get(), &error);
    FUZZ_CHECK(loaded || !error.empty());  // a refusal always says why

    CheckingRenderer renderer;
    // Runs after a refusal as well: frames the cache kept from a refused text must meet the same
    // rules.
    for (const auto& [name, frame] : cache->getSpriteFrames()) {
        const engine::Rect& r = frame->getRect();
        // A rotated frame lies on its side in the texture, so a rect of 100 by 40 covers 40 across
        // and 100 down.
        const float coveredW = frame->isRotated() ? r.size.height : r.size.width;
        const float coveredH = frame->isRotated() ? r.size.width : r.size.height;
        FUZZ_CHECK(frame->getTexture() == texture.get());
        FUZZ_CHECK(r.origin.x >= 0 && r.origin.y >= 0 && coveredW >= 0 && coveredH >= 0);
        // The far edge may touch the border: x 2000 with a width of 48 ends at 2048 and passes, 49
        // does not.
        FUZZ_CHECK(r.origin.x + coveredW <= 2048 && r.origin.y + coveredH <= 2048);
        const engine::Size& original = frame->getOriginalSize();
        FUZZ_CHECK(std::isfinite(original.width) && std::isfinite(original.height));
        const engine::Rect trimmed = frame->getTrimmedRectInCanvas();
        FUZZ_CHECK(std::isfinite(trimmed.origin.x) && std::isfinite(trimmed.origin.y));

        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frame.get());
        FUZZ_CHECK(sprite != nullptr);
        // The name's length picks the flip, so both drawings get tried while the same input still
        // repeats exactly.
        sprite->setFlippedX(name.size() % 2 == 1);
        sprite->draw(renderer, engine::AffineTransform(), 1.0f);
    }
    // The cache is a singleton, so frames left here would be checked again as part of the next
    // input. The drain follows to free this run's sprites, which would otherwise pile up.
    cache->removeSpriteFrames();
    engine::AutoreleasePool::getInstance()->drain();
    return 0;
}
