/*
 * Drawing calls append to one command list, and the counters later walk it front to back without
 * changing it. beginFrame empties the list, so the counts cover the latest frame and stay readable
 * after endFrame until the next frame begins. Pass starts and ends sit in the list between the
 * quads.
 */
#include "RecordingRenderer.h"

using namespace engine;

void RecordingRenderer::beginFrame(const Size& size, const Color4B& clear) {
    commands.clear();
    quads = 0;
    designSize = size;
    clearColor = clear;
}

void RecordingRenderer::drawQuad(Texture* texture, const Quad& quad, BlendMode blend) {
    commands.push_back(Command{Command::DrawQuad, texture, quad, blend});
    ++quads;
}

void RecordingRenderer::endFrame() {}

void RecordingRenderer::beginTarget(Texture* target, const Size&, bool, const Color4B&) {
    commands.push_back(Command{Command::BeginTarget, target, Quad{}, BlendMode::Alpha});
}

void RecordingRenderer::endTarget() { commands.push_back(Command{Command::EndTarget, nullptr, Quad{}, BlendMode::Alpha}); }

bool RecordingRenderer::saveScreenshot(const std::string& path, std::string* error) {
    if (error) *error = path + ": not written: the recording renderer keeps no pixels";
    return false;
}

// Pass commands are skipped without forgetting the last quad, so quads on either side of a pass
// are still compared: textures A, A, pass start, B give 1 switch. A null texture compares like any
// other value, and an empty frame gives 0.
int RecordingRenderer::countTextureSwitches() const {
    int switches = 0;
    const Command* previous = nullptr;
    for (const Command& c : commands) {
        if (c.kind != Command::DrawQuad) continue;
        if (previous && previous->texture != c.texture) ++switches;
        previous = &c;
    }
    return switches;
}

int RecordingRenderer::countBlendSwitches() const {
    int switches = 0;
    const Command* previous = nullptr;
    for (const Command& c : commands) {
        if (c.kind != Command::DrawQuad) continue;
        if (previous && previous->blend != c.blend) ++switches;
        previous = &c;
    }
    return switches;
}

int RecordingRenderer::countRuns() const {
    int runs = 0;
    const Command* previous = nullptr;
    for (const Command& c : commands) {
        if (c.kind != Command::DrawQuad) {
            // Forgetting the last quad makes the next one open a new run even if it matches: A,
            // pass start, A, pass end, A is 3 runs but 0 texture switches.
            previous = nullptr;
            continue;
        }
        if (!previous || previous->texture != c.texture || previous->blend != c.blend) ++runs;
        previous = &c;
    }
    return runs;
}

int RecordingRenderer::countTargets() const {
    int targets = 0;
    for (const Command& c : commands) targets += c.kind == Command::BeginTarget ? 1 : 0;
    return targets;
}
