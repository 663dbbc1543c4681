/*
 * Notifies the application of a focus change before starting or stopping the stage's animation, so
 * its hook runs first; with no application, the animation still follows the focus.
 */
#include "engine/platform/DefaultFocusHandler.h"

#include "engine/core/Application.h"
#include "engine/core/Stage.h"

namespace engine {

void DefaultFocusHandler::install() { Stage::getInstance()->setFocusHandler(&DefaultFocusHandler::handle); }

void DefaultFocusHandler::handle(bool focused) {
    Stage* stage = Stage::getInstance();
    Application* app = Application::getInstance();
    if (focused) {
        if (app) app->applicationWillEnterForeground();
        stage->startAnimation();
    } else {
        if (app) app->applicationDidEnterBackground();
        stage->stopAnimation();
    }
}

}  // namespace engine
