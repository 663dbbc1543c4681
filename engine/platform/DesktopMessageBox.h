#pragma once

#include <string>

namespace engine {

// A message a desktop player sees even when the program was started from a menu, where
// standard error goes nowhere: SDL's own message box, which needs no window of ours.
class DesktopMessageBox {
public:
    // Waits until the player closes it. False when no box could be shown (no display, or a video
    // driver without message boxes): the caller has said it on standard error anyway.
    static bool showError(const std::string& title, const std::string& text);
};

}  // namespace engine
