#pragma once

#include <string>

#include "engine/scene/Label.h"
#include "engine/scene/RenderTexture.h"

// What every dialog shares: the still picture of the scene it was opened over, the button
// click and the black numbers.
class DialogSupport {
public:
    static constexpr const char* FONT = "pandafont.fnt";
    static constexpr const char* CLICK = "click.mp3";
    static constexpr uint8_t DIM_RUN = 100;    // over a run: pause and game over
    static constexpr uint8_t DIM_OTHER = 170;  // every other dialog

    // A screen-sized texture centred on the visible area, added under `dialog` (z -1); `parent`,
    // when given, is drawn into it once.
    static engine::RenderTexture* createCapture(engine::Node* dialog, engine::Node* parent);
    // Draws `node` into `texture` once.
    static void capture(engine::RenderTexture* texture, engine::Node* node);
    static void click();
    // A black "%d" label in the dialogs' font.
    static engine::Label* createNumber(int value, float scale);
    // A caption picture inside a plain node of the picture's size. Widening the node for a
    // number beside the picture must not stretch the picture, as widening a sprite would.
    static engine::Node* createCaption(const std::string& frame);
    // Adds `number` to `caption` just right of the caption's picture, and widens the caption's
    // content size to the number's right edge, so that both centre together.
    static void attachNumber(engine::Node* caption, engine::Label* number, engine::Vec2 position);
};
