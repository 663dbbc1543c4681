#pragma once

// The one switch for builds whose display belongs to a host rather than to a desktop: Android's
// activity makes the window and the process has no DISPLAY, WAYLAND_DISPLAY or SDL_VIDEODRIVER.
// Those builds leave the desktop's display checks out of DesktopPlatform and launch the way
// HostedDisplay says (the whole screen, portrait, bars hidden, the host's safe area). Set for
// every Android build, and by the build for the desktop test of that launch (engine_sdl_hosted).
#ifndef TWINSTALKS_HOST_OWNS_DISPLAY
#if defined(__ANDROID__)
#define TWINSTALKS_HOST_OWNS_DISPLAY 1
#else
#define TWINSTALKS_HOST_OWNS_DISPLAY 0
#endif
#endif
