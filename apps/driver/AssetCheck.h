#pragma once

#include <string>
#include <vector>

namespace twinstalks {

// What the program checks before it starts the game, so that a broken install is reported
// clearly instead of showing an empty screen: the asset folder exists, the named files are
// in it, and every sheet (.plist), font (.fnt) and image (.png) in it loads.
class AssetCheck {
public:
    // False, with `error` naming the folder or the file and what is wrong.
    static bool run(const std::string& folder, const std::vector<std::string>& required,
                    std::string* error);
};

}  // namespace twinstalks
