/*
 * Tallies the quads submitted between beginFrame and endFrame, render-target passes included, and
 * refuses every screenshot.
 */
#include "engine/render/NullRenderer.h"

namespace engine {

void NullRenderer::beginFrame(const Size&, const Color4B&) { _quads = 0; }

void NullRenderer::drawQuad(Texture*, const Quad&, BlendMode) { ++_quads; }

// Until this copy, getQuadCount still reports the previously finished frame.
void NullRenderer::endFrame() { _lastQuads = _quads; }

void NullRenderer::beginTarget(Texture*, const Size&, bool, const Color4B&) {}

void NullRenderer::endTarget() {}

// `path` only goes into the message; no file is touched.
bool NullRenderer::saveScreenshot(const std::string& path, std::string* error) {
    if (error) *error = path + ": not written: the null renderer keeps no pixels";
    return false;
}

}  // namespace engine
