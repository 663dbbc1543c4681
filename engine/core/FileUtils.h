#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// Finds assets through one ordered list of search folders.
class FileUtils {
public:
    static FileUtils* getInstance();

    // Setting the folders goes back to the 1x art (see selectScaleSet).
    void setSearchPaths(const std::vector<std::string>& folders);
    void addSearchPath(const std::string& folder);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }

    // Art comes in sets by scale: a search folder holds the 1x pictures, its subfolder "2x"
    // the same pictures at twice the pixels (frames, offsets and sizes stay in design units).
    // Picks the set nearest at or above `pixelsPerUnit` (the largest there is when none is
    // that fine): its folders are searched first, so a file it lacks comes from the 1x set.
    // Called once at start-up, when the screen size is known.
    void selectScaleSet(float pixelsPerUnit);
    float getScaleSet() const { return _scaleSet; }
    // The pixels per design unit of the set a resolved path lies in (1 outside every set).
    float scaleOfPath(const std::string& path) const;
    static constexpr float SCALE_SETS[] = {1, 2};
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
    static std::string setFolder(const std::string& folder, float scale);

    std::vector<std::string> _searchPaths;
    // The chosen set's folders, then the search folders.
    std::vector<std::string> _lookupPaths;
    float _scaleSet = 1;
    unsigned _searchPathsVersion = 0;
};

}  // namespace engine
