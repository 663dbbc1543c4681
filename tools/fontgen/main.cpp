// fontgen: renders the glyphs of a TrueType font into a BMFont text file and its page PNG.
//   fontgen --ttf FILE --size PX --chars CHARSFILE --out OUTDIR/NAME   -> NAME.fnt, NAME.png

#include "BitmapFont.h"
#include "FontRasterizer.h"
#include "GlyphSet.h"
#include "PngFile.h"
#include "SheetPacker.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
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
};

[[noreturn]] void usage(const std::string& problem)
{
    std::cerr << "fontgen: " << problem << "\n"
              << "usage: fontgen --ttf FILE --size PX --chars CHARSFILE --out OUTDIR/NAME\n";
    std::exit(2);
}

Arguments parse(int argc, char** argv)
{
    Arguments args;
    fs::path out;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc)
            usage(arg.starts_with("--") ? arg + " needs a value" : "unexpected argument " + arg);
        const std::string value = argv[++i];
        if (arg == "--ttf") {
            args.fontFile = value;
        } else if (arg == "--size") {
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), args.size);
            if (error != std::errc() || end != value.data() + value.size() || args.size < 4 || args.size > 512)
                usage("--size needs a pixel size from 4 to 512");
        } else if (arg == "--chars") {
            args.charsFile = value;
        } else if (arg == "--out") {
            out = value;
        } else {
            usage("unknown option " + arg);
        }
    }
    if (args.fontFile.empty() || args.size == 0 || args.charsFile.empty() || out.empty())
        usage("--ttf, --size, --chars and --out are all required");
    args.name = out.filename().string();
    const bool plainName = !args.name.empty() && args.name != "." && args.name != ".."
        && std::all_of(args.name.begin(), args.name.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
           });
    if (!plainName)
        usage("--out must end in a plain font name (letters, digits, '_' or '-'), e.g. build/assets/pandafont");
    args.outDir = out.parent_path().empty() ? fs::path(".") : out.parent_path();
    return args;
}

void writeText(const fs::path& path, const std::string& text)
{
    const fs::path temporary = path.string() + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << text;
        file.flush();
        if (!file)
            throw std::runtime_error(temporary.string() + ": cannot write");
    }
    std::error_code error;
    fs::rename(temporary, path, error);
    if (error)
        throw std::runtime_error(path.string() + ": cannot replace: " + error.message());
}

} // namespace

int main(int argc, char** argv)
{
    const Arguments args = parse(argc, argv);
    try {
        const GlyphSet glyphSet = GlyphSet::fromFile(args.charsFile);
        const FontRasterizer rasterizer(args.fontFile, args.size);

        BitmapFont font;
        font.face = rasterizer.familyName();
        font.size = args.size;
        font.bold = rasterizer.bold();
        font.italic = rasterizer.italic();
        font.spacing = kSpacing;
        font.lineHeight = rasterizer.lineHeight();
        font.base = rasterizer.ascender();
        font.pageFile = args.name + ".png";

        std::vector<SheetPacker::Source> inked;
        std::vector<std::size_t> inkedChar;
        for (std::uint32_t codepoint : glyphSet.codepoints()) {
            FontRasterizer::Glyph glyph = rasterizer.render(codepoint);
            BitmapFont::Char c;
            c.id = codepoint;
            c.xoffset = glyph.left;
            c.yoffset = font.base - glyph.top;
            c.xadvance = glyph.advance;
            if (!glyph.image.empty()) {
                inkedChar.push_back(font.chars.size());
                inked.push_back({std::to_string(codepoint), std::move(glyph.image)});
            }
            // The rounded line height can end a pixel above the deepest descender; a line
            // must hold every glyph it can show.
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
                const int amount = rasterizer.kerning(first, second);
                if (amount != 0)
                    font.kernings.push_back({first, second, amount});
            }
        }

        std::error_code error;
        fs::create_directories(args.outDir, error);
        if (error)
            throw std::runtime_error(args.outDir.string() + ": cannot create folder: " + error.message());
        PngFile::write(args.outDir / font.pageFile, page.texture);
        writeText(args.outDir / (args.name + ".fnt"), font.toText());
    } catch (const std::exception& failure) {
        std::cerr << "fontgen: error: " << failure.what() << "\n";
        return 1;
    }
    return 0;
}
