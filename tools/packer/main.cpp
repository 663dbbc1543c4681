// packer: packs every PNG under a folder into one sheet texture plus its plist.
//   packer --name NAME --out OUTDIR [--padding N] [--max-size N] [--rotate] [--no-trim] INPUT_DIR
// Frame names are paths relative to INPUT_DIR ("panclimb_1.png", "hero/idle_0.png").
// Frames are stored upright unless --rotate lets the packer turn one a quarter clockwise where
// that packs better (the game's sheets never do: turned frames cost the renderer a copy).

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
    SheetPacker::Options options;
};

const char* const kUsage
    = "packer --name NAME --out OUTDIR [--padding N] [--max-size N] [--rotate] [--no-trim] INPUT_DIR";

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
        else if (commandLine.isOption())
            commandLine.fail("unknown option " + arg);
        else
            positional.push_back(arg);
    }
    if (!validSheetName(args.name))
        commandLine.fail("--name must be 1-64 letters, digits, '_' or '-'");
    if (args.outDir.empty())
        commandLine.fail("--out is required");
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

} // namespace

int main(int argc, char** argv)
{
    CommandLine commandLine("packer", kUsage, argc, argv);
    const Arguments args = parse(commandLine);
    return commandLine.run([&] {
        const auto sources = readSources(args.inputDir);
        const auto sheet = SheetPacker(args.options).pack(args.name, sources);
        std::error_code error;
        fs::create_directories(args.outDir, error);
        if (error)
            throw std::runtime_error(args.outDir.string() + ": cannot create folder: " + error.message());
        const std::string textureName = args.name + ".png";
        PngFile::write(args.outDir / textureName, sheet.texture);
        TextFile::write(args.outDir / (args.name + ".plist"), PlistWriter::write(sheet, textureName));
    });
}
