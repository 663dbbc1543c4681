#pragma once

#include "Image.h"
#include "TextRenderer.h"

#include <string>
#include <vector>

namespace assettools {

// Lays out pictures in captioned rows, one titled section per sheet, on a checkerboard so
// transparent margins and the canvas bounds stay visible.
class ContactSheet {
public:
    struct Entry {
        std::string caption;
        std::string detail; // a smaller second line, e.g. the canvas size
        Image picture;
        bool fullSize = false; // never shrunk, e.g. text samples whose scale is the point
    };
    struct Section {
        std::string title;
        std::vector<Entry> entries;
    };

    ContactSheet(TextRenderer& titles, TextRenderer& captions, int pageWidth, int maxPreview);

    Image compose(const std::vector<Section>& sections);

    // Box-filtered shrink (premultiplied, so transparent pixels do not darken edges).
    static Image shrinkToFit(const Image& image, int maxSide);

private:
    struct Placed {
        const Entry* entry;
        Image preview;
        int x;
        int y;
    };

    TextRenderer& titles_;
    TextRenderer& captions_;
    int pageWidth_;
    int maxPreview_;
};

} // namespace assettools
