/*
 * Turns a packed sheet into property list text by appending XML line by line, first one dictionary
 * per frame and then the metadata about the texture. Geometry goes out as brace-delimited strings,
 * built by small helpers, while names pass through XML escaping. Frames keep the order of the
 * sheet, and the result is returned as a string without touching the disk.
 */
#include "PlistWriter.h"

#include <cstdlib>

namespace assettools {
namespace {

    // Looks at each input character once, so the ampersands it inserts are not escaped again.
    // Other bytes, including those of multi-byte UTF-8, pass through unchanged.
    std::string escaped(const std::string& text)
    {
        std::string out;
        out.reserve(text.size());
        for (char c : text) {
            switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
            }
        }
        return out;
    }

    // A value given in halves, printed as an integer or with ".5".
    std::string halves(int twice)
    {
        // Integer division truncates towards zero, so -3 gives -1 and becomes "-1.5". For -1 the
        // quotient is 0 and the sign is lost, which is why that single value gets "-0" before the
        // ".5".
        std::string text = std::to_string(twice / 2);
        if (twice % 2 != 0) {
            if (twice < 0 && twice > -2)
                text = "-0";
            text += ".5";
        }
        return text;
    }

    // Origin and size are nested in one string, so {2,1,5,4} becomes "{{2,1},{5,4}}".
    std::string rectText(const Rect& r)
    {
        return "{{" + std::to_string(r.x) + "," + std::to_string(r.y) + "},{" + std::to_string(r.w) + ","
            + std::to_string(r.h) + "}}";
    }

    std::string sizeText(int w, int h) { return "{" + std::to_string(w) + "," + std::to_string(h) + "}"; }

} // namespace

std::string PlistWriter::offsetText(const Rect& sourceColorRect, int sourceWidth, int sourceHeight)
{
    // Twice the offset, so halves stay exact: content centre minus canvas centre, y flipped.
    const int twiceX = 2 * sourceColorRect.x + sourceColorRect.w - sourceWidth;
    // The vertical terms have the opposite sign to the horizontal ones because image rows run down
    // while offsets run up. Content {2,1,5,4} in a 10x10 canvas gives twiceX = -1 and twiceY = 4,
    // printed as "{-0.5,2}".
    const int twiceY = sourceHeight - 2 * sourceColorRect.y - sourceColorRect.h;
    return "{" + halves(twiceX) + "," + halves(twiceY) + "}";
}

std::string PlistWriter::write(const SheetPacker::Sheet& sheet, const std::string& textureFileName)
{
    std::string out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";
    out += "<plist version=\"1.0\">\n";
    out += "  <dict>\n";
    out += "    <key>frames</key>\n";
    out += "    <dict>\n";
    for (const auto& frame : sheet.frames) {
        // Names become dictionary keys and are not checked for duplicates here, so they need to be
        // unique in the sheet.
        out += "      <key>" + escaped(frame.name) + "</key>\n";
        out += "      <dict>\n";
        out += "        <key>frame</key>\n";
        out += "        <string>" + rectText(frame.frame) + "</string>\n";
        out += "        <key>offset</key>\n";
        out += "        <string>" + offsetText(frame.sourceColorRect, frame.sourceWidth, frame.sourceHeight)
            + "</string>\n";
        out += "        <key>rotated</key>\n";
        // Booleans in a property list are empty elements, not strings.
        out += frame.rotated ? "        <true/>\n" : "        <false/>\n";
        out += "        <key>sourceColorRect</key>\n";
        out += "        <string>" + rectText(frame.sourceColorRect) + "</string>\n";
        out += "        <key>sourceSize</key>\n";
        out += "        <string>" + sizeText(frame.sourceWidth, frame.sourceHeight) + "</string>\n";
        out += "      </dict>\n";
    }
    out += "    </dict>\n";
    out += "    <key>metadata</key>\n";
    out += "    <dict>\n";
    out += "      <key>format</key>\n";
    out += "      <integer>2</integer>\n";
    out += "      <key>pixelFormat</key>\n";
    out += "      <string>RGBA8888</string>\n";
    out += "      <key>premultiplyAlpha</key>\n";
    out += "      <false/>\n";
    out += "      <key>realTextureFileName</key>\n";
    out += "      <string>" + escaped(textureFileName) + "</string>\n";
    out += "      <key>size</key>\n";
    // Measured on the texture itself, so it matches the sheet's real pixel size.
    out += "      <string>" + sizeText(sheet.texture.width(), sheet.texture.height()) + "</string>\n";
    out += "      <key>textureFileName</key>\n";
    out += "      <string>" + escaped(textureFileName) + "</string>\n";
    out += "    </dict>\n";
    out += "  </dict>\n";
    out += "</plist>\n";
    return out;
}

} // namespace assettools
