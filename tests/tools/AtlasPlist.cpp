/*
 * Loads a sprite sheet's property list into frames and metadata, and cuts single frames back out
 * of the sheet's texture. Reading looks up each value by its key and turns the brace-style text
 * into numbers, with std::runtime_error for a rect or pair that does not parse. Rebuilding is a
 * separate step: it needs only a frame and a loaded texture, checks both rectangles first and then
 * copies pixel by pixel.
 */
#include "AtlasPlist.h"

#include <pugixml.hpp>

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

// A plist dict lists keys and values as siblings, so the value is the node right after its key. An
// absent key gives a null node, whose text and name read as empty.
pugi::xml_node valueOf(const pugi::xml_node& dict, const char* key)
{
    for (pugi::xml_node child = dict.child("key"); child; child = child.next_sibling("key"))
        if (std::strcmp(child.text().get(), key) == 0)
            return child.next_sibling();
    return {};
}

// "{{2,3},{40,50}}" gives x 2, y 3, w 40, h 50. A missing entry has empty text and so throws as
// well; `what` only names the culprit in the message.
AtlasPlist::Rect rectOf(const pugi::xml_node& node, const std::string& what)
{
    AtlasPlist::Rect r;
    if (std::sscanf(node.text().get(), "{{%d,%d},{%d,%d}}", &r.x, &r.y, &r.w, &r.h) != 4)
        throw std::runtime_error("bad rect for " + what + ": '" + node.text().get() + "'");
    return r;
}

// Reads doubles because an offset can fall on half a pixel, as in "{-1.5,2}".
void pairOf(const pugi::xml_node& node, const std::string& what, double& a, double& b)
{
    if (std::sscanf(node.text().get(), "{%lf,%lf}", &a, &b) != 2)
        throw std::runtime_error("bad pair for " + what + ": '" + node.text().get() + "'");
}

} // namespace

AtlasPlist AtlasPlist::read(const std::filesystem::path& plist)
{
    pugi::xml_document document;
    // pugixml's default flags skip the DOCTYPE; without parse_doctype the loop below would find no
    // such node.
    const auto parsed = document.load_file(plist.c_str(), pugi::parse_default | pugi::parse_doctype);
    if (!parsed)
        throw std::runtime_error(plist.string() + ": " + parsed.description());
    AtlasPlist atlas;
    for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling())
        if (node.type() == pugi::node_doctype)
            atlas.doctype = node.value();
    const pugi::xml_node root = document.child("plist").child("dict");
    const pugi::xml_node frames = valueOf(root, "frames");
    const pugi::xml_node metadata = valueOf(root, "metadata");
    for (pugi::xml_node key = frames.child("key"); key; key = key.next_sibling("key")) {
        const std::string name = key.text().get();
        const pugi::xml_node dict = key.next_sibling();
        Frame frame;
        frame.frame = rectOf(valueOf(dict, "frame"), name);
        // A plist boolean is an empty element, true or false, so the answer is the element's name
        // and not its text. A missing entry counts as not rotated.
        frame.rotated = std::strcmp(valueOf(dict, "rotated").name(), "true") == 0;
        pairOf(valueOf(dict, "offset"), name, frame.offsetX, frame.offsetY);
        frame.sourceColorRect = rectOf(valueOf(dict, "sourceColorRect"), name);
        double w = 0, h = 0;
        pairOf(valueOf(dict, "sourceSize"), name, w, h);
        frame.sourceWidth = static_cast<int>(w);
        frame.sourceHeight = static_cast<int>(h);
        atlas.frames[name] = frame;
        // The map sorts by name, so the file's own order is kept here.
        atlas.order.push_back(name);
    }
    // A missing format reads as 0 and missing names as empty, while a missing size throws below.
    atlas.format = valueOf(metadata, "format").text().as_int();
    atlas.textureFileName = valueOf(metadata, "textureFileName").text().get();
    atlas.realTextureFileName = valueOf(metadata, "realTextureFileName").text().get();
    double w = 0, h = 0;
    pairOf(valueOf(metadata, "size"), "metadata", w, h);
    atlas.width = static_cast<int>(w);
    atlas.height = static_cast<int>(h);
    return atlas;
}

TestPng AtlasPlist::rebuild(const TestPng& texture, const Frame& frame)
{
    // A frame's w and h describe the upright picture; a rotated one takes up h by w in the
    // texture.
    const int regionW = frame.rotated ? frame.frame.h : frame.frame.w;
    const int regionH = frame.rotated ? frame.frame.w : frame.frame.h;
    if (frame.frame.x < 0 || frame.frame.y < 0 || frame.frame.x + regionW > texture.width
        || frame.frame.y + regionH > texture.height)
        throw std::runtime_error("frame lies outside the texture");
    if (frame.sourceColorRect.x < 0 || frame.sourceColorRect.y < 0
        || frame.sourceColorRect.x + frame.frame.w > frame.sourceWidth
        || frame.sourceColorRect.y + frame.frame.h > frame.sourceHeight)
        throw std::runtime_error("content lies outside its canvas");
    TestPng canvas = TestPng::blank(frame.sourceWidth, frame.sourceHeight);
    for (int y = 0; y < frame.frame.h; ++y) {
        for (int x = 0; x < frame.frame.w; ++x) {
            // A turned frame was turned clockwise: content (x, y) sits at (left + h - 1 - y, top + x).
            const int tx = frame.rotated ? frame.frame.x + frame.frame.h - 1 - y : frame.frame.x + x;
            // For a rotated 30 by 10 frame at (100,50), content (0,0) comes from (109,50) and
            // content (29,9) from (100,79).
            const int ty = frame.rotated ? frame.frame.y + x : frame.frame.y + y;
            // Copies one four-byte pixel. The checks above keep both positions inside their
            // images.
            std::memcpy(canvas.at(frame.sourceColorRect.x + x, frame.sourceColorRect.y + y), texture.at(tx, ty), 4);
        }
    }
    return canvas;
}
