#pragma once

namespace engine {

// What going to the background and coming back do when the game installs no focus handler
// of its own: the application's lifecycle entry points are called and the frame loop stops
// and starts. Platforms install it before launching, so a handler the game sets replaces it.
class DefaultFocusHandler {
public:
    static void install();
    static void handle(bool focused);
};

}  // namespace engine
