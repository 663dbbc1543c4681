#pragma once

#include <string>

namespace twinstalks {

// A fresh empty folder under the system's temporary folder, removed with everything in it
// when this object goes.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Empty when the folder could not be made.
    const std::string& path() const { return _path; }

private:
    std::string _path;
};

}  // namespace twinstalks
