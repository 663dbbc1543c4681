/*
 * Brings the engine up on the gallery scene and ties its animation to the application's life
 * cycle. At launch the stage gets its view and design size first and then the sprite sheets,
 * because the scene built last looks frames up by name and places nodes by the visible size.
 * Leaving the foreground stops the animation and returning starts it again.
 */
#include "tests/render/gallery/GalleryApp.h"

#include "tests/render/gallery/GalleryLayer.h"
#include "engine/core/Stage.h"
#include "engine/core/View.h"
#include "engine/scene/Scene.h"

namespace twinstalks {

bool GalleryApp::applicationDidFinishLaunching() {
    engine::Stage* stage = engine::Stage::getInstance();
    // A view that is already set is kept; only its design resolution is set below.
    if (!stage->getView())
        stage->setView(engine::View::createWithRect("My Game", engine::Rect(0, 0, 320, 512), 1));
    stage->getView()->setDesignResolutionSize(480, 800, engine::ResolutionPolicy::FixedWidth);
    stage->setAnimationInterval(1.0 / 60.0);
    GalleryLayer::loadSheets();
    stage->setBackKeyHandler([] { engine::Stage::getInstance()->end(); });
    stage->runWithScene(GalleryLayer::createScene());
    return true;
}

void GalleryApp::applicationDidEnterBackground() { engine::Stage::getInstance()->stopAnimation(); }

void GalleryApp::applicationWillEnterForeground() { engine::Stage::getInstance()->startAnimation(); }

}  // namespace twinstalks
