// contactsheet: one PNG showing every frame of every sheet (turned back, on its full canvas)
// with its name, plus any separate images, for looking over the art at a glance.
//   contactsheet --font TTF --out FILE [--width PX] [--max-preview PX] [--split] [--images-dir DIR]...
//                SHEET.plist... [FONT.fnt...] [IMAGE.png...]
// A .fnt argument adds sample lines set in that bitmap font, at full and at label scale.
// --images-dir adds every PNG in DIR (a folder that does not exist adds nothing); --split also
// writes one FILE_<sheet>.png per section.
// Reading a sheet also checks it: a frame outside its texture or canvas is an error.

#include "BitmapFontPreview.h"
#include "CommandLine.h"
#include "ContactSheet.h"
#include "PlistSheet.h"
#include "PngFile.h"
#include "TextRenderer.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace assettools;

namespace {

// Filled by parse and read-only afterwards. Files given without an option are sorted into the
// lists by extension and keep their command line order, which decides the order of the sections.
struct Arguments {
    fs::path fontFile;
    fs::path out;
    int width = 2400;
    int maxPreview = 240;
    bool split = false;
    std::vector<fs::path> sheets;
    std::vector<fs::path> images;
    std::vector<fs::path> imageDirs;
    std::vector<fs::path> fonts;
};

const char* const kUsage = "contactsheet --font TTF --out FILE [--width PX] [--max-preview PX] [--split] "
                           "[--images-dir DIR]... SHEET.plist... [FONT.fnt...] [IMAGE.png...]";

Arguments parse(CommandLine& commandLine)
{
    Arguments args;
    while (commandLine.next()) {
        const std::string& arg = commandLine.argument();
        // A repeated --font, --out or number option keeps its last value, while --images-dir
        // collects. Unknown options are turned away before the extensions are looked at, so a
        // mistyped option ending in .png is not taken for an image. Extensions are compared
        // exactly, lower case only.
        if (arg == "--font")
            args.fontFile = commandLine.value();
        else if (arg == "--out")
            args.out = commandLine.value();
        else if (arg == "--width")
            args.width = commandLine.intValue(256, 16384);
        else if (arg == "--max-preview")
            args.maxPreview = commandLine.intValue(16, 4096);
        else if (arg == "--images-dir")
            args.imageDirs.emplace_back(commandLine.value());
        else if (arg == "--split")
            args.split = true;
        else if (commandLine.isOption())
            commandLine.fail("unknown option " + arg);
        else if (fs::path(arg).extension() == ".plist")
            args.sheets.emplace_back(arg);
        else if (fs::path(arg).extension() == ".fnt")
            args.fonts.emplace_back(arg);
        else if (fs::path(arg).extension() == ".png")
            args.images.emplace_back(arg);
        else
            commandLine.fail(arg + " is not a .plist sheet, a .fnt font or a .png image");
    }
    if (args.fontFile.empty() || args.out.empty())
        commandLine.fail("--font and --out are required");
    // An image folder counts as something to show even if it turns out to be empty; the page is
    // then written without sections.
    if (args.sheets.empty() && args.fonts.empty() && args.images.empty() && args.imageDirs.empty())
        commandLine.fail("nothing to show: give sheets and/or images");
    return args;
}

std::string sizeText(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

} // namespace

int main(int argc, char** argv)
{
    CommandLine commandLine("contactsheet", kUsage, argc, argv);
    const Arguments args = parse(commandLine);
    // The work happens inside this callback, so exceptions from loading, layout and writing reach
    // run, whose result becomes the exit code.
    return commandLine.run([&] {
        // Filled in a fixed order: one section per sheet, one per font, then at most one for
        // images. The --split part below finds its file names by that order.
        std::vector<ContactSheet::Section> sections;
        for (const fs::path& plist : args.sheets) {
            const PlistSheet sheet = PlistSheet::load(plist);
            ContactSheet::Section section;
            section.title = sheet.name() + "  (" + std::to_string(sheet.frames().size()) + " frames, texture "
                + sizeText(sheet.texture().width(), sheet.texture().height()) + ")";
            for (const auto& frame : sheet.frames()) {
                // The size shown is the full canvas, not the trimmed content. The picture is a
                // separate image, so the sheet and its texture can go at the end of this round.
                section.entries.push_back({frame.name,
                    sizeText(frame.sourceWidth, frame.sourceHeight) + (frame.rotated ? " turned" : ""),
                    sheet.untrimmed(frame)});
            }
            sections.push_back(std::move(section));
        }
        for (const fs::path& fnt : args.fonts) {
            const BitmapFontPreview font = BitmapFontPreview::load(fnt);
            ContactSheet::Section section;
            section.title = fnt.filename().string();
            const std::string samples[] = {"0123456789 +250 12/30 x3", "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                "abcdefghijklmnopqrstuvwxyz", "Ready? Go! 100% - 3:25, it's done."};
            // Scale is the outer loop, so the four samples of one scale stand together, twelve
            // entries per font.
            for (double scale : {1.0, 0.5, 0.45}) {
                for (const std::string& sample : samples) {
                    // std::to_string writes six decimals and the first four characters are kept:
                    // 0.450000 becomes 0.45. The final true sets fullSize, as a second shrink in
                    // compose would falsify the scale in the caption.
                    section.entries.push_back({sample, "scale " + std::to_string(scale).substr(0, 4),
                        font.render(sample, scale, 0, 0, 0), true});
                }
            }
            sections.push_back(std::move(section));
        }
        // A copy, because args is const and the files found in folders are appended after those
        // named directly.
        std::vector<fs::path> images = args.images;
        for (const fs::path& dir : args.imageDirs) {
            // With an error code, is_directory returns false for a missing folder instead of
            // throwing, and the folder is passed over.
            std::error_code error;
            if (!fs::is_directory(dir, error))
                continue;
            std::vector<fs::path> found;
            for (const auto& entry : fs::directory_iterator(dir))
                if (entry.is_regular_file() && entry.path().extension() == ".png")
                    found.push_back(entry.path());
            // Directory order is unspecified, so each folder's files are sorted to keep the page
            // the same from run to run. The folders themselves stay in command line order.
            std::sort(found.begin(), found.end());
            images.insert(images.end(), found.begin(), found.end());
        }
        if (!images.empty()) {
            ContactSheet::Section section;
            section.title = "images  (" + std::to_string(images.size()) + ")";
            for (const fs::path& file : images) {
                Image image = PngFile::read(file);
                // Taken before the image is moved into its entry on the next line.
                const std::string detail = sizeText(image.width(), image.height());
                section.entries.push_back({file.filename().string(), detail, std::move(image)});
            }
            sections.push_back(std::move(section));
        }

        // The layout keeps references to both renderers, so they are declared before it and
        // outlive it. The numbers are pixel sizes for titles and captions.
        TextRenderer titles(args.fontFile, 26);
        TextRenderer captions(args.fontFile, 13);
        ContactSheet layout(titles, captions, args.width, args.maxPreview);
        // A bare file name has an empty parent path and needs no folder. A folder that already
        // exists is not an error for create_directories.
        if (!args.out.parent_path().empty()) {
            std::error_code error;
            fs::create_directories(args.out.parent_path(), error);
            if (error)
                throw std::runtime_error(args.out.parent_path().string() + ": cannot create folder: " + error.message());
        }
        PngFile::write(args.out, layout.compose(sections));
        if (args.split) {
            for (std::size_t i = 0; i < sections.size(); ++i) {
                // Maps the section index back to its source. With two sheets and one font,
                // sections 0 and 1 take the sheets' names, 2 the font's, and 3 keeps "images".
                std::string suffix = "images";
                if (i < args.sheets.size())
                    suffix = args.sheets[i].stem().string();
                else if (i < args.sheets.size() + args.fonts.size())
                    suffix = args.fonts[i - args.sheets.size()].stem().string();
                // With --out out/art.png, the section of ui.plist goes to out/art_ui.png.
                const fs::path file = args.out.parent_path() / (args.out.stem().string() + "_" + suffix + ".png");
                // Each section is laid out anew on its own page, with the same width and preview
                // limit as the full one.
                PngFile::write(file, layout.compose({sections[i]}));
            }
        }
    });
}
