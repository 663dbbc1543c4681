#pragma once

#include <filesystem>
#include <functional>
#include <string>

// Copies the assets packed in the APK to a folder on the file system, where the engine reads
// them. "assets.list", packed with them, names every file, one a line, after a first line
// "# content <hash>" over every name and every file's bytes: an update that changes any asset
// changes the list, and the copy is refreshed at the next start.
//
// A copy is never half-done where the game reads: it is made in "<folder>.partial", the list is
// written into it last, and only then does it take the folder's place (rename). A start that
// was cut off halfway begins that copy again.
class AssetUnpacker {
public:
    static constexpr const char* LIST_NAME = "assets.list";

    // Reads one packed file (a name from the list) whole; false when it cannot be read.
    using Reader = std::function<bool(const std::string& name, std::string& out)>;

    enum class Result {
        UpToDate,  // the folder holds the copy of this very list
        Copied,    // a fresh copy took the folder's place
        Failed     // no list, an unreadable asset or a write that failed: the folder is as it was
    };

    AssetUnpacker(Reader readPacked, std::filesystem::path folder);

    Result unpack();

    // A listed name must stay inside the asset folder: relative, no "." or ".." parts.
    static bool isPlainName(const std::string& name);

private:
    bool copyInto(const std::filesystem::path& staging, const std::string& list);
    bool swapIn(const std::filesystem::path& staging);

    Reader readPacked;
    std::filesystem::path folder;
};
