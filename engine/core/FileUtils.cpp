/*
 * Turns asset names into paths by trying an ordered list of folders, and reads whole files found
 * that way. _searchPaths holds the folders as given; _lookupPaths is derived from it, with the
 * chosen scale set's subfolder put before each folder that has one, and is the list lookups walk.
 * Because setSearchPaths falls back to scale 1, selectScaleSet has to come after it. Each change
 * of the lists raises the version number, which tells callers that paths they kept may be stale.
 */
#include "engine/core/FileUtils.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {

bool isRegularFile(const std::string& path) {
    // With an error_code, a failed query comes back as false instead of throwing.
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

bool isDirectory(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

// True when any component of the path is "..".
bool climbsOut(const std::string& name) {
    size_t start = 0;
    // Both slashes separate components, and a whole component must match: "a/../b" climbs out,
    // "a..b" and "..." do not.
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return true;
        start = end + 1;
    }
    return false;
}

std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& folders) {
    _searchPaths = folders;
    _lookupPaths = folders;
    _scaleSet = 1;
    ++_searchPathsVersion;
}

void FileUtils::addSearchPath(const std::string& folder) {
    if (std::find(_searchPaths.begin(), _searchPaths.end(), folder) == _searchPaths.end()) {
        _searchPaths.push_back(folder);
        // Mirrors selectScaleSet: the set's subfolder goes just ahead of its own folder, behind
        // all folders added earlier.
        if (_scaleSet != 1 && isDirectory(setFolder(folder, _scaleSet)))
            _lookupPaths.push_back(setFolder(folder, _scaleSet));
        _lookupPaths.push_back(folder);
        ++_searchPathsVersion;
    }
}

std::string FileUtils::setFolder(const std::string& folder, float scale) {
    return join(folder, std::to_string(static_cast<int>(scale)) + "x");
}

void FileUtils::selectScaleSet(float pixelsPerUnit) {
    // The sets some search folder actually holds.
    std::vector<float> present{1};
    for (float scale : SCALE_SETS) {
        if (scale == 1) continue;
        for (const std::string& folder : _searchPaths) {
            if (isDirectory(setFolder(folder, scale))) {
                present.push_back(scale);
                break;
            }
        }
    }
    // The sets are in rising order, so the first one fine enough is the smallest that will do.
    // With 1 and 2 present, 1.5 picks 2, and 3 finds none and keeps the largest, 2.
    float chosen = present.back();
    for (float scale : present) {
        if (scale >= pixelsPerUnit) {
            chosen = scale;
            break;
        }
    }
    _scaleSet = chosen;
    _lookupPaths.clear();
    for (const std::string& folder : _searchPaths) {
        if (chosen != 1 && isDirectory(setFolder(folder, chosen))) _lookupPaths.push_back(setFolder(folder, chosen));
        _lookupPaths.push_back(folder);
    }
    ++_searchPathsVersion;
}

float FileUtils::scaleOfPath(const std::string& path) const {
    if (_scaleSet == 1) return 1;
    for (const std::string& folder : _searchPaths) {
        // The closing slash keeps a sibling such as "art/2xold" from matching "art/2x".
        const std::string prefix = setFolder(folder, _scaleSet) + "/";
        if (path.compare(0, prefix.size(), prefix) == 0) return _scaleSet;
    }
    return 1;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    if (name.front() == '/') return isRegularFile(name) ? name : std::string();
    if (!climbsOut(name)) {
        for (const std::string& folder : _lookupPaths) {
            std::string candidate = join(folder, name);
            if (isRegularFile(candidate)) return candidate;
        }
    }
    // Last resort for a relative name, one with ".." included: taken as it stands, from the
    // working directory.
    return isRegularFile(name) ? name : std::string();
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

std::optional<std::string> FileUtils::getContents(const std::string& path, size_t maxBytes) const {
    const std::string full = fullPathForFilename(path);
    if (full.empty()) return std::nullopt;
    std::error_code error;
    const auto size = std::filesystem::file_size(full, error);
    if (error || size > maxBytes) return std::nullopt;

    std::FILE* file = std::fopen(full.c_str(), "rb");
    if (!file) return std::nullopt;
    std::string contents;
    contents.resize(static_cast<size_t>(size));
    // got counts the bytes really read; a file that shrank since it was measured is cut to that
    // count at the end, so no zero padding is returned.
    size_t got = contents.empty() ? 0 : std::fread(contents.data(), 1, contents.size(), file);
    // The file may have grown since it was measured; read what is left up to the limit.
    char extra[4096];
    bool tooBig = false;
    while (!std::ferror(file) && !std::feof(file)) {
        size_t n = std::fread(extra, 1, sizeof extra, file);
        if (n == 0) break;
        if (contents.size() + n > maxBytes) {
            tooBig = true;
            break;
        }
        contents.append(extra, n);
        got += n;
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed || tooBig) return std::nullopt;
    contents.resize(got);
    return contents;
}

}  // namespace engine
