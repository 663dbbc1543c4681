#include "engine/platform/HostedDisplay.h"

#include <SDL.h>

#include "engine/core/View.h"

namespace engine {

void HostedDisplay::prepareVideo() {
    // SDL's activity reads it when the window opens (with the window not resizable, SDL takes
    // the hint over the window's shape).
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
}

uint32_t HostedDisplay::windowFlags() { return SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_ALLOW_HIGHDPI; }

Size HostedDisplay::launchShape(const View& view) { return view.getSafeFrameSize(); }

}  // namespace engine
