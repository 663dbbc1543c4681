// packer: packs every PNG under a folder into one sheet texture plus its plist.
//   packer --name NAME --out OUTDIR [--padding N] [--max-size N] [--no-rotate] [--no-trim] INPUT_DIR
// Frame names are paths relative to INPUT_DIR ("panclimb_1.png", "hero/idle_0.png").

#include "PlistWriter.h"
#include "PngFile.h"
#include "SheetPacker.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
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

[[noreturn]] void usage(const std::string& problem)
{
    std::cerr << "packer: " << problem << "\n"
              << "usage: packer --name NAME --out OUTDIR [--padding N] [--max-size N] [--no-rotate] [--no-trim] "
                 "INPUT_DIR\n";
    std::exit(2);
}

int parseInt(const std::string& option, const std::string& text, int low, int high)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        usage(option + " needs a whole number from " + std::to_string(low) + " to " + std::to_string(high));
    return value;
}

bool validSheetName(const std::string& name)
{
    // The name becomes a file name in OUTDIR; keep it a plain name that cannot leave the folder.
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

Arguments parse(int argc, char** argv)
{
    Arguments args;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                usage(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--name")
            args.name = value();
        else if (arg == "--out")
            args.outDir = value();
        else if (arg == "--padding")
            args.options.padding = parseInt(arg, value(), 0, 64);
        else if (arg == "--max-size")
            args.options.maxSize = parseInt(arg, value(), 1, 16384);
        else if (arg == "--no-rotate")
            args.options.allowRotation = false;
        else if (arg == "--no-trim")
            args.options.trim = false;
        else if (arg.starts_with("--"))
            usage("unknown option " + arg);
        else
            positional.push_back(arg);
    }
    if (!validSheetName(args.name))
        usage("--name must be 1-64 letters, digits, '_' or '-'");
    if (args.outDir.empty())
        usage("--out is required");
    if (positional.size() != 1)
        usage("exactly one INPUT_DIR is required");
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

void writeText(const fs::path& path, const std::string& text)
{
    const fs::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out)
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
        const auto sources = readSources(args.inputDir);
        const auto sheet = SheetPacker(args.options).pack(args.name, sources);
        std::error_code error;
        fs::create_directories(args.outDir, error);
        if (error)
            throw std::runtime_error(args.outDir.string() + ": cannot create folder: " + error.message());
        const std::string textureName = args.name + ".png";
        PngFile::write(args.outDir / textureName, sheet.texture);
        writeText(args.outDir / (args.name + ".plist"), PlistWriter::write(sheet, textureName));
    } catch (const std::exception& failure) {
        std::cerr << "packer: error: " << failure.what() << "\n";
        return 1;
    }
    return 0;
}
