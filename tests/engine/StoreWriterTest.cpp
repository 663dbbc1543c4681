// The store's writer thread: changes hand a snapshot over and return at once, a snapshot not
// yet written gives way to a newer one, and flush() waits until the newest is on disk.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "AssetFixtures.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Store.h"

using engine::AtomicFile;
using engine::Store;

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class StoreWriterTest : public ::testing::Test {
protected:
    void TearDown() override {
        AtomicFile::setStepHook(nullptr);
        Store::getInstance()->open("");
        Store::getInstance()->setBackgroundWriting(false);
    }
    assetfixtures::TempDir dir;
};

TEST_F(StoreWriterTest, ChangesNeverWaitForTheDiskAndTheNewestSnapshotWins) {
    Store* store = Store::getInstance();
    store->setBackgroundWriting(true);
    store->open(dir.path());

    // The first write is held at its start until the frame thread has made all its changes.
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false, released = false;
    std::atomic<int> writes{0};
    AtomicFile::setStepHook([&](AtomicFile::Step step) {
        if (step != AtomicFile::Step::Create) return;
        if (writes++ == 0) {
            std::unique_lock<std::mutex> lock(mutex);
            held = true;
            changed.notify_all();
            changed.wait(lock, [&] { return released; });
        }
    });
    store->setIntegerForKey("high_score", 1);
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return held; });
    }
    for (int score = 2; score <= 100; ++score) store->setIntegerForKey("high_score", score);
    EXPECT_TRUE(store->isDirty()) << "the writer is still held";
    {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
    }
    changed.notify_all();
    EXPECT_TRUE(store->flush());
    EXPECT_FALSE(store->isDirty());
    // The held write and then the newest: the 98 between gave way.
    EXPECT_EQ(writes.load(), 2);
    std::map<std::string, Store::Value> values;
    ASSERT_TRUE(Store::parse(readFile(store->getFilePath()), values));
    EXPECT_EQ(values["high_score"].number, 100);
}

TEST_F(StoreWriterTest, OpeningAnotherFolderWritesWhatWasHandedOverFirst) {
    Store* store = Store::getInstance();
    store->setBackgroundWriting(true);
    store->open(dir.path());
    store->setIntegerForKey("high_score", 42);
    const std::string file = store->getFilePath();
    store->open("");  // as a replay or the attract mode switches to memory
    std::map<std::string, Store::Value> values;
    ASSERT_TRUE(Store::parse(readFile(file), values));
    EXPECT_EQ(values["high_score"].number, 42);
}

}  // namespace
