#pragma once

#include <string>

namespace twinstalks {

// Reads one asset file all the way through, as the game will, and says what is wrong with it:
// a picture is decoded whole (every chunk's checksum, every row), a sound is decoded frame by
// frame and compared with the length and checksum its encoder wrote into it, and a font's
// declared counts (pages, chars, kernings) must match what it holds. Headers alone say little:
// a picture cut in half has a perfect header.
class AssetFileCheck {
public:
    // Empty when the file is sound; else what is wrong (without the file's name).
    static std::string checkPicture(const std::string& path);
    static std::string checkSound(const std::string& path);
    static std::string checkFontCounts(const std::string& path);
};

}  // namespace twinstalks
