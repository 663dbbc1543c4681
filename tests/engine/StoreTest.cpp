/*
 * Tests how a key-value store keeps its values across reopening, when its file is damaged and when
 * saving fails. The tests share one global store instance, which the fixture points at a temporary
 * folder. Setters save at once, so a test changes a value, opens the same folder again to make the
 * store read its file afresh, and compares. Tests of damage rewrite the file's bytes between those
 * two steps, while others call the static text conversion directly and need no folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "AssetFixtures.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Store.h"

using engine::Store;

namespace {

// Reads in binary so that "\r\n" and other bytes arrive unchanged. A file that cannot be opened
// gives an empty string, so a comparison with expected text fails instead of throwing.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The stream is a temporary that closes at the end of the statement, so the contents have left its
// buffer before the caller reopens the store.
void writeFile(const std::string& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
}

class StoreTest : public ::testing::Test {
protected:
    void TearDown() override { store()->open(""); }  // detach before the folder goes
    Store* store() const { return Store::getInstance(); }

    // Opens the store in the temporary folder with two values saved.
    std::string saveSample() {
        store()->open(dir.path());
        store()->setIntegerForKey("high_score", 4321);
        store()->setBoolForKey("vorka_music_opt", true);
        return store()->getFilePath();
    }

    assetfixtures::TempDir dir;
};

TEST_F(StoreTest, AnyKeyTextRoundTripsThroughTheFile) {
    struct Entry {
        std::string key;
        bool isBool;
        int value;
    };
    // The explicit length 7 keeps the bytes after the embedded null; without it that key would end
    // after three bytes. The key starting with "%41" would come back as "A" plus the rest if a
    // reader decoded percent escapes that the writer had not protected.
    const std::vector<Entry> entries = {
        {"high_score", false, 1234},
        {"with space", true, 1},
        {"a=b", false, -5},
        {"line\nbreak\r\n", false, INT_MIN},
        {"UTF-8 \xc3\xbc \xe6\x97\xa5\xe6\x9c\xac", true, 0},
        {"", false, INT_MAX},
        {"%41 looks escaped", false, 7},
        {std::string("\t\x01\xff\0nul", 7), true, 1},
        {"sum 0000000000000000", false, 3},
    };
    store()->open(dir.path());
    for (const Entry& e : entries) {
        if (e.isBool)
            store()->setBoolForKey(e.key, e.value != 0);
        else
            store()->setIntegerForKey(e.key, e.value);
    }
    // No flush was called, so the setters themselves must have saved.
    EXPECT_FALSE(store()->isDirty());

    store()->open(dir.path());
    std::vector<std::string> expectedKeys;
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.key);
        expectedKeys.push_back(e.key);
        ASSERT_TRUE(store()->hasKey(e.key));
        // The fallback passed in always differs from the expected value, so a lost key cannot pass
        // by luck. For 1234 it is 1235, and flipping the lowest bit cannot overflow even at
        // INT_MAX or INT_MIN.
        if (e.isBool)
            EXPECT_EQ(store()->getBoolForKey(e.key, e.value == 0), e.value != 0);
        else
            EXPECT_EQ(store()->getIntegerForKey(e.key, e.value ^ 1), e.value);
    }
    // The entries above are in no particular order, while keys() is expected in ascending string
    // order.
    std::sort(expectedKeys.begin(), expectedKeys.end());
    EXPECT_EQ(store()->keys(), expectedKeys);
}

// Without an earlier generation to fall back on (StoreCrashTest covers the one with it).
TEST_F(StoreTest, EveryTruncationReadsAsEmpty) {
    const std::string path = saveSample();
    const std::string good = readFile(path);
    ASSERT_FALSE(good.empty());
    // Runs from an empty file up to one lacking just its last byte; the full length is left out
    // because it must load.
    for (size_t length = 0; length < good.size(); ++length) {
        SCOPED_TRACE(length);
        std::filesystem::remove(path + Store::PREVIOUS_SUFFIX);
        writeFile(path, good.substr(0, length));
        store()->open(dir.path());
        EXPECT_TRUE(store()->keys().empty());
    }
    // Control step: the untouched bytes still load, so the empty results above came from the
    // truncation.
    writeFile(path, good);
    store()->open(dir.path());
    EXPECT_EQ(store()->getIntegerForKey("high_score"), 4321);
}

// Without an earlier generation to fall back on.
TEST_F(StoreTest, DamagedFilesReadAsEmpty) {
    struct Case {
        const char* name;
        // Takes the text by value, so each case damages its own copy and the good text stays
        // intact for the next. Lambdas without captures convert to this plain function pointer.
        std::string (*damage)(std::string good);
    };
    const Case cases[] = {
        {"garbage appended", [](std::string s) { return s + "i extra 1\n"; }},
        {"one digit changed",
         [](std::string s) {
             // Turns 4321 into 5321, still a well-formed number, so the digits alone do not reveal
             // the change.
             s[s.find("4321")] = '5';
             return s;
         }},
        {"a key byte changed",
         [](std::string s) {
             s[s.find("high_score")] = 'H';
             return s;
         }},
        {"checksum changed",
         [](std::string s) {
             // The last byte is the newline, so this is the final checksum character. Choosing
             // between '0' and '1' makes sure it really changes.
             s[s.size() - 2] = s[s.size() - 2] == '0' ? '1' : '0';
             return s;
         }},
        {"missing final newline", [](std::string s) { return s.substr(0, s.size() - 1); }},
        {"not a store file", [](std::string) { return std::string("\x89PNG\r\n\x1a\n random"); }},
        {"empty", [](std::string) { return std::string(); }},
        {"lines swapped into garbage order", [](std::string s) { return s.substr(s.find('\n') + 1) + s.substr(0, s.find('\n') + 1); }},
    };
    const std::string path = saveSample();
    const std::string good = readFile(path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path + Store::PREVIOUS_SUFFIX);
        writeFile(path, c.damage(good));
        store()->open(dir.path());
        EXPECT_TRUE(store()->keys().empty());
        EXPECT_EQ(store()->getIntegerForKey("high_score", -1), -1);
    }
}

TEST_F(StoreTest, ParserRejectsWhatTheWriterNeverProduces) {
    std::map<std::string, Store::Value> values{{"k", {false, 12}}, {"b", {true, 1}}};
    const std::string text = Store::serialise(values);
    std::map<std::string, Store::Value> parsed;
    ASSERT_TRUE(Store::parse(text, parsed));
    ASSERT_EQ(parsed.size(), 2u);
    EXPECT_EQ(parsed["k"].number, 12);
    EXPECT_TRUE(parsed["b"].isBool);
    EXPECT_EQ(Store::serialise(parsed), text);

    // Filled beforehand so that the emptiness check proves a failed parse clears its output.
    parsed = values;
    EXPECT_FALSE(Store::parse(text.substr(0, text.size() - 1), parsed));
    EXPECT_TRUE(parsed.empty());  // damaged text leaves nothing behind
}

TEST_F(StoreTest, TheFileBeginsWithTheProgramsWordAndAnyWordReads) {
    const std::map<std::string, Store::Value> values = {{"k", {false, 7}}};
    // The word is static state that outlives this test. It is set back to "store" before the first
    // ASSERT, which could otherwise leave the test early with another word in force.
    Store::setFileKind("somegame-store");
    const std::string mine = Store::serialise(values);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(mine.rfind("somegame-store 1\n", 0), 0u) << mine;
    Store::setFileKind("two words");  // not one word: the engine's own
    const std::string plain = Store::serialise(values);
    EXPECT_EQ(plain.rfind("store 1\n", 0), 0u) << plain;
    Store::setFileKind("store");
    std::map<std::string, Store::Value> parsed;
    for (const std::string& text : {mine, plain}) {
        ASSERT_TRUE(Store::parse(text, parsed)) << text;
        EXPECT_EQ(parsed.at("k").number, 7);
    }
    // The sum covers the first line too, and the line must still be "<word> 1".
    std::string renamed = mine;
    // Swaps "somegame" for the equally long "othergam", leaving a well-formed first line that no
    // longer agrees with the sum.
    renamed.replace(0, 8, "othergam");
    EXPECT_FALSE(Store::parse(renamed, parsed));
    for (const char* header : {" 1\n", "store 2\n", "store\n", "store  1\n"}) {
        std::string text = plain;
        text.replace(0, text.find('\n') + 1, header);
        EXPECT_FALSE(Store::parse(text, parsed)) << header;
    }
}

TEST_F(StoreTest, MissingFolderIsCreated) {
    const std::string nested = dir.path() + "/a/b/c";
    store()->open(nested);
    store()->setIntegerForKey("key_achievement", 12);
    EXPECT_FALSE(store()->isDirty());
    store()->open(nested);
    EXPECT_EQ(store()->getIntegerForKey("key_achievement"), 12);
}

TEST_F(StoreTest, FolderInTheFilesPlaceFailsSavesUntilItIsGone) {
    const std::string path = dir.path() + "/store.txt";
    std::filesystem::create_directories(path);
    store()->open(dir.path());
    EXPECT_TRUE(store()->keys().empty());

    store()->setIntegerForKey("high_score", 10);
    EXPECT_TRUE(store()->isDirty());
    EXPECT_FALSE(store()->flush());
    EXPECT_EQ(store()->getIntegerForKey("high_score"), 10);  // kept in memory

    // Removes a folder only if it is empty, so this also relies on the failed saves having left
    // nothing inside.
    std::filesystem::remove(path);
    // Changing one key writes out the whole store, which is how the unsaved high_score reaches the
    // file too.
    store()->setBoolForKey("vorka_sound_opt", false);  // the next change retries
    EXPECT_FALSE(store()->isDirty());
    store()->open(dir.path());
    EXPECT_EQ(store()->getIntegerForKey("high_score"), 10);
    // The stored value is false, so presence is checked instead of a value that a fallback could
    // imitate.
    EXPECT_TRUE(store()->hasKey("vorka_sound_opt"));
}

TEST_F(StoreTest, LeftoverTemporaryFileIsIgnored) {
    const std::string path = saveSample();
    writeFile(path + ".tmp", "half-written");
    store()->open(dir.path());
    EXPECT_EQ(store()->getIntegerForKey("high_score"), 4321);
    store()->setIntegerForKey("high_score", 5000);
    // A save never removes what lies at a temporary name: it may be another live writer's. The
    // holder of the folder's lock clears them, knowing there is none.
    EXPECT_EQ(readFile(path + ".tmp"), "half-written");
    writeFile(path + ".tmp.Xy12Zq", "half-written");
    writeFile(dir.path() + "/notes.tmp", "the player's own");
    // The two counted are store file names ending in ".tmp" and ".tmp.Xy12Zq"; notes.tmp does not
    // belong to the listed file name.
    EXPECT_EQ(engine::AtomicFile::removeStaleTemporaries(dir.path(), {Store::FILE_NAME}), 2);
    EXPECT_EQ(readFile(dir.path() + "/notes.tmp"), "the player's own") << "not a temporary file of the store's";
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_TRUE(std::filesystem::exists(path + Store::PREVIOUS_SUFFIX)) << "a generation was taken for a leftover";
    store()->open(dir.path());
    EXPECT_EQ(store()->getIntegerForKey("high_score"), 5000);
}

TEST_F(StoreTest, RemovedKeyStaysRemovedAndMemoryOnlyStoreWritesNothing) {
    saveSample();
    store()->removeKey("high_score");
    store()->open(dir.path());
    EXPECT_FALSE(store()->hasKey("high_score"));
    EXPECT_TRUE(store()->getBoolForKey("vorka_music_opt"));

    store()->open("");
    store()->setIntegerForKey("high_score", 3);
    // With nothing to write, flush still reports success, and the value stays readable from
    // memory.
    EXPECT_TRUE(store()->flush());
    EXPECT_EQ(store()->getIntegerForKey("high_score"), 3);
    // Going back to the folder shows that the 3 was neither written there nor carried over from
    // memory.
    store()->open(dir.path());
    EXPECT_FALSE(store()->hasKey("high_score"));
}

}  // namespace
