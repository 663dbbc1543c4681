#pragma once

#include <string>

#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Layer.h"

namespace engine {
class MenuItemSprite;
class Node;
class RenderTexture;
class Scene;
}

namespace twinstalks {

// Every drawing feature on one screen: atlas sprites turned, flipped, faded and scaled, a
// frame stored rotated in its atlas, colour layers, a label, a render texture showing a
// capture of the top row, and a menu button held pressed. Tapping the other button halves
// and restores the time scale (so a script can see a tap land).
class GalleryLayer : public engine::Layer {
public:
    static engine::Scene* createScene();
    static GalleryLayer* create();
    bool init() override;

    // The sample atlas the gallery draws from; false when it is not there.
    static bool loadSheets();
    static std::string atlasFile();
    static constexpr const char* FONT_FILE = "pandafont.fnt";

    engine::RenderTexture* getCapture() const { return _capture; }
    engine::MenuItemSprite* getSpeedButton() const { return _speedButton; }

protected:
    GalleryLayer() = default;
    void capture();

    engine::Node* _topRow = nullptr;
    engine::RenderTexture* _capture = nullptr;
    engine::MenuItemSprite* _speedButton = nullptr;
};

}  // namespace twinstalks
