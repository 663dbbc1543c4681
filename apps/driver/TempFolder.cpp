#include "apps/driver/TempFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace twinstalks {

TempFolder::TempFolder(const std::string& prefix) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
#ifdef _WIN32
    // No mkdtemp: a random name, made only if nothing is there (create_directory says whether
    // it made it), tried a few times.
    std::random_device random;
    for (int attempt = 0; attempt < 100 && _path.empty(); ++attempt) {
        const std::filesystem::path candidate = base / (prefix + "-" + std::to_string(random()));
        if (std::filesystem::create_directory(candidate, ec)) _path = candidate.string();
    }
#else
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data())) _path = buffer.data();
#endif
}

TempFolder::~TempFolder() {
    if (_path.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

}  // namespace twinstalks
