#pragma once

#include <string>
#include <vector>

#include "apps/driver/AssetFileCheck.h"

namespace twinstalks {

// What the program checks before it starts the game, so that a broken install is reported
// clearly instead of showing an empty screen: the asset folder exists, the named files are
// in it, and every sheet (.plist), font (.fnt, with its declared counts), picture (.png) and
// sound (.mp3) in it or its subfolders loads and is whole, and every text table reads whole
// (see AssetFileCheck). Every file of
// both picture sets and every language: a resized window or a changed language must not find
// a broken file later, when the program can no longer say so before the game starts.
class AssetCheck {
public:
    // False, with `error` naming the folder or every bad file and what is wrong (one a line).
    // `tables`, when given, is what every text table (lang_*.txt) must be.
    static bool run(const std::string& folder, const std::vector<std::string>& required,
                    std::string* error, const AssetFileCheck::TextTableRules* tables = nullptr);
};

}  // namespace twinstalks
