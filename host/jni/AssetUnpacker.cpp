#include "host/jni/AssetUnpacker.h"

#include <fstream>
#include <system_error>

namespace {

bool readFile(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool writeFile(const std::filesystem::path& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    out.close();
    return !out.fail();
}

}  // namespace

AssetUnpacker::AssetUnpacker(Reader readPacked, std::filesystem::path folder)
    : readPacked(std::move(readPacked)), folder(std::move(folder)) {}

bool AssetUnpacker::isPlainName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    for (const auto& part : std::filesystem::path(name)) {
        if (part == ".." || part == "." || part.empty()) return false;
    }
    return true;
}

AssetUnpacker::Result AssetUnpacker::unpack() {
    std::string list;
    if (!readPacked(LIST_NAME, list) || list.empty()) return Result::Failed;
    std::string copied;
    if (readFile(folder / LIST_NAME, copied) && copied == list) return Result::UpToDate;

    std::filesystem::path staging = folder;
    staging += ".partial";
    std::error_code error;
    std::filesystem::remove_all(staging, error);  // what a cut-off start left
    if (error || !std::filesystem::create_directories(staging, error) || error) return Result::Failed;
    if (!copyInto(staging, list) || !swapIn(staging)) {
        std::filesystem::remove_all(staging, error);
        return Result::Failed;
    }
    return Result::Copied;
}

bool AssetUnpacker::copyInto(const std::filesystem::path& staging, const std::string& list) {
    std::error_code error;
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find('\n', start);
        if (end == std::string::npos) end = list.size();
        std::string name = list.substr(start, end - start);
        start = end + 1;
        if (!name.empty() && name.back() == '\r') name.pop_back();
        // The content line, blank lines, and names that would leave the folder (a broken
        // list must not write elsewhere) are not files to copy.
        if (name.empty() || name.front() == '#' || name == LIST_NAME || !isPlainName(name)) continue;
        std::string data;
        if (!readPacked(name, data)) return false;
        const std::filesystem::path target = staging / name;
        std::filesystem::create_directories(target.parent_path(), error);
        if (error || !writeFile(target, data)) return false;
    }
    // Last: a folder with the list in it holds every file the list names.
    return writeFile(staging / LIST_NAME, list);
}

bool AssetUnpacker::swapIn(const std::filesystem::path& staging) {
    std::error_code error;
    std::filesystem::path old = folder;
    old += ".old";
    std::filesystem::remove_all(old, error);
    if (error) return false;
    // rename() cannot replace a folder that has files in it: the old copy steps aside first.
    if (std::filesystem::exists(folder, error)) {
        std::filesystem::rename(folder, old, error);
        if (error) return false;
    }
    std::filesystem::rename(staging, folder, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::rename(old, folder, ignored);  // keep the copy that worked
        return false;
    }
    std::filesystem::remove_all(old, error);
    return true;
}
