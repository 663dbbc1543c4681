#pragma once

#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Texture.h"

namespace engine {

// A frame's drawing written down instead of drawn: the stage visits the scene into one, and
// when it equals the list of the picture already on screen, nothing is drawn or presented.
// Otherwise it is replayed into the real renderer. Textures are held, so a texture freed and
// another made at its address can never pass for the same picture.
class DrawList : public Renderer {
public:
    void beginFrame(const Size& designSize, const Color4B& clearColor) override;
    void drawQuad(Texture* texture, const Quad& quad, BlendMode blend) override;
    void endFrame() override {}
    void beginTarget(Texture* target, const Size& designSize, bool clear,
                     const Color4B& clearColor) override;
    void endTarget() override;
    int getDrawCallCount() const override { return 0; }
    int getQuadCount() const override { return static_cast<int>(_commands.size()); }
    bool isDrawing() const override { return true; }
    bool saveScreenshot(const std::string& path, std::string* error) override;

    // Draws the list into `renderer`, beginFrame to endFrame. Quads on the screen under an
    // opaque solid quad over the whole visible area (a flash at its height) are left out.
    void replay(Renderer& renderer) const;
    // The first command of the screen that can show: the last opaque full-screen solid quad
    // outside render targets, or 0.
    size_t firstShown() const;
    bool operator==(const DrawList& other) const;
    // Whether a command draws `texture` or draws into it.
    bool uses(const Texture* texture) const;
    void clear();

private:
    struct Command {
        enum Kind { QuadCommand, BeginTarget, EndTarget } kind;
        RefPtr<Texture> texture;
        Quad quad;
        BlendMode blend;
        Size size;
        bool clear;
        Color4B color;
        bool operator==(const Command& other) const;
    };
    Size _designSize;
    Color4B _clearColor{0, 0, 0, 255};
    std::vector<Command> _commands;
};

}  // namespace engine
