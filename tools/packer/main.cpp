// packer: packs every PNG under a folder into one sheet texture plus its plist.
//   packer --name NAME --out OUTDIR [--padding N] [--max-size N] [--rotate] [--no-trim] INPUT_DIR
// Frame names are paths relative to INPUT_DIR ("panclimb_1.png", "hero/idle_0.png").
// Frames are stored upright unless --rotate lets the packer turn one a quarter clockwise where
// that packs better (the game's sheets never do: turned frames cost the renderer a copy).
//   --apart NAME2 DIR2   the frames under DIR2 are packed in one layout with those of INPUT_DIR
//                        but written to a sheet of their own, NAME2: both textures have the same
//                        size and every frame the place it has in the whole layout. A frame
//                        samples the same texture coordinates whichever sheet holds it, so it
//                        draws the same pixels at any scale; and a player who needs only one
//                        part downloads and decodes only that part's pixels (the web page).

#include "CommandLine.h"
#include "PlistWriter.h"
#include "PngFile.h"
#include "SheetPacker.h"
#include "TextFile.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace assettools;

namespace {

struct Arguments {
    std::string name;
    fs::path outDir;
    fs::path inputDir;
    std::string apartName;
    fs::path apartDir;
    SheetPacker::Options options;
};

const char* const kUsage
    = "packer --name NAME --out OUTDIR [--padding N] [--max-size N] [--rotate] [--no-trim] [--apart NAME2 DIR2] "
      "INPUT_DIR";

bool validSheetName(const std::string& name)
{
    // The name becomes a file name in OUTDIR; keep it a plain name that cannot leave the folder.
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

Arguments parse(CommandLine& commandLine)
{
    Arguments args;
    std::vector<std::string> positional;
    while (commandLine.next()) {
        const std::string& arg = commandLine.argument();
        if (arg == "--name")
            args.name = commandLine.value();
        else if (arg == "--out")
            args.outDir = commandLine.value();
        else if (arg == "--padding")
            args.options.padding = commandLine.intValue(0, 64);
        else if (arg == "--max-size")
            args.options.maxSize = commandLine.intValue(1, 16384);
        else if (arg == "--rotate")
            args.options.allowRotation = true;
        else if (arg == "--no-trim")
            args.options.trim = false;
        else if (arg == "--apart") {
            args.apartName = commandLine.value();
            args.apartDir = commandLine.value();
        }
        else if (commandLine.isOption())
            commandLine.fail("unknown option " + arg);
        else
            positional.push_back(arg);
    }
    if (!validSheetName(args.name))
        commandLine.fail("--name must be 1-64 letters, digits, '_' or '-'");
    if (args.outDir.empty())
        commandLine.fail("--out is required");
    if (!args.apartDir.empty() && (!validSheetName(args.apartName) || args.apartName == args.name))
        commandLine.fail("--apart needs a sheet name of 1-64 letters, digits, '_' or '-' other than --name");
    if (positional.size() != 1)
        commandLine.fail("exactly one INPUT_DIR is required");
    args.inputDir = positional.front();
    return args;
}

std::vector<SheetPacker::Source> readSources(const fs::path& inputDir)
{
    std::error_code error;
    if (!fs::is_directory(inputDir, error))
        throw std::runtime_error(inputDir.string() + ": not a folder");
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(inputDir, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        const fs::path& path = it->path();
        if (path.filename().string().starts_with(".")) {
            if (it->is_directory())
                it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file() && path.extension() == ".png")
            files.push_back(path);
    }
    if (error)
        throw std::runtime_error(inputDir.string() + ": cannot list: " + error.message());
    // Byte order of the names, so the result depends neither on the file system nor the locale.
    std::vector<std::pair<std::string, fs::path>> named;
    for (const fs::path& file : files)
        named.emplace_back(file.lexically_relative(inputDir).generic_string(), file);
    std::sort(named.begin(), named.end());
    std::vector<SheetPacker::Source> sorted;
    for (const auto& [name, file] : named)
        sorted.push_back({name, PngFile::read(file)});
    if (sorted.empty())
        throw std::runtime_error(inputDir.string() + ": no .png files in this folder");
    return sorted;
}

// The frames of `whole` whose names are in `names`, each at its place, on a texture of the
// same size (transparent elsewhere).
SheetPacker::Sheet partOf(const SheetPacker::Sheet& whole, const std::vector<std::string>& names)
{
    SheetPacker::Sheet part;
    part.texture = Image(whole.texture.width(), whole.texture.height());
    for (const SheetPacker::Frame& frame : whole.frames) {
        if (std::find(names.begin(), names.end(), frame.name) == names.end())
            continue;
        const Rect area { frame.frame.x, frame.frame.y, frame.rotated ? frame.frame.h : frame.frame.w,
            frame.rotated ? frame.frame.w : frame.frame.h };
        part.texture.copyFrom(whole.texture.crop(area), area.x, area.y);
        part.frames.push_back(frame);
    }
    return part;
}

void writeSheet(const fs::path& outDir, const std::string& name, const SheetPacker::Sheet& sheet)
{
    const std::string textureName = name + ".png";
    PngFile::write(outDir / textureName, sheet.texture);
    TextFile::write(outDir / (name + ".plist"), PlistWriter::write(sheet, textureName));
}

} // namespace

int main(int argc, char** argv)
{
    CommandLine commandLine("packer", kUsage, argc, argv);
    const Arguments args = parse(commandLine);
    return commandLine.run([&] {
        auto sources = readSources(args.inputDir);
        std::vector<std::string> mainNames, apartNames;
        for (const auto& source : sources)
            mainNames.push_back(source.name);
        if (!args.apartDir.empty()) {
            auto apart = readSources(args.apartDir);
            for (auto& source : apart) {
                if (std::find(mainNames.begin(), mainNames.end(), source.name) != mainNames.end())
                    throw std::runtime_error(args.apartDir.string() + ": frame '" + source.name + "' is also in "
                        + args.inputDir.string());
                apartNames.push_back(source.name);
                sources.push_back(std::move(source));
            }
            // One order for the whole, by name, as if all were in one folder.
            std::sort(sources.begin(), sources.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
        }
        const auto sheet = SheetPacker(args.options).pack(args.name, sources);
        std::error_code error;
        fs::create_directories(args.outDir, error);
        if (error)
            throw std::runtime_error(args.outDir.string() + ": cannot create folder: " + error.message());
        if (args.apartDir.empty()) {
            writeSheet(args.outDir, args.name, sheet);
            return;
        }
        writeSheet(args.outDir, args.name, partOf(sheet, mainNames));
        writeSheet(args.outDir, args.apartName, partOf(sheet, apartNames));
    });
}
