/*
 * Records drawing instead of doing it: each quad goes into one list, and each start or end of a
 * frame or target into a log of strings, which tests read afterwards. The two lists are separate,
 * so they do not tell whether a quad came before or after a target switch.
 */
#pragma once

// A Renderer that keeps every quad and target switch, for checking what nodes emit.

#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Texture.h"

class QuadRecorder : public engine::Renderer {
public:
    struct Drawn {
        engine::Texture* texture;
        engine::Quad quad;
        engine::BlendMode blend;
    };
    std::vector<Drawn> quads;
    std::vector<std::string> events;  // "beginTarget WxH clear" / "endTarget"
    engine::Texture* lastTarget = nullptr;
    // Set by a test to choose what isDrawing() reports; beginFrame() and endFrame() leave it
    // unchanged.
    bool drawing = true;

    void beginFrame(const engine::Size&, const engine::Color4B&) override { events.push_back("beginFrame"); }
    void drawQuad(engine::Texture* texture, const engine::Quad& quad, engine::BlendMode blend) override {
        quads.push_back({texture, quad, blend});
    }
    void endFrame() override { events.push_back("endFrame"); }
    void beginTarget(engine::Texture* target, const engine::Size& size, bool clear,
                     const engine::Color4B&) override {
        lastTarget = target;
        // The casts drop fractions, so a width of 10.7 is logged as 10.
        events.push_back("beginTarget " + std::to_string(int(size.width)) + "x" +
                         std::to_string(int(size.height)) + (clear ? " clear" : ""));
    }
    void endTarget() override { events.push_back("endTarget"); }
    int getDrawCallCount() const override { return 0; }
    int getQuadCount() const override { return int(quads.size()); }
    bool isDrawing() const override { return drawing; }
    bool saveScreenshot(const std::string&, std::string*) override { return false; }
};
