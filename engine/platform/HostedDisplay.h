#pragma once

#include <cstdint>

#include "engine/core/Size.h"

namespace engine {

class SdlRenderer;
class View;

// How DesktopPlatform opens the display where a host owns it (TWINSTALKS_HOST_OWNS_DISPLAY,
// Android): the window fills the screen (SDL's fullscreen, which on Android also hides the
// status and navigation bars, immersive: a swipe from the edge brings them back for a moment),
// portrait only, never resizable (a resizable window would let SDL ask for any orientation at
// run time, over the manifest's portrait lock). The picture keeps inside the safe area the host
// reports (SafeArea): its shape is fixed at launch, and later changes of the insets only box it.
class HostedDisplay {
public:
    // Before SDL's video starts.
    static void prepareVideo();
    static uint32_t windowFlags();
    // The visible shape a launch keeps: the safe part of the screen.
    static Size launchShape(const View& view);
};

}  // namespace engine
