#include "apps/driver/WindowWatch.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "apps/driver/SceneName.h"
#include "engine/core/Stage.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace twinstalks {

namespace {

constexpr long STATUS_EVERY = 6;    // steps: ten times a second of game time
constexpr long PICTURE_EVERY = 30;  // steps: twice a second
// The frames before a picture are drawn anew: a still picture kept from earlier may have been
// read back before the window last changed its size.
constexpr long PICTURE_FRESH_STEPS = 5;

}  // namespace

std::string WindowWatch::folderFromEnvironment() {
    const char* folder = std::getenv("TWINSTALKS_WATCH");
    return folder ? folder : "";
}

void WindowWatch::afterFrame(long frames) {
    engine::Stage* stage = engine::Stage::getInstance();
    if (frames >= _nextStatus) {
        writeStatus(frames);
        _nextStatus = frames + STATUS_EVERY;
    }
    if (frames >= _nextPicture) {
        std::string ignored;  // a picture that could not be kept is simply not there yet
        if (engine::Renderer* renderer = stage->getRenderer())
            renderer->saveScreenshot(_folder + "/picture.png", &ignored);
        _nextPicture = frames + PICTURE_EVERY;
    } else if (frames + PICTURE_FRESH_STEPS >= _nextPicture) {
        stage->invalidatePicture();
    }
}

void WindowWatch::writeStatus(long frames) {
    std::string scenes;
    for (const auto& scene : engine::Stage::getInstance()->getSceneStack())
        scenes += (scenes.empty() ? "" : ",") + SceneName::of(scene.get());
    const std::string path = _folder + "/status", temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << "frames " << frames << "\nscenes " << scenes << "\n";
        if (!out) return;
    }
    std::rename(temporary.c_str(), path.c_str());
}

}  // namespace twinstalks
