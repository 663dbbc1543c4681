#pragma once

// The application the program boots, and the files it cannot start without. The gallery
// stands in until the game links; then this becomes the game's AppDelegate (and its
// required sheets: "ui.plist", "ui2.plist", "ui3.plist", "chars.plist", "pandafont.fnt").
#include <string>
#include <vector>

#include "apps/gallery/GalleryApp.h"

namespace twinstalks {
using BootApplication = GalleryApp;
inline const std::vector<std::string> BOOT_REQUIRED_ASSETS{};
}  // namespace twinstalks
