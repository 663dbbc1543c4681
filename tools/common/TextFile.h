#pragma once

#include <filesystem>
#include <string>

namespace assettools {

// Text output of the asset tools (.plist, .fnt). Errors are thrown as std::runtime_error whose
// message starts with the file's path.
class TextFile {
public:
    // Written beside the target and renamed into place, so a failed run leaves no half file
    // that a later build step would take for finished.
    static void write(const std::filesystem::path& path, const std::string& text);
};

} // namespace assettools
