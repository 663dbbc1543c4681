#include "engine/render/DrawList.h"

#include <algorithm>
#include <cstring>

namespace engine {

void DrawList::beginFrame(const Size& designSize, const Color4B& clearColor) {
    // Without this, a reused list would replay the previous frame's commands before the new ones.
    _commands.clear();
    _designSize = designSize;
    _clearColor = clearColor;
}

void DrawList::drawQuad(Texture* texture, const Quad& quad, BlendMode blend) {
    _commands.push_back(Command{Command::QuadCommand, RefPtr<Texture>(texture), quad, blend, {}, false, {}});
}

void DrawList::beginTarget(Texture* target, const Size& designSize, bool clear, const Color4B& clearColor) {
    _commands.push_back(
        Command{Command::BeginTarget, RefPtr<Texture>(target), {}, BlendMode::Alpha, designSize, clear, clearColor});
}

void DrawList::endTarget() {
    _commands.push_back(Command{Command::EndTarget, {}, {}, BlendMode::Alpha, {}, false, {}});
}

bool DrawList::saveScreenshot(const std::string& path, std::string* error) {
    if (error) *error = path + ": not written: a draw list keeps no pixels";
    return false;
}

namespace {

// Whether a quad is a solid, fully opaque rectangle over the whole visible area (a flash at its
// height, a full-screen colour): nothing drawn on the screen before it can show.
bool coversScreen(const Quad& quad, BlendMode blend, const Size& visible) {
    if (blend != BlendMode::Alpha) return false;
    // A hair of tolerance for the transforms' rounding: far below a pixel at any scale.
    constexpr float SLACK = 0.01f;
    const QuadVertex* c = quad.corners;
    for (int i = 0; i < 4; ++i)
        if (c[i].a != 255) return false;
    // Upright: bottom-left, bottom-right, top-left, top-right.
    if (!(c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[2].x && c[1].x == c[3].x)) return false;
    const float left = std::min(c[0].x, c[1].x), right = std::max(c[0].x, c[1].x);
    const float bottom = std::min(c[0].y, c[2].y), top = std::max(c[0].y, c[2].y);
    return left <= SLACK && bottom <= SLACK && right >= visible.width - SLACK && top >= visible.height - SLACK;
}

}  // namespace

size_t DrawList::firstShown() const {
    size_t cover = 0;
    int depth = 0;
    for (size_t i = 0; i < _commands.size(); ++i) {
        const Command& command = _commands[i];
        if (command.kind == Command::BeginTarget) ++depth;
        else if (command.kind == Command::EndTarget) depth = depth > 0 ? depth - 1 : 0;
        else if (depth == 0 && !command.texture && coversScreen(command.quad, command.blend, _designSize)) cover = i;
    }
    return cover;
}

void DrawList::replay(Renderer& renderer) const {
    renderer.beginFrame(_designSize, _clearColor);
    // Screen quads under the last opaque full-screen cover are not drawn (its picture is the
    // same without them); passes into render targets before it still are, in their order.
    const size_t shownFrom = firstShown();
    int depth = 0;
    for (size_t i = 0; i < _commands.size(); ++i) {
        const Command& command = _commands[i];
        if (command.kind == Command::BeginTarget) ++depth;
        if (i < shownFrom && depth == 0 && command.kind == Command::QuadCommand) continue;
        if (command.kind == Command::EndTarget && depth > 0) --depth;
        switch (command.kind) {
            case Command::QuadCommand:
                renderer.drawQuad(command.texture.get(), command.quad, command.blend);
                break;
            case Command::BeginTarget:
                renderer.beginTarget(command.texture.get(), command.size, command.clear, command.color);
                break;
            case Command::EndTarget:
                renderer.endTarget();
                break;
        }
    }
    renderer.endFrame();
}

bool DrawList::Command::operator==(const Command& other) const {
    // Textures match by identity: two separate textures with equal pixels make the commands
    // differ. Below, only the fields that the kind uses are compared.
    if (kind != other.kind || texture.get() != other.texture.get()) return false;
    switch (kind) {
        case QuadCommand:
            // Bit for bit: the same picture, not merely a close one.
            return blend == other.blend && std::memcmp(&quad, &other.quad, sizeof quad) == 0;
        case BeginTarget:
            return size == other.size && clear == other.clear && color == other.color;
        case EndTarget:
            return true;
    }
    return false;
}

bool DrawList::operator==(const DrawList& other) const {
    return _designSize == other._designSize && _clearColor == other._clearColor && _commands == other._commands;
}

// The design size and clear colour stay, and still count in a comparison.
void DrawList::clear() { _commands.clear(); }

bool DrawList::uses(const Texture* texture) const {
    for (const Command& command : _commands)
        if (command.texture.get() == texture) return true;
    return false;
}

}  // namespace engine
