#pragma once

#include <string>
#include <vector>

#include "GameTest.h"
#include "engine/core/Stage.h"
#include "game/app/AppDelegate.h"
#include "game/app/HostTransport.h"
#include "game/app/JNIConnector.h"
#include "engine/core/Store.h"
#include "game/missions/Achievement.h"
#include "game/missions/MyAchievement.h"
#include "game/play/GameData.h"
#include "game/play/GameScene.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"

// The host activity, answering every method and remembering the calls ("rateUs",
// "pushScore 10", "pushAchivement id").
class RecordingHost : public HostTransport {
public:
    explicit RecordingHost(std::vector<std::string>* log) : log(log) {}
    bool callVoid(const std::string& method) override { return record(method); }
    bool callInt(const std::string& method, int value) override {
        return record(method + " " + std::to_string(value));
    }
    bool callString(const std::string& method, const std::string& value) override {
        return record(method + " " + value);
    }

private:
    bool record(const std::string& call) {
        log->push_back(call);
        return true;
    }
    std::vector<std::string>* log;
};

// Screens and dialogs as a player reaches them: buttons are found by name in the running scene
// and pressed with a touch at their centre, as a tap would.
class DialogTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        if (!assetsAvailable()) GTEST_SKIP() << "built assets missing in " TWINSTALKS_ASSET_DIR;
    }
    void TearDown() override {
        JNIConnector::getInstance()->setTransport(nullptr);
        GameTest::TearDown();
    }
    // Host calls from now on go to `hostCalls`.
    void recordHost() { JNIConnector::getInstance()->setTransport(std::make_unique<RecordingHost>(&hostCalls)); }
    std::vector<std::string> hostCalls;

    static engine::Node* findByName(engine::Node* node, const std::string& name) {
        if (!node) return nullptr;
        if (node->getName() == name) return node;
        for (const auto& child : node->getChildren()) {
            if (engine::Node* found = findByName(child.get(), name)) return found;
        }
        return nullptr;
    }
    static engine::MenuItem* button(const std::string& name) {
        return dynamic_cast<engine::MenuItem*>(findByName(engine::Stage::getInstance()->getRunningScene(), name));
    }
    // Taps the named button of the running scene and runs one frame (and one more, so that the
    // scene it switches to is on stage). False when there is no such button.
    bool press(const std::string& name) {
        engine::MenuItem* item = button(name);
        if (!item) return false;
        const engine::Size size = item->getContentSize();
        tap(item->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
        runFrames(1);
        return true;
    }
    // The name of each scene's main layer, bottom to top.
    static std::vector<std::string> stackNames() {
        std::vector<std::string> names;
        for (const auto& scene : engine::Stage::getInstance()->getSceneStack()) {
            names.push_back(scene->getChildren().empty() ? "" : scene->getChildren().front()->getName());
        }
        return names;
    }
    template <class T>
    static T* topLayer() {
        engine::Scene* scene = engine::Stage::getInstance()->getRunningScene();
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<T*>(scene->getChildren().front().get());
    }
    // The effects played since the audio log was last cleared.
    std::vector<std::string> effectsSinceClear() const {
        std::vector<std::string> effects;
        const std::string prefix = "playEffect ";
        for (const std::string& entry : audio()->getLog()) {
            if (entry.rfind(prefix, 0) == 0) effects.push_back(entry.substr(prefix.size()));
        }
        return effects;
    }
    // Stores the ladder position and rebuilds the completed marks of the process-wide ladder
    // from it, as a restarted process would (completions of earlier tests stay in memory).
    static void restartLadder(int lastCompleted) {
        engine::Store::getInstance()->setIntegerForKey(MyAchievement::KEY, lastCompleted);
        MyAchievement* ladder = GameData::getInstance()->getMyAchievement();
        for (int id = 0; id < MyAchievement::COUNT; ++id) {
            if (Achievement* record = ladder->getAchievementById(id)) record->setUnlocked(id <= lastCompleted);
        }
        GameData::getInstance()->resetData();
    }
    // Releases every scene, as between two cases of a table; the stage keeps its handlers.
    void clearStage() {
        engine::Stage* stage = engine::Stage::getInstance();
        stage->reset();
        stage->setAnimationInterval(AppDelegate::FRAME_INTERVAL);
        stage->setBackKeyHandler([] { GameScene::dispatchBackKey(); });
    }
    // Runs the scene as the only one, first frame applied.
    void show(engine::Scene* scene) {
        engine::Stage::getInstance()->runWithScene(scene);
        runFrames(1);
    }
};
