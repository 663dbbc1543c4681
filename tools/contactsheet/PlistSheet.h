#pragma once

#include "Image.h"
#include "Rect.h"

#include <filesystem>
#include <string>
#include <vector>

namespace assettools {

// A format 2 plist sprite sheet read back with its texture, to show or check what was packed.
class PlistSheet {
public:
    struct Frame {
        std::string name;
        Rect frame; // unturned content size, as in the plist
        bool rotated = false;
        Rect sourceColorRect;
        int sourceWidth = 0;
        int sourceHeight = 0;
    };

    // Throws std::runtime_error naming the file and the frame when something does not add up:
    // a frame outside the texture, content outside its canvas, a texture name with a folder in it.
    static PlistSheet load(const std::filesystem::path& plistFile);

    const std::string& name() const { return name_; }
    const Image& texture() const { return texture_; }
    const std::vector<Frame>& frames() const { return frames_; }

    // The frame as the artist drew it: turned back and placed on its full canvas.
    Image untrimmed(const Frame& frame) const;

private:
    std::string name_;
    Image texture_;
    std::vector<Frame> frames_;
};

} // namespace assettools
