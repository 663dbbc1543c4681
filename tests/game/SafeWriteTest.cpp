// Every file the program writes (the store, replays) goes through one crash-safe writer: what a
// crash or a stranger left at the temporary name is never written through, and is cleared.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <stdlib.h>

#include "engine/core/AtomicFile.h"
#include "engine/core/Store.h"
#include "game/autoplay/Replay.h"

namespace fs = std::filesystem;

namespace {

// A file that can't be opened reads as an empty string, so a deleted victim or a missing result
// shows up as a content mismatch, not as an exception.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const std::string& path, const std::string& contents) {
    // The unnamed stream is closed at the end of the statement, so the contents are in the file
    // before the caller goes on.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
}

struct Writer {
    const char* kind;
    // Must be the name that `write` really uses: the test derives the temporary path from it and
    // lays the leftover there.
    const char* fileName;
    // Writes the file in `folder`; true when the writer reported success.
    std::function<bool(const std::string& folder)> write;
    // The new contents are in the file.
    std::function<bool(const std::string& path)> holdsNewContents;
};

const Writer kWriters[] = {
    {"store", engine::Store::FILE_NAME,
     [](const std::string& folder) {
         engine::Store* store = engine::Store::getInstance();
         store->open(folder);
         store->setIntegerForKey("high_score", 777);
         // Nothing calls a save explicitly, so the store no longer being dirty after the change is
         // what counts as success. It is read before the next open(), so it speaks for this save
         // alone.
         const bool ok = !store->isDirty();
         store->open("");
         return ok;
     },
     [](const std::string& path) {
         std::map<std::string, engine::Store::Value> values;
         return engine::Store::parse(readFile(path), values) && values["high_score"].number == 777;
     }},
    {"replay", "last.replay",
     [](const std::string& folder) {
         Replay run;
         run.seed = 99;
         run.frames = 10;
         return run.save(folder + "/last.replay");
     },
     [](const std::string& path) {
         Replay back;
         return Replay::load(path, back) && back.seed == 99;
     }},
};

struct Leftover {
    // Goes into the trace next to the writer's kind, so a failure names its combination.
    const char* name;
    std::function<void(const std::string& temporary, const std::string& victim)> lay;
};

const Leftover kLeftovers[] = {
    {"a link to another file", [](const std::string& t, const std::string& v) { fs::create_symlink(v, t); }},
    {"a dangling link", [](const std::string& t, const std::string& v) { fs::create_symlink(v + ".gone", t); }},
    {"an empty folder", [](const std::string& t, const std::string&) { fs::create_directory(t); }},
    {"a folder with a file in it", [](const std::string& t, const std::string&) {
         // The file inside makes the folder impossible to remove with a plain, non-recursive
         // delete. Its name is also how the test recognises this case afterwards.
         fs::create_directory(t);
         writeFile(t + "/inside", "x");
     }},
    {"a stale half-written file", [](const std::string& t, const std::string&) { writeFile(t, "stale"); }},
    {"a stale file without write permission", [](const std::string& t, const std::string&) {
         // The contents go in first, because the permissions set next would keep an ordinary user
         // from opening the file for writing.
         writeFile(t, "stale");
         fs::permissions(t, fs::perms::owner_read);
     }},
};

TEST(SafeWriteTest, NoWriterFollowsOrKeepsWhatLiesAtTheTemporaryName) {
    for (const Writer& writer : kWriters) {
        for (const Leftover& leftover : kLeftovers) {
            SCOPED_TRACE(std::string(writer.kind) + " with " + leftover.name);
            std::string pattern = (fs::temp_directory_path() / "safe-write-XXXXXX").string();
            ASSERT_NE(mkdtemp(pattern.data()), nullptr);
            const std::string folder = pattern;
            const std::string path = folder + "/" + writer.fileName;
            const std::string temporary = engine::AtomicFile::temporaryPath(path);
            const std::string victim = folder + "/victim";
            writeFile(victim, "keep me");
            leftover.lay(temporary, victim);

            EXPECT_TRUE(writer.write(folder));
            EXPECT_TRUE(writer.holdsNewContents(path));
            // What a killed writer left is cleared by the folder's lock holder, never by a write
            // (a live writer's temporary file looks the same).
            engine::AtomicFile::removeStaleTemporaries(folder, {writer.fileName});
            EXPECT_EQ(readFile(victim), "keep me") << "written through a link";
            EXPECT_FALSE(fs::is_symlink(path)) << "the file became the link";
            // Only a folder that holds something of someone else's is left where it was.
            const bool foreignFolder = fs::exists(temporary + "/inside");
            EXPECT_EQ(fs::exists(fs::symlink_status(temporary)), foreignFolder);
            for (const auto& entry : fs::directory_iterator(folder)) {
                const std::string name = entry.path().filename().string();
                EXPECT_EQ(name.find(".tmp."), std::string::npos) << "left " << name;
            }
            fs::remove_all(folder);
        }
    }
}

}  // namespace
