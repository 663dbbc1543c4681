#pragma once

#include "engine/render/Renderer.h"

namespace engine {

// Draws nothing; counts what it is given. For fast tests and the headless driver.
class NullRenderer : public Renderer {
public:
    void beginFrame(const Size& designSize, const Color4B& clearColor) override;
    void drawQuad(Texture* texture, const Quad& quad, BlendMode blend) override;
    void endFrame() override;
    void beginTarget(Texture* target, const Size& designSize, bool clear,
                     const Color4B& clearColor) override;
    void endTarget() override;
    int getDrawCallCount() const override { return 0; }
    int getQuadCount() const override { return _lastQuads; }
    bool isDrawing() const override { return false; }
    bool saveScreenshot(const std::string& path, std::string* error) override;

private:
    int _quads = 0;
    int _lastQuads = 0;
};

}  // namespace engine
