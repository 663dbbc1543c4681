/*
 * Reads a BMFont text description with its page image and sets sample strings in that font. load
 * turns the lines into key/value maps and fills the glyph and kerning tables from them, then reads
 * the page and checks the glyph rectangles against it, so render can crop without a check of its
 * own. render walks the text twice with the same pen arithmetic, first to size the image and then
 * to blend the tinted glyphs into it, and shrinks the finished line last.
 */
#include "BitmapFontPreview.h"

#include "ContactSheet.h"
#include "PngFile.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace assettools {
namespace {

    // Splits the key=value pairs that follow the line's tag. A quoted value may hold spaces and
    // loses its quotes; an unquoted one ends at the next space. The line page id=0 file="a b.png"
    // gives id 0 and file a b.png. A repeated key keeps its last value, and text with no further
    // equals sign ends the scan.
    std::map<std::string, std::string> fieldsOf(const std::string& line)
    {
        std::map<std::string, std::string> fields;
        std::size_t at = line.find(' ');
        while (at != std::string::npos) {
            at = line.find_first_not_of(' ', at);
            if (at == std::string::npos)
                break;
            const std::size_t equals = line.find('=', at);
            if (equals == std::string::npos)
                break;
            const std::string key = line.substr(at, equals - at);
            std::size_t end;
            // A line can end right after the equals sign, so the length is tested before the
            // character is read; the value is then empty.
            if (equals + 1 < line.size() && line[equals + 1] == '"') {
                end = line.find('"', equals + 2);
                fields[key] = line.substr(equals + 2, end == std::string::npos ? std::string::npos : end - equals - 2);
                if (end != std::string::npos)
                    ++end;
            } else {
                end = line.find(' ', equals);
                fields[key] = line.substr(equals + 1, end == std::string::npos ? std::string::npos : end - equals - 1);
            }
            at = end;
        }
        return fields;
    }

    // std::stoi throws on text without a number and on values outside int. The catch swallows
    // that, so a bad value and an absent key reach the same error below, with where naming file
    // and line.
    int number(const std::map<std::string, std::string>& fields, const char* key, const std::string& where)
    {
        const auto found = fields.find(key);
        try {
            if (found != fields.end())
                return std::stoi(found->second);
        } catch (const std::exception&) {
        }
        throw std::runtime_error(where + ": missing or bad '" + key + "'");
    }

} // namespace

BitmapFontPreview BitmapFontPreview::load(const std::filesystem::path& fntFile)
{
    std::ifstream in(fntFile);
    if (!in)
        throw std::runtime_error(fntFile.string() + ": cannot open");
    BitmapFontPreview font;
    std::string pageFile;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        const std::string where = fntFile.string() + ":" + std::to_string(lineNumber);
        const std::string tag = line.substr(0, line.find(' '));
        const auto fields = fieldsOf(line);
        if (tag == "common") {
            font.lineHeight_ = number(fields, "lineHeight", where);
        } else if (tag == "page") {
            pageFile = fields.count("file") ? fields.at("file") : "";
        } else if (tag == "char") {
            Glyph glyph;
            glyph.rect = {number(fields, "x", where), number(fields, "y", where), number(fields, "width", where),
                number(fields, "height", where)};
            glyph.xoffset = number(fields, "xoffset", where);
            glyph.yoffset = number(fields, "yoffset", where);
            glyph.xadvance = number(fields, "xadvance", where);
            font.glyphs_[static_cast<std::uint32_t>(number(fields, "id", where))] = glyph;
        } else if (tag == "kerning") {
            font.kernings_[{static_cast<std::uint32_t>(number(fields, "first", where)),
                static_cast<std::uint32_t>(number(fields, "second", where))}]
                = number(fields, "amount", where);
        }
    }
    // A description without a page line, or whose page line has no file, leaves pageFile empty and
    // stops here. The name is joined to the folder of the .fnt file below.
    if (pageFile.empty() || pageFile.find('/') != std::string::npos || pageFile == "..")
        throw std::runtime_error(fntFile.string() + ": page file '" + pageFile + "' is not a plain file name");
    font.page_ = PngFile::read(fntFile.parent_path() / pageFile);
    // The page size is known only now, so glyphs are checked after the whole file is read. An
    // empty rectangle, as a space may have, is let through because render skips it.
    const Rect pageRect {0, 0, font.page_.width(), font.page_.height()};
    for (const auto& [id, glyph] : font.glyphs_) {
        if (!glyph.rect.empty() && !pageRect.contains(glyph.rect))
            throw std::runtime_error(fntFile.string() + ": glyph " + std::to_string(id) + " lies outside " + pageFile);
    }
    // Also catches a file without a common line, since the height starts at 0; render needs a
    // positive value as its image height.
    if (font.lineHeight_ <= 0)
        throw std::runtime_error(fntFile.string() + ": no line height");
    return font;
}

Image BitmapFontPreview::render(const std::string& text, double scale, std::uint8_t r, std::uint8_t g,
    std::uint8_t b) const
{
    // Measures first, because the image needs its width up front. Bytes without a glyph are
    // skipped and do not count as the previous character for kerning. Advances 10 and 9 with a
    // kerning of -1 give 18, so the image is 22 wide.
    int width = 0;
    std::uint32_t previous = 0;
    for (unsigned char c : text) {
        const auto found = glyphs_.find(c);
        if (found == glyphs_.end())
            continue;
        const auto kerning = kernings_.find({previous, c});
        width += found->second.xadvance + (kerning != kernings_.end() ? kerning->second : 0);
        previous = c;
    }
    Image line(std::max(width + 4, 1), lineHeight_);
    int pen = 0;
    previous = 0;
    for (unsigned char c : text) {
        const auto found = glyphs_.find(c);
        if (found == glyphs_.end())
            continue;
        const auto kerning = kernings_.find({previous, c});
        // Kerning moves this glyph relative to the one before, so it is added before drawing and
        // the advance after.
        pen += kerning != kernings_.end() ? kerning->second : 0;
        const Glyph& glyph = found->second;
        if (!glyph.rect.empty()) {
            Image shape = page_.crop(glyph.rect);
            for (int y = 0; y < shape.height(); ++y) {
                for (int x = 0; x < shape.width(); ++x) {
                    // Replaces the colour only; alpha stays, as it carries the glyph's shape.
                    std::uint8_t* p = shape.pixel(x, y);
                    p[0] = r;
                    p[1] = g;
                    p[2] = b;
                }
            }
            line.blendFrom(shape, pen + glyph.xoffset, glyph.yoffset);
        }
        pen += glyph.xadvance;
        previous = c;
    }
    if (scale >= 1.0)
        return line;
    // shrinkToFit takes a limit for the longer side, so the scale is turned into one: a 400x40
    // line at 0.45 gets the limit 180 and comes out as 180x18.
    const int longest = std::max(line.width(), line.height());
    return ContactSheet::shrinkToFit(line, std::max(1, static_cast<int>(std::lround(longest * scale))));
}

} // namespace assettools
