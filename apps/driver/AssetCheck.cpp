/*
 * Walks an asset folder and gathers a line for each bad file instead of stopping at the first. The
 * sorted file list is looked at twice: decodeAll() reads pictures and sounds on several threads,
 * then run() loads sheets, fonts and pictures one by one through the engine on the calling thread.
 * Both results meet at the same index, and a load failure is reported in place of the decode
 * result. Trouble with the folder itself ends the run at once.
 */
#include "apps/driver/AssetCheck.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <filesystem>
#include <system_error>

#include "apps/driver/AssetFileCheck.h"
#include "engine/scene/BitmapFont.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture.h"
#include "engine/scene/TextureCache.h"

namespace twinstalks {

namespace fs = std::filesystem;

namespace {

// Loading for the check leaves nothing behind: the game loads what it needs itself.
struct PurgeCaches {
    ~PurgeCaches() {
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::BitmapFont::purgeCache();
        engine::TextureCache::getInstance()->removeAllTextures();
    }
};

bool checkFile(const fs::path& path, std::string* error) {
    const std::string extension = path.extension().string();
    const std::string file = path.generic_string();
    std::string problem;
    if (extension == ".plist") {
        // A sheet can load and still leave a message in problem; that counts as damaged too.
        const bool loaded = engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(file, &problem);
        if (loaded && problem.empty()) return true;
        if (problem.empty()) problem = file + ": does not load";
    } else if (extension == ".fnt") {
        if (engine::BitmapFont::getOrLoad(file, &problem)) {
            // Loading does not compare the declared counts with the entries, so the text is read
            // again here. The answer comes without a file name, hence the prefix below.
            problem = AssetFileCheck::checkFontCounts(file);
            if (problem.empty()) return true;
            problem = file + ": " + problem;
        }
        if (problem.empty()) problem = file + ": does not load";
    } else if (extension == ".png") {
        engine::Texture* texture = engine::Texture::createWithPngFile(file, &problem);
        if (texture) return true;  // decoded whole by decodeFile()
    } else {
        // Other kinds pass here; sounds are judged by decodeFile() and text tables in run().
        return true;
    }
    if (error) *error = "damaged asset: " + problem;
    return false;
}

// Pictures and sounds read whole and checked; no engine state is touched, so files are checked
// in parallel.
std::string decodeFile(const fs::path& path) {
    const std::string extension = path.extension().string();
    std::string problem;
    if (extension == ".png") problem = AssetFileCheck::checkPicture(path.generic_string());
    if (extension == ".mp3") problem = AssetFileCheck::checkSound(path.generic_string());
    return problem.empty() ? problem : "damaged asset: " + path.generic_string() + ": " + problem;
}

// The result has one slot per file, sized before the threads start. The shared counter hands out
// each index once, so no two threads write the same slot and no lock is needed.
std::vector<std::string> decodeAll(const std::vector<fs::path>& files) {
    std::vector<std::string> problems(files.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next++) < files.size();) problems[i] = decodeFile(files[i]);
    };
    // Eight hardware threads give 3 helpers, two give 1. One, or 0 for unknown, gives none, and
    // the calling thread does all the work.
    const unsigned helpers = std::min(3u, std::max(1u, std::thread::hardware_concurrency()) - 1);
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < helpers; ++i) threads.emplace_back(work);
    work();
    // The threads hold references to locals of this function, so they must end before it returns.
    for (std::thread& thread : threads) thread.join();
    return problems;
}

}  // namespace

bool AssetCheck::run(const std::string& folder, const std::vector<std::string>& required,
                     std::string* error, const AssetFileCheck::TextTableRules* tables) {
    std::error_code ec;
    if (!fs::exists(folder, ec)) {
        if (error) *error = "asset folder '" + folder + "' does not exist";
        return false;
    }
    if (!fs::is_directory(folder, ec)) {
        if (error) *error = "asset folder '" + folder + "' is not a folder";
        return false;
    }
    // Every bad file is named, one a line, not only the first.
    std::string problems;
    auto report = [&problems](const std::string& text) { problems += (problems.empty() ? "" : "\n") + text; };
    for (const std::string& name : required) {
        if (!fs::is_regular_file(fs::path(folder) / name, ec))
            report("missing asset: " + (fs::path(folder) / name).generic_string() +
                   (fs::exists(fs::path(folder) / name, ec) ? " is not a file" : " is not there"));
    }

    // Subfolders too: picture sets for other screen densities live there.
    std::vector<fs::path> files;
    // A failed open or step sets ec instead of throwing; the loop then stops and the test below
    // reports it.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    if (ec) {
        if (error) *error = "asset folder '" + folder + "' cannot be read: " + ec.message();
        return false;
    }
    std::sort(files.begin(), files.end());  // the same file is named first on every run

    // Built before the first load, so the caches are emptied on either return below.
    PurgeCaches purge;
    const std::vector<std::string> decoded = decodeAll(files);
    for (size_t i = 0; i < files.size(); ++i) {
        std::string problem;
        if (!checkFile(files[i], &problem)) {
            report(problem);
        } else if (!decoded[i].empty()) {
            // Reached by sounds, and by pictures the engine loads although their bytes fail the
            // check.
            report(decoded[i]);
        } else if (const std::string name = files[i].filename().string();
                   tables && files[i].extension() == ".txt" && name.rfind("lang_", 0) == 0) {
            if (std::string why = AssetFileCheck::checkTextTable(files[i].string(), *tables); !why.empty())
                report("damaged asset: " + files[i].string() + ": " + why);
        }
    }
    if (problems.empty()) return true;
    if (error) *error = problems;
    return false;
}

}  // namespace twinstalks
