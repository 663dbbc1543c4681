#pragma once

#include <string>

#include "engine/core/Rect.h"
#include "game/dialogs/DialogLayer.h"

namespace engine {
class Menu;
class RenderTexture;
}  // namespace engine

// What the desktop's two list dialogs share, in the game's dialog style (DialogLayer): the
// dimmed still picture of the scene below; the "dialog.png" board; a heading; a close button
// (named "close") that clicks and pops the dialog's scene.
class HostListDialog : public DialogLayer {
public:
    static constexpr float ROW_TOP = 150;  // below the board's top edge

    engine::RenderTexture* getCaptureTexture() const { return captureTexture; }
    const engine::Rect& getBoard() const { return board; }

protected:
    // Builds everything but the rows; false only when the colour layer cannot be initialised.
    bool initList(engine::Node* parent, const std::string& name, const std::string& heading);
    // A black label in the game's number font.
    static engine::Node* createText(const std::string& text, float scale);

    engine::RenderTexture* captureTexture = nullptr;
    engine::Menu* menu = nullptr;
    engine::Rect board;
};
