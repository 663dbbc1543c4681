#pragma once

#include <string>
#include <vector>

namespace twinstalks {

// What the program checks before it starts the game, so that a broken install is reported
// clearly instead of showing an empty screen: the asset folder exists, the named files are
// in it, and every sheet (.plist), font (.fnt, with its declared counts), picture (.png,
// decoded whole) and sound (.mp3, decoded whole) in it or its subfolders loads.
class AssetCheck {
public:
    // False, with `error` naming the folder or every bad file and what is wrong (one a line).
    static bool run(const std::string& folder, const std::vector<std::string>& required,
                    std::string* error);
};

}  // namespace twinstalks
