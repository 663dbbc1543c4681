// Replays: the file format (round trip, size, damaged files) and playing a recorded run back
// in the same process frame by frame, compared by state hash at checkpoints.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>

#include "GameTest.h"
#include "engine/core/Stage.h"
#include "engine/core/Store.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/Replay.h"
#include "game/autoplay/RunRecorder.h"
#include "game/autoplay/ScratchStore.h"
#include "game/app/ScreenLimits.h"
#include "game/autoplay/StateHash.h"
#include "game/missions/MyAchievement.h"
#include "game/panda/PandaSprite.h"
#include "game/play/GameData.h"
#include "game/play/GameScene.h"

using namespace engine;

namespace {

// A replay with every field set to something other than its neighbours, so that swapped fields
// show. The events are in frame order, two of them share frame 1, and the gaps of 0, 1, 0, 199 and
// 89799 frames need one, two and three bytes.
Replay sampleReplay() {
    Replay r;
    r.flags = Replay::FLAG_UNEVEN_FRAMES;
    r.seed = 0x0123456789abcdefull;
    r.visibleWidth = 480;
    r.visibleHeight = 768;
    r.bestScore = 4321;
    r.lastMission = 7;
    r.frames = 90000;
    r.score = 12345;
    r.end = Replay::End::GameOver;
    r.endHash = 0xfedcba9876543210ull;
    r.events = {{0, Replay::Event::Tap}, {1, Replay::Event::Suspend}, {1, Replay::Event::Tap},
                {200, Replay::Event::Tap}, {89999, Replay::Event::Tap}};
    return r;
}

// The file's checksum, to make damaged files that still add up.
void resum(std::string& bytes) {
    // FNV-1a over all but the last eight bytes, which hold the sum itself, low byte first. The
    // string must have at least eight bytes, or the body length wraps round.
    uint64_t hash = 0xcbf29ce484222325ull;
    const size_t body = bytes.size() - 8;
    for (size_t i = 0; i < body; ++i) {
        // Without the cast a byte from 0x80 up would be sign-extended where char is signed, and
        // would flip the upper bits of the hash as well.
        hash ^= static_cast<unsigned char>(bytes[i]);
        hash *= 0x100000001b3ull;
    }
    for (int i = 0; i < 8; ++i) bytes[body + i] = static_cast<char>((hash >> (8 * i)) & 0xff);
}

// Header offsets.
constexpr size_t kVersionAt = 4, kFlagsAt = 5, kZeroAt = 6, kWidthAt = 16, kBestAt = 24, kScoreAt = 36, kEndAt = 40,
                 kCountAt = 49, kEventsAt = 53;

TEST(ReplayFormatTest, RoundTripsEveryField) {
    Replay empty;
    Replay longGaps = sampleReplay();
    longGaps.frames = Replay::MAX_FRAMES;
    // An event may lie on the frame at which the run ends, here MAX_FRAMES itself; the parser
    // refuses only what comes after it.
    longGaps.events = {{Replay::MAX_FRAMES - 1, Replay::Event::Tap}, {Replay::MAX_FRAMES, Replay::Event::Suspend}};
    // The limits are inclusive: each of these values is the last one the parser takes. The
    // rejection tests below go one step further for most of them, such as mission 30 and a score
    // of 10000000.
    Replay atTheLimits = sampleReplay();
    atTheLimits.visibleHeight = ScreenLimits::MAX_VISIBLE_HEIGHT;
    atTheLimits.bestScore = GameData::MAX_SCORE;
    atTheLimits.score = GameData::MAX_SCORE;
    atTheLimits.lastMission = MyAchievement::COUNT - 1;
    atTheLimits.events.assign(Replay::MAX_EVENTS_PER_FRAME, Replay::Entry{5, Replay::Event::Tap});
    Replay unfinished = sampleReplay();
    unfinished.end = Replay::End::Left;
    // -1 stands for no best score and no completed mission, so it has to survive as a negative
    // number.
    unfinished.bestScore = -1;
    unfinished.lastMission = -1;
    for (const Replay& original : {empty, sampleReplay(), longGaps, unfinished, atTheLimits}) {
        Replay back;
        std::string error;
        ASSERT_TRUE(Replay::parse(original.serialise(), back, &error)) << error;
        EXPECT_EQ(back, original);
    }
}

TEST(ReplayFormatTest, ATapTakesOneOrTwoBytes) {
    struct Case {
        uint32_t apart;
        size_t bytesPerTap;
    };
    // Events are stored as the gap since the one before, seven bits to a byte, and one bit goes to
    // the kind of event. That leaves 6 bits for a gap in one byte (up to 63) and 13 bits in two
    // (up to 8191); 8192 needs a third.
    const Case cases[] = {{1, 1}, {60, 1}, {63, 1}, {64, 2}, {600, 2}, {8191, 2}, {8192, 3}};
    const size_t bare = Replay().serialise().size();
    for (const Case& c : cases) {
        Replay r;
        // Counting from 1 makes the first gap, from frame 0, as long as the others, so that all
        // 1000 taps cost the same and the size divides evenly.
        for (uint32_t i = 1; i <= 1000; ++i) r.events.push_back({i * c.apart, Replay::Event::Tap});
        r.frames = 1000 * c.apart;
        EXPECT_EQ(r.serialise().size() - bare, 1000 * c.bytesPerTap) << c.apart << " frames apart";
    }
}

// Each step of the checksum can be undone (an xor, then a multiplication by an odd number), so one
// changed byte always changes the result. A flipped bit in the stored sum itself fails the
// comparison too.
TEST(ReplayFormatTest, RejectsEveryCutAndEveryFlippedBit) {
    const std::string good = sampleReplay().serialise();
    Replay out;
    for (size_t length = 0; length < good.size(); ++length) {
        EXPECT_FALSE(Replay::parse(good.substr(0, length), out)) << "cut to " << length << " bytes";
    }
    for (size_t i = 0; i < good.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string bad = good;
            bad[i] = static_cast<char>(bad[i] ^ (1 << bit));
            EXPECT_FALSE(Replay::parse(bad, out)) << "byte " << i << " bit " << bit;
        }
    }
    // A surplus byte at the end is refused as well, even a zero.
    EXPECT_FALSE(Replay::parse(good + std::string(1, '\0'), out));
}

