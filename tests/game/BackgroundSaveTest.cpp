// Going to the background waits for the store's writer: a phone may end a process in the
// background without another word, and what was handed to the writer must be on disk by then.
#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "GameTest.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Stage.h"
#include "engine/core/Store.h"
#include "game/play/GameData.h"

using namespace engine;

namespace {

class BackgroundSaveTest : public GameTest {
protected:
    void TearDown() override {
        AtomicFile::setStepHook(nullptr);
        Store::getInstance()->setBackgroundWriting(false);
        GameTest::TearDown();
    }
    int storedBestOnDisk() {
        std::ifstream in(Store::getInstance()->getFilePath(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::map<std::string, Store::Value> values;
        if (!Store::parse(text.str(), values)) return -1;
        return values.count(GameData::KEY_HIGH_SCORE) ? values[GameData::KEY_HIGH_SCORE].number : -1;
    }
};

TEST_F(BackgroundSaveTest, GoingToTheBackgroundWaitsUntilTheNewestSaveIsOnDisk) {
    Store* store = Store::getInstance();
    store->setBackgroundWriting(true);
    // A slow disk: each write takes a tenth of a second to start.
    AtomicFile::setStepHook([](AtomicFile::Step step) {
        if (step == AtomicFile::Step::Create) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    });
    const auto before = std::chrono::steady_clock::now();
    store->setIntegerForKey(GameData::KEY_HIGH_SCORE, 4321);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(50))
        << "the change waited for the disk";
    Stage::getInstance()->postFocus(false);
    runFrames(1);
    EXPECT_EQ(storedBestOnDisk(), 4321) << "the background began before the save was written";
    Stage::getInstance()->postFocus(true);
    runFrames(1);
}

}  // namespace
