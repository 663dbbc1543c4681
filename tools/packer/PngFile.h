#pragma once

#include "Image.h"

#include <filesystem>

namespace assettools {

// PNG reading and writing for the asset tools. Errors are thrown as std::runtime_error whose
// message starts with the file's path.
class PngFile {
public:
    // Any PNG colour type or bit depth, converted to 8-bit RGBA.
    static Image read(const std::filesystem::path& path);
    // 8-bit RGBA, the smaller of two fixed encodings and no time chunk, so equal images give
    // equal files. The file is written beside the target and renamed into place, so a failed
    // run leaves no half file.
    static void write(const std::filesystem::path& path, const Image& image);
};

} // namespace assettools
