/*
 * Loads a plist sprite sheet with its texture and rebuilds single frames on their original canvas.
 * load checks from the outside in, first the XML and its two dicts, then format, texture name and
 * size, and last the frames, and throws at the first mismatch. untrimmed relies on those checks:
 * it crops, turns and copies without repeating them, so the frame passed to it must come from the
 * same sheet.
 */
#include "PlistSheet.h"

#include "PngFile.h"

#include <pugixml.hpp>

#include <cstdio>
#include <stdexcept>

namespace assettools {
namespace {

    // Values of a plist dict by key; the plist layout is <key/> followed by its value element.
    pugi::xml_node valueOf(const pugi::xml_node& dict, const char* key)
    {
        // The first matching key wins. A key that is absent gives an empty node, whose name and
        // text pugixml returns as empty strings, so callers compare the result without a null
        // test.
        for (pugi::xml_node child = dict.first_child(); child; child = child.next_sibling()) {
            if (std::string(child.name()) == "key" && std::string(child.text().get()) == key)
                return child.next_sibling();
        }
        return {};
    }

    bool parseRect(const std::string& text, Rect& out)
    {
        int consumed = 0;
        // %n is reached only once the closing braces have matched. For "{{2,2},{30,40" sscanf
        // still returns 4, but consumed stays 0, so the check below meets the opening brace and
        // refuses the text.
        if (std::sscanf(text.c_str(), " { { %d , %d } , { %d , %d } }%n", &out.x, &out.y, &out.w, &out.h, &consumed) != 4)
            return false;
        // Only spaces may follow the rectangle. "{{2,2},{30,40}}" sets consumed to 15, the end of
        // the text, and passes.
        return text.find_first_not_of(' ', static_cast<std::size_t>(consumed)) == std::string::npos;
    }

    // Works like parseRect: an unclosed brace leaves consumed at 0 and is refused. On failure w
    // and h may already be written.
    bool parseSize(const std::string& text, int& w, int& h)
    {
        int consumed = 0;
        if (std::sscanf(text.c_str(), " { %d , %d }%n", &w, &h, &consumed) != 2)
            return false;
        return text.find_first_not_of(' ', static_cast<std::size_t>(consumed)) == std::string::npos;
    }

} // namespace

PlistSheet PlistSheet::load(const std::filesystem::path& plistFile)
{
    const std::string where = plistFile.string();
    pugi::xml_document document;
    // No DTD loading: pugixml never fetches the DOCTYPE's URL.
    const pugi::xml_parse_result parsed = document.load_file(plistFile.c_str());
    if (!parsed)
        throw std::runtime_error(where + ": not XML: " + parsed.description());
    // child on an empty pugixml node gives another empty node, so a document without plist or dict
    // fails at the dict check below.
    const pugi::xml_node root = document.child("plist").child("dict");
    const pugi::xml_node frames = valueOf(root, "frames");
    const pugi::xml_node metadata = valueOf(root, "metadata");
    if (std::string(frames.name()) != "dict" || std::string(metadata.name()) != "dict")
        throw std::runtime_error(where + ": no frames or metadata dict");
    if (std::string(valueOf(metadata, "format").text().get()) != "2")
        throw std::runtime_error(where + ": metadata format is not 2");
    const std::string textureName = valueOf(metadata, "textureFileName").text().get();
    if (textureName.empty() || textureName.find('/') != std::string::npos || textureName.find('\\') != std::string::npos
        || textureName == "." || textureName == "..")
        throw std::runtime_error(where + ": textureFileName '" + textureName + "' is not a plain file name");

    PlistSheet sheet;
    sheet.name_ = plistFile.stem().string();
    sheet.texture_ = PngFile::read(plistFile.parent_path() / textureName);
    int sizeW = 0, sizeH = 0;
    // The texture's real pixel size must equal the size in the metadata, which catches a plist
    // paired with a texture of other dimensions.
    if (!parseSize(valueOf(metadata, "size").text().get(), sizeW, sizeH) || sizeW != sheet.texture_.width()
        || sizeH != sheet.texture_.height())
        throw std::runtime_error(where + ": metadata size does not match " + textureName);

    const Rect textureRect {0, 0, sheet.texture_.width(), sheet.texture_.height()};
    for (pugi::xml_node key = frames.child("key"); key; key = key.next_sibling("key")) {
        const pugi::xml_node dict = key.next_sibling();
        Frame frame;
        frame.name = key.text().get();
        // A plist boolean is the element's name, true or false, not its text. Without the key the
        // name is empty, and the check on ok refuses the frame.
        const std::string rotated = valueOf(dict, "rotated").name();
        frame.rotated = rotated == "true";
        const bool ok = std::string(dict.name()) == "dict" && parseRect(valueOf(dict, "frame").text().get(), frame.frame)
            && parseRect(valueOf(dict, "sourceColorRect").text().get(), frame.sourceColorRect)
            && parseSize(valueOf(dict, "sourceSize").text().get(), frame.sourceWidth, frame.sourceHeight)
            && (rotated == "true" || rotated == "false");
        if (!ok)
            throw std::runtime_error(where + ": frame '" + frame.name + "' lacks frame, rotated, sourceColorRect or sourceSize");
        // The plist gives the unturned size, but a turned frame lies in the texture with its sides
        // swapped: {{2,2},{30,40}} covers 40x30 pixels at 2,2 when rotated.
        const Rect region {frame.frame.x, frame.frame.y, frame.rotated ? frame.frame.h : frame.frame.w,
            frame.rotated ? frame.frame.w : frame.frame.h};
        const Rect canvas {0, 0, frame.sourceWidth, frame.sourceHeight};
        if (region.empty() || !textureRect.contains(region))
            throw std::runtime_error(where + ": frame '" + frame.name + "' lies outside the texture");
        // untrimmed copies the content unscaled to sourceColorRect, so both sizes must agree and
        // the rectangle must fit the canvas. Content of 30x40 at 5,6 ends at 35,46 and fits a
        // 64x64 canvas.
        if (frame.sourceColorRect.w != frame.frame.w || frame.sourceColorRect.h != frame.frame.h
            || !canvas.contains(frame.sourceColorRect))
            throw std::runtime_error(where + ": frame '" + frame.name + "' content does not fit its sourceSize");
        sheet.frames_.push_back(std::move(frame));
    }
    if (sheet.frames_.empty())
        throw std::runtime_error(where + ": no frames");
    return sheet;
}

Image PlistSheet::untrimmed(const Frame& frame) const
{
    const Rect region {frame.frame.x, frame.frame.y, frame.rotated ? frame.frame.h : frame.frame.w,
        frame.rotated ? frame.frame.w : frame.frame.h};
    // The crop uses the sides as they lie in the texture; the counter-clockwise turn then brings a
    // rotated 40x30 region back to 30x40.
    const Image content = frame.rotated ? texture_.crop(region).rotatedCounterClockwise() : texture_.crop(region);
    Image canvas(frame.sourceWidth, frame.sourceHeight);
    canvas.copyFrom(content, frame.sourceColorRect.x, frame.sourceColorRect.y);
    return canvas;
}

} // namespace assettools
