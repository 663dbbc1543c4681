#pragma once

// The application the program boots, and the files it cannot start without.
#include <string>
#include <vector>

#include "game/app/AppDelegate.h"

namespace twinstalks {
using BootApplication = ::AppDelegate;
inline const std::vector<std::string> BOOT_REQUIRED_ASSETS{"ui.plist", "ui2.plist", "ui3.plist", "chars.plist",
                                                           "pandafont.fnt"};
}  // namespace twinstalks