TEST(ReplayFormatTest, RejectsFilesThatAddUpButDoNotMakeSense) {
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
        // A part of the expected error text. It shows that the parser stopped at the intended
        // check and not at some other one.
        const char* reason;
    };
    // These copy the number in the machine's own byte order. The file has the low byte first, so
    // the cases rely on a little-endian machine.
    auto setFloat = [](std::string& b, size_t at, float value) { std::memcpy(&b[at], &value, 4); };
    auto setInt = [](std::string& b, size_t at, int32_t value) { std::memcpy(&b[at], &value, 4); };
    // Some numbers behind the cases: bytes 0xe8 and 3 make a count of 1000, far more than the few
    // event bytes can hold, and 0x10 in the top byte of the count turns 5 into 268435461. A first
    // event of 0x7e is a tap after a gap of 63; since the others are stored as gaps, all move
    // along, and the last goes from frame 89999 to 90062, past the end at 90000.
    const Case cases[] = {
        {"another magic", [](std::string& b) { b[0] = 'X'; }, "not a replay"},
        {"a later version", [](std::string& b) { b[kVersionAt] = 2; }, "version 2"},
        {"an unknown flag", [](std::string& b) { b[kFlagsAt] = 4; }, "header bits"},
        {"reserved bits set", [](std::string& b) { b[kZeroAt] = 1; }, "header bits"},
        {"an unknown end", [](std::string& b) { b[kEndAt] = 3; }, "end"},
        {"a zero-wide screen", [&](std::string& b) { setFloat(b, kWidthAt, 0); }, "screen"},
        {"a screen of NaN", [&](std::string& b) { setFloat(b, kWidthAt, std::nanf("")); }, "screen"},
        {"a best score below -1", [](std::string& b) { b[kBestAt] = static_cast<char>(0xfe); b[kBestAt + 1] = b[kBestAt + 2] = b[kBestAt + 3] = static_cast<char>(0xff); }, "negative"},
        {"more events than bytes", [](std::string& b) { b[kCountAt] = static_cast<char>(0xe8); b[kCountAt + 1] = 3; }, "more events"},
        {"more events than any run has", [](std::string& b) { b[kCountAt + 3] = 0x10; }, "too many taps (268435461; at most 1000000)"},
        {"a screen wider than the game", [&](std::string& b) { setFloat(b, kWidthAt, 481); }, "wide"},
        {"a screen 8193 units high", [&](std::string& b) { setFloat(b, kWidthAt + 4, 8193); }, "8193.000000 units high; the game draws 120 to 4096"},
        {"a screen too low to draw", [&](std::string& b) { setFloat(b, kWidthAt + 4, 119); }, "units high"},
        {"a best score past the largest", [&](std::string& b) { setInt(b, kBestAt, 10'000'000); }, "a score beyond 9999999"},
        {"a best score of 2147483520", [&](std::string& b) { setInt(b, kBestAt, 2147483520); }, "a score beyond"},
        {"a final score past the largest", [&](std::string& b) { setInt(b, kScoreAt, 10'000'000); }, "a score beyond"},
        {"a negative final score", [&](std::string& b) { setInt(b, kScoreAt, -5); }, "a score beyond"},
        {"mission 30", [&](std::string& b) { setInt(b, kBestAt + 4, 30); }, "mission 30; there are 30"},
        {"mission 2147483647", [&](std::string& b) { setInt(b, kBestAt + 4, 2147483647); }, "mission 2147483647"},
        {"mission 100000000", [&](std::string& b) { setInt(b, kBestAt + 4, 100000000); }, "mission 100000000"},
        {"more frames than a day", [&](std::string& b) { setInt(b, kBestAt + 8, static_cast<int32_t>(Replay::MAX_FRAMES + 1)); }, "too long"},
        {"an over-long event number", [](std::string& b) { b.insert(kEventsAt, 1, static_cast<char>(0x80)); }, "over-long"},
        {"one event fewer than there are", [](std::string& b) { b[kCountAt] = static_cast<char>(b[kCountAt] - 1); }, "after the last event"},
        {"the last event cut off", [](std::string& b) { b[b.size() - 9] = static_cast<char>(b[b.size() - 9] | 0x80); }, "cut off"},
        {"an event after the run's end", [](std::string& b) { b[kEventsAt] = 0x7e; }, "after the end"},
    };
    const std::string good = sampleReplay().serialise();
    for (const Case& c : cases) {
        std::string bad = good;
        c.damage(bad);
        // The sum is made right again so that the parser gets past it to the damaged field. The
        // wrong magic is left with a wrong sum: it must be reported as "not a replay" all the
        // same, which needs the magic to be looked at first.
        if (std::strcmp(c.name, "another magic") != 0) resum(bad);
        Replay out;
        std::string error;
        EXPECT_FALSE(Replay::parse(bad, out, &error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

TEST(ReplayFormatTest, RefusesMoreTapsInOneFrameThanAFingerMakes) {
    Replay crowded = sampleReplay();
    // One more than the number that the round trip above accepts on a single frame. The frames
    // still do not decrease, so only the crowding is wrong.
    crowded.events.assign(Replay::MAX_EVENTS_PER_FRAME + 1, Replay::Entry{5, Replay::Event::Tap});
    Replay out;
    std::string error;
    EXPECT_FALSE(Replay::parse(crowded.serialise(), out, &error));
    EXPECT_NE(error.find("too many taps at frame 5"), std::string::npos) << error;
}

TEST(ReplayFormatTest, RefusesAFileLargerThanAnyRunBeforeReadingIt) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "twinstalks-huge.replay";
    // The unnamed stream is closed at the end of this statement, so the bytes are in the file
    // before it is resized.
    std::ofstream(file, std::ios::binary) << sampleReplay().serialise();
    // Growing the file fills it with zeros, which would also break the checksum. The expected "too
    // large" shows that the size is looked at before the contents.
    std::filesystem::resize_file(file, Replay::MAX_FILE_BYTES + 1);
    Replay out;
    std::string error;
    EXPECT_FALSE(Replay::load(file.string(), out, &error));
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    std::filesystem::remove(file);
}

TEST(ReplayFormatTest, SavesAndLoadsThroughFilesAndNamesTheBadOnes) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "twinstalks-replay-format";
    // Clears what a test run that broke off may have left behind.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "run.replay").string();
    const Replay original = sampleReplay();
    std::string error;
    ASSERT_TRUE(original.save(path, &error)) << error;
    Replay back;
    ASSERT_TRUE(Replay::load(path, back, &error)) << error;
    EXPECT_EQ(back, original);
    // A finished save leaves no temporary file next to the replay.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    // Longer than an empty replay, which has 53 bytes of header and 8 of checksum, so the file is
    // refused for its contents and not for being short.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "TSRP and then nothing sensible at all......"
                                                                  "............................................";
    EXPECT_FALSE(Replay::load(path, back, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_FALSE(Replay::load((folder / "missing.replay").string(), back, &error));
    EXPECT_NE(error.find("missing.replay"), std::string::npos) << error;
    // Saving does not create missing folders; it fails and returns false.
    EXPECT_FALSE(original.save((folder / "no-such-folder" / "x.replay").string(), &error));
    std::filesystem::remove_all(folder);
}

// ---- playing back ----

std::string topName() {
    // The first child of the running scene is the page itself, and its name tells the tests
    // whether the game, the help page or a dialog is on top. Without a scene or a page the name is
    // empty, which matches none of them.
    Scene* scene = Stage::getInstance()->getRunningScene();
    if (!scene || scene->getChildren().empty()) return "";
    return scene->getChildren().front()->getName();
}

// Searches depth first and returns the first match, or null. The cast keeps out labels and other
// nodes that happen to have the same name. The node passed in must not be null.
MenuItem* findButton(Node* node, const std::string& name) {
    for (const auto& child : node->getChildren()) {
        if (auto* item = dynamic_cast<MenuItem*>(child.get()); item && item->getName() == name) return item;
        if (MenuItem* found = findButton(child.get(), name)) return found;
    }
    return nullptr;
}

// Fixture for recording a run and playing it back in one process. RunRecorder is shared by the
// whole process, so it is reset before and after each test; otherwise a replay prepared in one
// test could steer the run of the next.
class ReplayTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        RunRecorder::getInstance()->reset();
        // Missions completed in earlier tests of this process must not show as completed on
        // this test's empty store (a replay reads them from its store).
        ScratchStore::rereadGameData();
    }
    void TearDown() override {
        GameTest::TearDown();
        RunRecorder::getInstance()->reset();
    }

    // A whole tap, down and up at the same point. It is only posted here, so callers run a frame
    // afterwards to have it handled.
    void finger(Vec2 point, int id = 0) {
        Stage::getInstance()->postTouch(TouchPhase::Began, id, point);
        Stage::getInstance()->postTouch(TouchPhase::Ended, id, point);
    }
    // Presses a button the way a player does, by a touch at its centre converted to world
    // coordinates. The assertion leaves only this helper when the button is missing; the calling
    // test goes on.
    void press(const std::string& name) {
        MenuItem* button = findButton(Stage::getInstance()->getRunningScene(), name);
        ASSERT_NE(button, nullptr) << "no " << name << " on " << topName();
        const Size size = button->getContentSize();
        finger(button->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
        runFrames(1);
    }
    // Takes the state hash whenever the run reaches a multiple of `every` frames.
    void checkpoint(std::map<uint32_t, uint64_t>& hashes, uint32_t every) {
        // Goes by the run's own frame and not by the turns of the caller's loop. The run's frame
        // stands still during a pause, so the same number can come up several times; the first
        // hash is kept. This also lets a recording with pauses be compared with a replay without
        // them.
        const uint32_t frame = RunRecorder::getInstance()->getRunFrame();
        if (frame % every == 0 && !hashes.count(frame)) hashes[frame] = StateHash::compute();
    }

    AutoPlayer bot;
};

TEST_F(ReplayTest, ARecordedRunPlaysBackFrameByFrame) {
    if (!assetsAvailable()) GTEST_SKIP() << "no built assets in " << TWINSTALKS_ASSET_DIR;
    RunRecorder* recorder = RunRecorder::getInstance();
    // A player's first run: the help page covers it at first, and a pause later on.
    GameScene::setFirstPlay(true);
    startRun(true);
    runFrames(1);
    ASSERT_EQ(topName(), "HelpScene");
    runFrames(30);
    tap();  // closes the help page
    std::map<uint32_t, uint64_t> recorded;
    constexpr uint32_t kEvery = 150;
    bool paused = false;
    // The limit of 30000 turns ends the loop even if the bot never loses.
    for (int f = 0; f < 30000 && !recorder->isRunOver(); ++f) {
        const std::string top = topName();
        if (top == "GameScene" && !paused && recorder->getRunFrame() >= 1200) {
            paused = true;
            // Opens the pause dialog. The turn ends here so that the next one reads the new top
            // page and does not tap into the dialog.
            pressBack();
            continue;
        }
        if (top == "PauseScene") {
            runFrames(20);  // the pause lasts, the run does not move
            press("resume");
            continue;
        }
        if (top == "GameScene" && bot.wantsTap()) finger(Vec2(240, 400));
        runFrames(1);
        checkpoint(recorded, kEvery);
    }
    // If the bot had lost before frame 1200, the run would have no pause in it and the test would
    // prove less than it claims.
    ASSERT_TRUE(paused);
    const Replay original = recorder->snapshot();
    ASSERT_GE(original.countTaps(), 10);
    int suspensions = 0;
    // Adds a bool, so each suspension counts as 1.
    for (const Replay::Entry& e : original.events) suspensions += e.kind == Replay::Event::Suspend;
    EXPECT_GE(suspensions, 2) << "the help page and the pause";

    Stage::getInstance()->reset();
    runFrames(1);
    // From the file, as a replay would come.
    Replay replay;
    ASSERT_TRUE(Replay::parse(original.serialise(), replay));
    // The replay must be prepared before the scene is created, because the run takes its seed and
    // starting values from it when it begins.
    recorder->prepareReplay(replay);
    Stage::getInstance()->runWithScene(GameScene::createScene());
    std::map<uint32_t, uint64_t> replayed;
    // Stops at the recorded length as well as at the game over, since a recording that was cut off
    // by the loop's limit has no game over to wait for.
    for (int f = 0; f < 40000 && !recorder->isRunOver() && recorder->getRunFrame() < original.frames; ++f) {
        // A live finger during a replay changes nothing.
        if (f == 700) finger(Vec2(240, 400));
        runFrames(1);
        checkpoint(replayed, kEvery);
    }
    // The map is sorted by frame, so the first failure names the earliest checkpoint at which the
    // runs differ.
    for (const auto& [frame, hash] : recorded) {
        ASSERT_TRUE(replayed.count(frame)) << "frame " << frame;
        ASSERT_EQ(replayed[frame], hash) << "the runs part at frame " << frame;
    }
    const Replay again = recorder->snapshot();
    EXPECT_EQ(again.frames, original.frames);
    EXPECT_EQ(again.score, original.score);
    // Covers the frames after the last checkpoint, which the loop above does not compare.
    EXPECT_EQ(again.endHash, original.endHash);
    // The replay is recorded in its turn and must give the same events: the live tap is not among
    // them, and the suspensions are.
    EXPECT_EQ(again.events, original.events);
}

TEST_F(ReplayTest, AReplayStartsFromItsOwnBestAndMissionAndLeavesThePlayersStoreAlone) {
    if (!assetsAvailable()) GTEST_SKIP() << "no built assets in " << TWINSTALKS_ASSET_DIR;
    Store* store = Store::getInstance();
    store->setIntegerForKey(GameData::KEY_HIGH_SCORE, 500);
    store->setIntegerForKey(MyAchievement::KEY, 2);
    store->setBoolForKey("vorka_sound_opt", false);
    const std::string file = store->getFilePath();
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses keep this from being read as the declaration of a function.
    const std::string before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    Replay replay;
    replay.seed = 99;
    // Both values differ from the player's, so it shows which ones the run uses: the best is 30
    // and not 500, and with mission 4 as the last completed the current one is 5, where the
    // player's 2 would give 3.
    replay.bestScore = 30;
    replay.lastMission = 4;
    // Far more than the run below lasts, so the replay does not reach its end before the game
    // over.
    replay.frames = 5000;
    RunRecorder::getInstance()->prepareReplay(replay);
    GameScene* scene = startRun();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(GameData::getInstance()->getStoredHighScore(), 30);
    EXPECT_EQ(GameData::getInstance()->getMyAchievement()->getAchievementCurrentId(), 5);
    // The default is true, so a false can only come from the player's stored value.
    EXPECT_FALSE(store->getBoolForKey("vorka_sound_opt", true)) << "the player's other values still count";
    // Past the replay's best, to the game over, and home: everything a run saves.
    runSeconds(8);
    // Ends the run by hand; the test does not depend on when the panda would be hit.
    scene->getPanda()->fall(PandaSprite::STATE_FALL_LEFT);
    scene->onGameOver(0);
    runSeconds(4);
    ASSERT_EQ(topName(), "GameOverScene");
    // Leaving by the home button is what saves the run, so the file is compared only after it.
    press("home");
    runFrames(2);

    std::ifstream after(file, std::ios::binary);
    const std::string now((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>());
    EXPECT_EQ(now, before) << "the player's store file changed";
}

// After a replay (the desktop's --replay, the driver's replay), the next run in the same process
// is the player's own: its best score is saved and the run is kept.
TEST_F(ReplayTest, ARunAfterAReplaySavesAsUsual) {
    if (!assetsAvailable()) GTEST_SKIP() << "no built assets in " << TWINSTALKS_ASSET_DIR;
    Store* store = Store::getInstance();
    // A best of 1 is easily beaten, so the second run has a new best to save.
    store->setIntegerForKey(GameData::KEY_HIGH_SCORE, 1);
    GameData::getInstance()->resetData();
    Replay replay;
    replay.seed = 5;
    replay.frames = 5000;
    RunRecorder::getInstance()->prepareReplay(replay);
    GameScene* scene = startRun();
    ASSERT_NE(scene, nullptr);
    runSeconds(2);
    scene->getPanda()->fall(PandaSprite::STATE_FALL_LEFT);
    scene->onGameOver(0);
    runSeconds(4);
    ASSERT_EQ(topName(), "GameOverScene");
    // Retry starts the next run without a new prepareReplay. This is the moment at which the
    // recorder has to let go of the replay and the player's own store has to come back.
    press("retry");
    runFrames(2);

    EXPECT_TRUE(RunRecorder::getInstance()->isKeeping());
    EXPECT_FALSE(RunRecorder::getInstance()->isPlayingBack());
    // A store that is only in memory has no file path.
    EXPECT_EQ(store->getFilePath().empty(), false) << "the store stayed in memory";
    // Retry made a new scene, so the old pointer must not be used any more.
    scene = GameScene::getCurrent();
    ASSERT_NE(scene, nullptr);
    runSeconds(3);
    GameData::getInstance()->increaseScore(5000);
    scene->getPanda()->fall(PandaSprite::STATE_FALL_LEFT);
    scene->onGameOver(0);
    runSeconds(4);
    ASSERT_EQ(topName(), "GameOverScene");
    press("home");
    runFrames(2);
    // Opens the store again from its folder, so that the value checked below comes from the file
    // and not from memory.
    store->open(std::filesystem::path(store->getFilePath()).parent_path().string());
    // More than 5000, because the three seconds of running add distance points to the 5000 given
    // above.
    EXPECT_GT(store->getIntegerForKey(GameData::KEY_HIGH_SCORE), 5000) << "the run after the replay was not saved";
}

}  // namespace

namespace {

// A run played through the platforms' loop on displays that do not run at 60 Hz — frames of
// real time, several steps or none in each — replays exactly at one step per scripted frame.
TEST_F(ReplayTest, ARunPlayedAtAnyRefreshRateReplaysStepForStep) {
    if (!assetsAvailable()) GTEST_SKIP() << "no built assets in " << TWINSTALKS_ASSET_DIR;
    struct Case {
        const char* name;
        std::vector<double> frameSeconds;
    };
    // At 60 steps a second, a frame of 1/144 s is worth 0.42 of a step, so many frames make none.
    // A frame of 0.071 s is worth 4.26, so several steps fall into one.
    const Case cases[] = {
        {"144 Hz", {1.0 / 144}},
        {"a slow machine", {0.022, 0.071, 0.035, 0.048, 0.029}},
    };
    constexpr uint32_t kEvery = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunRecorder* recorder = RunRecorder::getInstance();
        Stage::getInstance()->reset();
        recorder->reset();
        // Without the help page on top the run starts moving at once.
        GameScene::setFirstPlay(false);
        Stage::getInstance()->runWithScene(GameScene::createScene());
        std::map<uint32_t, uint64_t> recorded;
        for (size_t i = 0; i < 20000 && !recorder->isRunOver() && recorder->getRunFrame() < 1500; ++i) {
            if (topName() == "GameScene" && bot.wantsTap()) finger(Vec2(240, 400));
            // Goes through the list of frame times again and again; with a single entry every
            // frame is equally long.
            Stage::getInstance()->runFrame(c.frameSeconds[i % c.frameSeconds.size()]);
            // A short frame may make no step and leave the run at frame 0, which counts as a
            // multiple of 60. The replay makes a step in each frame and may never be seen at 0, so
            // a hash kept there could be missing from it.
            if (recorder->getRunFrame() > 0) checkpoint(recorded, kEvery);
        }
        const Replay original = recorder->snapshot();
        ASSERT_GE(original.countTaps(), 3);
        ASSERT_GE(original.frames, 300u) << "a run long enough to show a difference";

        Stage::getInstance()->reset();
        runFrames(1);
        Replay replay;
        ASSERT_TRUE(Replay::parse(original.serialise(), replay));
        recorder->prepareReplay(replay);
        Stage::getInstance()->runWithScene(GameScene::createScene());
        std::map<uint32_t, uint64_t> replayed;
        // The recording is cut off at about 1500 frames, often without a game over, so the
        // recorded length has to end the replay.
        for (int f = 0; f < 40000 && !recorder->isRunOver() && recorder->getRunFrame() < original.frames; ++f) {
            runFrames(1);
            checkpoint(replayed, kEvery);
        }
        // When one frame makes several steps, the run can jump over a multiple of 60 and that
        // checkpoint is not taken. With none at all, the loop below would compare nothing and
        // still pass.
        ASSERT_FALSE(recorded.empty());
        for (const auto& [frame, hash] : recorded) {
            ASSERT_TRUE(replayed.count(frame)) << "frame " << frame;
            ASSERT_EQ(replayed[frame], hash) << "the runs part at frame " << frame;
        }
        const Replay again = recorder->snapshot();
        EXPECT_EQ(again.frames, original.frames);
        EXPECT_EQ(again.score, original.score);
        EXPECT_EQ(again.endHash, original.endHash);
        EXPECT_EQ(again.events, original.events);
    }
}

}  // namespace
