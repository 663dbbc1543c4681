#pragma once

#include "engine/core/Application.h"

namespace twinstalks {

// Stands in for the game's application until the game links: it sets up the view like the
// game does and runs the gallery scene.
class GalleryApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

}  // namespace twinstalks
