// The phone buzzes through the host bridge when a hit is absorbed and when the panda falls,
// and stays still with the sound switched off.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameTest.h"
#include "game/app/HostTransport.h"
#include "game/app/JNIConnector.h"
#include "game/app/SoundManager.h"
#include "game/panda/PandaSprite.h"
#include "game/play/GameScene.h"
#include "game/spawn/EnemySprite.h"
#include "game/spawn/PoolEnemy.h"
#include "game/spawn/SpawnHandler.h"

using namespace engine;

namespace {

constexpr int kMonkey = 2;

// Keeps every host call as "method value".
class RecordingHost : public HostTransport {
public:
    explicit RecordingHost(std::vector<std::string>* calls) : calls(calls) {}
    bool callVoid(const std::string& method) override { return record(method); }
    bool callInt(const std::string& method, int value) override {
        return record(method + " " + std::to_string(value));
    }
    bool callString(const std::string& method, const std::string& value) override {
        return record(method + " " + value);
    }

private:
    bool record(const std::string& call) {
        calls->push_back(call);
        return true;
    }
    std::vector<std::string>* calls;
};

class HapticsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        if (!assetsAvailable()) GTEST_SKIP() << "built assets missing in " TWINSTALKS_ASSET_DIR;
        JNIConnector::getInstance()->setTransport(std::make_unique<RecordingHost>(&calls));
        scene = startRun();
        scene->getSpawnHandler()->setState(SpawnHandler::State::Stopped);
        panda = scene->getPanda();
    }
    void TearDown() override {
        JNIConnector::getInstance()->setTransport(nullptr);
        GameTest::TearDown();
    }
    // A monkey held still on the climbing panda: a hit at the next frame.
    void monkeyOnPanda() {
        EnemySprite* enemy = PoolEnemy::getInstance()->obtain(kMonkey, 0);
        enemy->setSide(0);
        enemy->setVelocity(0, 0);
        enemy->setAcceleration(0, 0);
        const Rect box = panda->getCollisionBox(panda->getState());
        const Rect r = enemy->getCollisionRect();
        enemy->setPosition(enemy->getPosition() + (Vec2(box.getMidX(), box.getMidY()) - Vec2(r.getMidX(), r.getMidY())));
    }
    // The vibrations among the host calls.
    std::vector<std::string> buzzes() const {
        std::vector<std::string> out;
        for (const std::string& call : calls)
            if (call.rfind("vibrate ", 0) == 0) out.push_back(call);
        return out;
    }

    std::vector<std::string> calls;
    GameScene* scene = nullptr;
    PandaSprite* panda = nullptr;
};

TEST_F(HapticsTest, AShortBuzzPerAbsorbedHitAndALongerOneForTheFall) {
    panda->setEnableShield(true);
    monkeyOnPanda();
    runFrames(1);  // the shield takes it
    EXPECT_EQ(buzzes(), std::vector<std::string>({"vibrate 30"}));
    monkeyOnPanda();
    runFrames(1);  // the extra life takes it
    EXPECT_EQ(buzzes(), std::vector<std::string>({"vibrate 30", "vibrate 30"}));
    monkeyOnPanda();
    runFrames(40);  // past the recovery: the panda falls
    ASSERT_EQ(panda->getState(), PandaSprite::STATE_FALL_LEFT);
    EXPECT_EQ(buzzes(), std::vector<std::string>({"vibrate 30", "vibrate 30", "vibrate 120"}));
}

TEST_F(HapticsTest, TheSoundSwitchOffKeepsThePhoneStill) {
    SoundManager::sharedSoundManager()->setSoundEnable(false);
    monkeyOnPanda();
    runFrames(1);  // the extra life takes it
    monkeyOnPanda();
    runFrames(40);
    ASSERT_EQ(panda->getState(), PandaSprite::STATE_FALL_LEFT);
    EXPECT_TRUE(buzzes().empty());
}

}  // namespace
