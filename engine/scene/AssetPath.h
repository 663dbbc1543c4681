#pragma once

#include <string>
#include <string_view>

namespace engine {

// Path helpers for files named inside other asset files (an atlas naming its texture, a font
// naming its pages). Such names come from data and must stay inside the folder of the file
// that names them.
class AssetPath {
public:
    // The folder part of `path` ("" when it has none), without the trailing separator.
    static std::string directoryOf(std::string_view path);
    // The part after the last folder separator.
    static std::string baseName(std::string_view path);
    // `path` with its extension (from the last '.' of the base name) replaced by `extension`.
    static std::string replaceExtension(std::string_view path, std::string_view extension);
    // True when `name` is a non-empty relative path with no ".." component, no drive letter,
    // no backslash and no control characters, so that joining it to a folder stays inside it.
    static bool isContainedRelative(std::string_view name);
    // `folder` + "/" + `name`, or `name` when the folder is empty.
    static std::string join(std::string_view folder, std::string_view name);
};

}  // namespace engine
