#pragma once

// The application the program boots, and the files it cannot start without.
#include <string>
#include <vector>

#include "game/app/AppDelegate.h"

namespace twinstalks {
using BootApplication = ::AppDelegate;
// Everything the game loads by file name: its sheets, font, whole-screen pictures, music and
// sounds. A missing one (or a folder in its place) is named before the game starts.
inline const std::vector<std::string> BOOT_REQUIRED_ASSETS = [] {
    std::vector<std::string> names{"pandafont.fnt", "background.png", "background1.png", "background2.png",
                                   "background3.png", "foreground.png", "help1.png", "help2.png", "help3.png",
                                   "help4.png", "l_pause.png", "poster.png", AppDelegate::MUSIC,
                                   "mission_complete.mp3"};
    for (const char* sheet : AppDelegate::SHEETS) names.emplace_back(sheet);
    for (const char* effect : AppDelegate::EFFECTS) names.emplace_back(effect);
    // The English texts stand behind every language; the other languages' files are optional.
    names.emplace_back("lang_en.txt");
    return names;
}();
}  // namespace twinstalks
