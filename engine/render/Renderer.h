#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Size.h"
#include "engine/render/Quad.h"

namespace engine {

class Texture;

// What the scene graph draws into. Nodes emit quads in draw order; an implementation batches
// consecutive quads of one texture and blend mode into one draw call.
class Renderer {
public:
    virtual ~Renderer() = default;

    // Starts a frame on the screen: `designSize` is the visible size in design units, mapped
    // onto the whole output.
    virtual void beginFrame(const Size& designSize, const Color4B& clearColor) = 0;
    // `texture` none draws a solid quad in the vertex colours.
    virtual void drawQuad(Texture* texture, const Quad& quad, BlendMode blend) = 0;
    // Flushes and presents. The draw-call count of the finished frame becomes available.
    virtual void endFrame() = 0;

    // Redirects drawing into `target` (a render-target texture) whose design size is
    // `designSize`; nested targets are not supported. Clearing uses `clearColor` when `clear`.
    virtual void beginTarget(Texture* target, const Size& designSize, bool clear,
                             const Color4B& clearColor) = 0;
    virtual void endTarget() = 0;

    // Draw calls issued in the last finished frame (render-target passes included).
    virtual int getDrawCallCount() const = 0;
    // Quads submitted in the last finished frame.
    virtual int getQuadCount() const = 0;
    // Whether drawing does anything (the null renderer skips scene visits entirely).
    virtual bool isDrawing() const = 0;

    // Makes the renderer's copy of `texture` now (from its decoded pixels where it has them),
    // so that its first draw does no loading. Frame thread only.
    virtual void prepareTexture(Texture* texture) { (void)texture; }

    // Saves the last presented frame as PNG. False with `error` on failure or when the
    // renderer keeps no pixels.
    virtual bool saveScreenshot(const std::string& path, std::string* error) = 0;
};

}  // namespace engine
