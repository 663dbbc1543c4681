#pragma once

#include <vector>

#include "engine/render/Renderer.h"

// Keeps what the scene graph emits for a frame, in order: every quad with its texture and blend
// mode, and the starts and ends of render-target passes. Draws nothing itself.
class RecordingRenderer : public engine::Renderer {
public:
    struct Command {
        enum Kind { DrawQuad, BeginTarget, EndTarget } kind = DrawQuad;
        engine::Texture* texture = nullptr;  // the quad's texture, or the target
        engine::Quad quad;
        engine::BlendMode blend = engine::BlendMode::Alpha;
    };

    void beginFrame(const engine::Size& designSize, const engine::Color4B& clearColor) override;
    void drawQuad(engine::Texture* texture, const engine::Quad& quad, engine::BlendMode blend) override;
    void endFrame() override;
    void beginTarget(engine::Texture* target, const engine::Size& designSize, bool clear,
                     const engine::Color4B& clearColor) override;
    void endTarget() override;
    int getDrawCallCount() const override { return 0; }
    int getQuadCount() const override { return quads; }
    bool isDrawing() const override { return true; }
    bool saveScreenshot(const std::string& path, std::string* error) override;

    const std::vector<Command>& getCommands() const { return commands; }
    const engine::Size& getDesignSize() const { return designSize; }
    const engine::Color4B& getClearColor() const { return clearColor; }
    // Adjacent quads on different textures, and on different blend modes.
    int countTextureSwitches() const;
    int countBlendSwitches() const;
    // Runs of consecutive quads sharing texture and blend mode: the fewest draw calls that
    // keep the draw order (render-target passes end a run).
    int countRuns() const;
    int countTargets() const;

private:
    std::vector<Command> commands;
    engine::Size designSize;
    engine::Color4B clearColor{0, 0, 0, 255};
    int quads = 0;
};
