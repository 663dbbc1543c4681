#include "engine/render/DrawList.h"

#include <cstring>

namespace engine {

void DrawList::beginFrame(const Size& designSize, const Color4B& clearColor) {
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

void DrawList::replay(Renderer& renderer) const {
    renderer.beginFrame(_designSize, _clearColor);
    for (const Command& command : _commands) {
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

void DrawList::clear() { _commands.clear(); }

bool DrawList::uses(const Texture* texture) const {
    for (const Command& command : _commands)
        if (command.texture.get() == texture) return true;
    return false;
}

}  // namespace engine
