#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// Finds assets through one ordered list of search folders.
class FileUtils {
public:
    static FileUtils* getInstance();

    void setSearchPaths(const std::vector<std::string>& folders);
    void addSearchPath(const std::string& folder);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }
    // Changes whenever the search folders do (for callers that keep resolved paths).
    unsigned getSearchPathsVersion() const { return _searchPathsVersion; }

    // The first existing regular file named `name` in the search folders (or `name` itself
    // when it is an absolute or existing path); empty when none exists. Names that climb out
    // of a folder ("..") are not resolved against the search folders.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    // Whole file; none when it cannot be read. Files above `maxBytes` are refused.
    std::optional<std::string> getContents(const std::string& path,
                                           size_t maxBytes = 64u << 20) const;

private:
    std::vector<std::string> _searchPaths;
    unsigned _searchPathsVersion = 0;
};

}  // namespace engine
