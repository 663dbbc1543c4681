// fontgen: renders the glyphs of a TrueType font into a BMFont text file and its page PNG.
//   fontgen --ttf FILE --size PX --chars CHARSFILE --out OUTDIR/NAME [--zoom N]   -> NAME.fnt, NAME.png
// --zoom N draws the glyphs at N times the size for a finer art set, with the advances,
// kerning, base and line height of the font at PX times N: text set with it and divided by N
// lines up exactly like text set with the PX font.

#include "BitmapFont.h"
#include "CommandLine.h"
#include "FontRasterizer.h"
#include "GlyphSet.h"
#include "PngFile.h"
#include "SheetPacker.h"
#include "TextFile.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;
using namespace assettools;

namespace {

constexpr int kSpacing = 2;

struct Arguments {
    fs::path fontFile;
    int size = 0;
    fs::path charsFile;
    fs::path outDir;
    std::string name;
    int zoom = 1;
};

const char* const kUsage = "fontgen --ttf FILE --size PX --chars CHARSFILE --out OUTDIR/NAME [--zoom N]";

Arguments parse(CommandLine& commandLine)
{
    Arguments args;
    fs::path out;
    while (commandLine.next()) {
        const std::string arg = commandLine.argument();
        // Every argument comes with a value, so a lone last one is either short of its value
        // or does not belong there at all.
        if (!commandLine.hasValue())
            commandLine.fail(commandLine.isOption() ? arg + " needs a value" : "unexpected argument " + arg);
        const std::string value = commandLine.value();
        if (arg == "--ttf") {
            args.fontFile = value;
        } else if (arg == "--size") {
            const std::optional<int> size = CommandLine::parseInt(value, 4, 512);
            if (!size)
                commandLine.fail("--size needs a pixel size from 4 to 512");
            args.size = *size;
        } else if (arg == "--zoom") {
            const std::optional<int> zoom = CommandLine::parseInt(value, 1, 4);
            if (!zoom)
                commandLine.fail("--zoom needs a whole factor from 1 to 4");
            args.zoom = *zoom;
        } else if (arg == "--chars") {
            args.charsFile = value;
        } else if (arg == "--out") {
            out = value;
        } else {
            commandLine.fail("unknown option " + arg);
        }
    }
    if (args.fontFile.empty() || args.size == 0 || args.charsFile.empty() || out.empty())
        commandLine.fail("--ttf, --size, --chars and --out are all required");
    args.name = out.filename().string();
    const bool plainName = !args.name.empty() && args.name != "." && args.name != ".."
        && std::all_of(args.name.begin(), args.name.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
           });
    if (!plainName)
        commandLine.fail("--out must end in a plain font name (letters, digits, '_' or '-'), e.g. build/assets/pandafont");
    args.outDir = out.parent_path().empty() ? fs::path(".") : out.parent_path();
    return args;
}

} // namespace

int main(int argc, char** argv)
{
    CommandLine commandLine("fontgen", kUsage, argc, argv);
    const Arguments args = parse(commandLine);
    return commandLine.run([&] {
        const GlyphSet glyphSet = GlyphSet::fromFile(args.charsFile);
        const int zoom = args.zoom;
        const FontRasterizer rasterizer(args.fontFile, args.size * zoom);
        // Where the zoomed glyphs go is measured at the plain size.
        const FontRasterizer metrics(args.fontFile, args.size);

        BitmapFont font;
        font.face = rasterizer.familyName();
        font.size = args.size * zoom;
        font.bold = rasterizer.bold();
        font.italic = rasterizer.italic();
        font.spacing = kSpacing;
        font.lineHeight = metrics.lineHeight() * zoom;
        font.base = metrics.ascender() * zoom;
        font.pageFile = args.name + ".png";

        std::vector<SheetPacker::Source> inked;
        std::vector<std::size_t> inkedChar;
        for (std::uint32_t codepoint : glyphSet.codepoints()) {
            FontRasterizer::Glyph glyph = rasterizer.render(codepoint);
            BitmapFont::Char c;
            c.id = codepoint;
            c.xoffset = glyph.left;
            c.yoffset = font.base - glyph.top;
            c.xadvance = zoom == 1 ? glyph.advance : metrics.render(codepoint).advance * zoom;
            if (zoom != 1) {
                // The line holds every glyph of the plain font, so the zoomed line does too.
                const FontRasterizer::Glyph plain = metrics.render(codepoint);
                font.lineHeight = std::max(font.lineHeight, (metrics.ascender() - plain.top + plain.image.height()) * zoom);
            }
            if (!glyph.image.empty()) {
                inkedChar.push_back(font.chars.size());
                inked.push_back({std::to_string(codepoint), std::move(glyph.image)});
            }
            // The rounded line height can end a pixel above the deepest descender; a line
            // must hold every glyph it can show.
            if (zoom == 1)
                font.lineHeight = std::max(font.lineHeight, c.yoffset + glyph.image.height());
            font.chars.push_back(c);
        }
        if (inked.empty())
            throw std::runtime_error(args.charsFile.string() + ": no character of the set has a visible glyph");

        // FreeType already gives tight bitmaps: no trimming, and the font format cannot turn glyphs.
        SheetPacker::Options options;
        options.padding = kSpacing;
        options.allowRotation = false;
        options.trim = false;
        const SheetPacker::Sheet page = SheetPacker(options).pack(args.name, inked);
        for (std::size_t i = 0; i < page.frames.size(); ++i)
            font.chars[inkedChar[i]].rect = page.frames[i].frame;
        font.pageWidth = page.texture.width();
        font.pageHeight = page.texture.height();

        for (std::uint32_t first : glyphSet.codepoints()) {
            for (std::uint32_t second : glyphSet.codepoints()) {
                const int amount = metrics.kerning(first, second) * zoom;
                if (amount != 0)
                    font.kernings.push_back({first, second, amount});
            }
        }

        std::error_code error;
        fs::create_directories(args.outDir, error);
        if (error)
            throw std::runtime_error(args.outDir.string() + ": cannot create folder: " + error.message());
        PngFile::write(args.outDir / font.pageFile, page.texture);
        TextFile::write(args.outDir / (args.name + ".fnt"), font.toText());
    });
}
