/*
 * Writes a filled BitmapFont as BMFont text: info, common and page lines, then the characters,
 * then the kernings. Apart from the cleaning of quoted strings, values go out as they stand, so
 * page size, offsets and file name must be set before toText is called.
 */
#include "BitmapFont.h"

namespace assettools {
namespace {

    // Values are quoted in the format; a quote inside would end the value early.
    std::string quoted(const std::string& text)
    {
        // Line breaks are dropped too, because a record is a single line. The face My "Big" Font
        // is written as "My Big Font".
        std::string out = "\"";
        for (char c : text)
            if (c != '"' && c != '\n' && c != '\r')
                out += c;
        return out + "\"";
    }

} // namespace

std::string BitmapFont::toText() const
{
    using std::to_string;
    std::string out;
    out += "info face=" + quoted(face) + " size=" + to_string(size) + " bold=" + (bold ? "1" : "0")
        + " italic=" + (italic ? "1" : "0") + " charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0"
        + " spacing=" + to_string(spacing) + "," + to_string(spacing) + " outline=0\n";
    // Glyph shape in alpha, colour channels all one: white glyphs the game tints.
    out += "common lineHeight=" + to_string(lineHeight) + " base=" + to_string(base) + " scaleW=" + to_string(pageWidth)
        + " scaleH=" + to_string(pageHeight) + " pages=1 packed=0 alphaChnl=0 redChnl=4 greenChnl=4 blueChnl=4\n";
    out += "page id=0 file=" + quoted(pageFile) + "\n";
    out += "chars count=" + to_string(chars.size()) + "\n";
    // A blank glyph gets its line as well, with an empty rectangle, because its xadvance still
    // moves the pen.
    for (const Char& c : chars) {
        out += "char id=" + to_string(c.id) + " x=" + to_string(c.rect.x) + " y=" + to_string(c.rect.y)
            + " width=" + to_string(c.rect.w) + " height=" + to_string(c.rect.h) + " xoffset=" + to_string(c.xoffset)
            + " yoffset=" + to_string(c.yoffset) + " xadvance=" + to_string(c.xadvance) + " page=0 chnl=15\n";
    }
    // Without pairs the whole block is left out, count line included.
    if (!kernings.empty()) {
        out += "kernings count=" + to_string(kernings.size()) + "\n";
        for (const Kerning& k : kernings) {
            out += "kerning first=" + to_string(k.first) + " second=" + to_string(k.second)
                + " amount=" + to_string(k.amount) + "\n";
        }
    }
    return out;
}

} // namespace assettools
