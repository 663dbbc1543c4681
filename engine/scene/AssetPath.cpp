/*
 * Splits and joins paths as plain text, without touching the file system. BitmapFont::getOrLoad
 * uses it to find page images: directoryOf gives the font's folder, isContainedRelative must
 * accept the page name, and join then builds the path to load.
 */
#include "engine/scene/AssetPath.h"

namespace engine {

std::string AssetPath::directoryOf(std::string_view path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string_view::npos) return {};
    // For "/a.png" the folder is the root; cutting at index 0 would give "", which means no
    // folder.
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

std::string AssetPath::baseName(std::string_view path) {
    size_t slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string AssetPath::replaceExtension(std::string_view path, std::string_view extension) {
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    std::string out(path);
    // A dot in a folder name ("a.b/c") or at the start of the base name (".cfg") begins no
    // extension, so the new one is appended.
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash) &&
        dot != (slash == std::string_view::npos ? 0 : slash + 1)) {
        out.resize(dot);
    }
    out += extension;
    return out;
}

bool AssetPath::isContainedRelative(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    // A drive letter ("C:...") would make the name absolute on Windows.
    if (name.size() >= 2 && name[1] == ':') return false;
    for (char c : name) {
        if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    }
    size_t start = 0;
    // The last component has no '/' after it and ends with the name, so "a/.." is refused too.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string AssetPath::join(std::string_view folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    std::string out(folder);
    if (out.back() != '/') out += '/';
    out += name;
    return out;
}

}  // namespace engine
