// The test library's own native helpers (com.twinstalks.hosttest.GameDriver): they build and
// step a game world inside the JVM, the way tests/game's fixture does, so the Java test can
// drive the bridge against a real run. Never part of the shipped library.
#include <jni.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "com_twinstalks_hosttest_GameDriver.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Random.h"
#include "engine/core/SafeArea.h"
#include "engine/core/Stage.h"
#include "engine/core/Store.h"
#include "engine/core/View.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/AppDelegate.h"
#include "game/app/HomeScene.h"
#include "game/app/JNIConnector.h"
#include "game/app/SoundManager.h"
#include "game/dialogs/PauseScene.h"
#include "game/missions/MyAchievement.h"
#include "game/play/GameData.h"
#include "game/play/GameScene.h"
#include "host/jni/JniTransport.h"

using namespace engine;

namespace {

// The string starts empty, so a conversion that writes nothing gives an empty string to the
// caller.
std::string text(JNIEnv* env, jstring value) {
    std::string out;
    JniTransport::toUtf8(env, value, out);
    return out;
}

// Names a scene for the Java side, most telling answer first. A direct child that is a GameScene
// wins, wherever it stands among the children; next comes the name of the first child alone, then
// the scene's own name. "Scene" is the last resort, so the result is never empty.
std::string sceneName(const Scene* scene) {
    for (const auto& child : scene->getChildren()) {
        if (dynamic_cast<const GameScene*>(child.get())) return "GameScene";
    }
    // The check for no children has to come first, because front() on an empty list is undefined.
    if (!scene->getChildren().empty() && !scene->getChildren().front()->getName().empty())
        return scene->getChildren().front()->getName();
    return scene->getName().empty() ? "Scene" : scene->getName();
}

// Turns an operation's name into the matching connector call, on whichever thread calls it, which
// connectorOnNewThread relies on. Names are matched exactly and an unknown one does nothing. Only
// pushScore, pushAchivement and vibrate read the argument; atoi makes 0 of text that is no number.
void runConnector(const std::string& operation, const std::string& argument) {
    JNIConnector* connector = JNIConnector::getInstance();
    if (operation == "pushScore") {
        connector->pushScore(std::atoi(argument.c_str()));
    } else if (operation == "pushAchivement") {
        connector->pushAchivement(argument);
    } else if (operation == "showLeaderboard") {
        connector->showLeaderboard();
    } else if (operation == "showAchievement") {
        connector->showAchievement();
    } else if (operation == "rateUs") {
        connector->rateUs();
    } else if (operation == "likeUs") {
        connector->likeUs();
    } else if (operation == "vibrate") {
        connector->vibrate(std::atoi(argument.c_str()));
    }
}

// Called by setUp, tearDown and pushPause, the entry points that change the stage's scenes or
// world without stepping a frame afterwards.
void drain() { AutoreleasePool::getInstance()->drain(); }

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_twinstalks_hosttest_GameDriver_setUp(JNIEnv* env, jclass, jstring assetDir,
                                                                     jstring storeDir) {
    Stage* stage = Stage::getInstance();
    // The stage is a singleton that outlives a single test in the JVM, so what the last test left
    // there is dropped before the new view goes in.
    stage->reset();
    stage->setView(View::createWithRect("host test", Rect(0, 0, 480, 800)));
    stage->getView()->setFrameSize(480, 800);
    // FixedWidth keeps DESIGN_WIDTH and lets the height follow the frame, so the visible height
    // comes from 800 * DESIGN_WIDTH / 480 and not from DESIGN_HEIGHT.
    stage->getView()->setDesignResolutionSize(AppDelegate::DESIGN_WIDTH, AppDelegate::DESIGN_HEIGHT,
                                              ResolutionPolicy::FixedWidth);
    stage->setAnimationInterval(AppDelegate::FRAME_INTERVAL);
    stage->setBackKeyHandler([] { GameScene::dispatchBackKey(); });

    // Clearing comes before opening: the other way round it would act on the store just opened
    // from storeDir.
    Store::getInstance()->clearInMemory();
    Store::getInstance()->open(text(env, storeDir));
    // The recording backend goes in before SoundManager reloads, so whatever the reload asks of
    // Audio reaches this backend and not an earlier one.
    Audio::getInstance()->setBackend(std::make_unique<RecordingAudioBackend>());
    SoundManager::sharedSoundManager()->reload();
    // A fixed seed gives each test the same sequence of random numbers, so a run can be repeated.
    Random::seed(12345);
    // The search path must be set before the sheets below are loaded, since they are looked up by
    // file name.
    FileUtils::getInstance()->setSearchPaths({text(env, assetDir)});
    // The frame cache is shared by the tests of one process, so the sheets are loaded only while
    // it is empty. A later setUp with another assetDir keeps the frames already there.
    if (SpriteFrameCache::getInstance()->size() == 0) {
        for (const char* sheet : AppDelegate::SHEETS) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    }
    MyAchievement* missions = GameData::getInstance()->getMyAchievement();
    for (int id = 0; id < MyAchievement::COUNT; ++id) {
        // Ids run from 0 to COUNT - 1, and one without a record is passed over.
        if (Achievement* record = missions->getAchievementById(id)) record->setUnlocked(false);
    }
    GameData::getInstance()->resetData();
    // The transport is given the JavaVM and not env, because a JNIEnv belongs to one thread while
    // the JavaVM is shared by them all, and connectorOnNewThread makes calls from a second thread.
    // If GetJavaVM fails, the transport gets a null pointer.
    JNIConnector::getInstance()->setTransport(std::make_unique<JniTransport>(
        [env] {
            JavaVM* vm = nullptr;
            return env->GetJavaVM(&vm) == JNI_OK ? vm : nullptr;
        }()));
    drain();
}

JNIEXPORT void JNICALL Java_com_twinstalks_hosttest_GameDriver_tearDown(JNIEnv*, jclass) {
    // Reset goes before the drain, so objects it hands to the pool are released too. The store,
    // audio backend and transport stay in place until the next setUp replaces them.
    Stage::getInstance()->reset();
    drain();
}

JNIEXPORT void JNICALL Java_com_twinstalks_hosttest_GameDriver_startRun(JNIEnv*, jclass) {
    // The first-play flag is static, so it can be cleared before the scene that may read it is
    // created.
    GameScene::setFirstPlay(false);
    Stage::getInstance()->runWithScene(GameScene::createScene());
    // One frame is stepped here, so Java gets control back after the scene's first pass through
    // the main loop.
    Stage::getInstance()->mainLoop(Stage::getInstance()->getAnimationInterval());
}

JNIEXPORT void JNICALL Java_com_twinstalks_hosttest_GameDriver_showTitle(JNIEnv*, jclass) {
    Stage::getInstance()->runWithScene(HomeScene::createScene());
    Stage::getInstance()->mainLoop(Stage::getInstance()->getAnimationInterval());
}

JNIEXPORT void JNICALL Java_com_twinstalks_hosttest_GameDriver_pushPause(JNIEnv*, jclass) {
    // Without a current game this does nothing. No frame is stepped after the push; the Java test
    // does that with stepFrames.
    if (GameScene* play = GameScene::getCurrent()) Stage::getInstance()->pushScene(PauseScene::createScene(play));
    drain();
}

JNIEXPORT void JNICALL Java_com_twinstalks_hosttest_GameDriver_stepFrames(JNIEnv*, jclass, jint count) {
    Stage* stage = Stage::getInstance();
    // Each step passes the nominal interval and not measured time, so 60 steps advance the game by
    // exactly 60 intervals however slow the machine is. A count of zero or less does nothing.
    for (jint i = 0; i < count; ++i) stage->mainLoop(stage->getAnimationInterval());
}

JNIEXPORT jobjectArray JNICALL Java_com_twinstalks_hosttest_GameDriver_sceneStack(JNIEnv* env, jclass) {
    const auto& stack = Stage::getInstance()->getSceneStack();
    jclass stringClass = env->FindClass("java/lang/String");
    // Most JNI calls are not allowed while an exception is pending, so it is cleared after each
    // step that can throw, and null tells Java that there is no list.
    if (JniTransport::clearException(env) || !stringClass) return nullptr;
    jobjectArray names = env->NewObjectArray(static_cast<jsize>(stack.size()), stringClass, nullptr);
    env->DeleteLocalRef(stringClass);
    if (JniTransport::clearException(env) || !names) return nullptr;
    for (size_t i = 0; i < stack.size(); ++i) {
        jstring name = JniTransport::newString(env, sceneName(stack[i].get()));
        // Stopping early leaves the remaining elements null, as NewObjectArray filled them.
        if (!name) break;
        env->SetObjectArrayElement(names, static_cast<jsize>(i), name);
        // The array holds its own reference, so the local one is dropped on each turn and a deep
        // stack cannot use up the local reference table.
        env->DeleteLocalRef(name);
        if (JniTransport::clearException(env)) break;
    }
    return names;
}

JNIEXPORT jboolean JNICALL Java_com_twinstalks_hosttest_GameDriver_isEnded(JNIEnv*, jclass) {
    return Stage::getInstance()->isEnded() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_twinstalks_hosttest_GameDriver_setUnlocked(JNIEnv*, jclass, jint missionId,
                                                                           jboolean unlocked) {
    if (Achievement* record = GameData::getInstance()->getMyAchievement()->getAchievementById(missionId))
        record->setUnlocked(unlocked == JNI_TRUE);
}

JNIEXPORT jstring JNICALL Java_com_twinstalks_hosttest_GameDriver_hostedId(JNIEnv* env, jclass, jint missionId) {
    const Achievement* record = GameData::getInstance()->getMyAchievement()->getAchievementById(missionId);
    // An unknown mission gives an empty string, not null.
    return JniTransport::newString(env, record ? record->getGoogleId() : "");
}

JNIEXPORT jboolean JNICALL Java_com_twinstalks_hosttest_GameDriver_marker(JNIEnv* env, jclass, jstring key) {
    // A key that was never stored reads as false.
    return Store::getInstance()->getBoolForKey(text(env, key), false) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_twinstalks_hosttest_GameDriver_setMarker(JNIEnv* env, jclass, jstring key,
                                                                         jboolean value) {
    Store::getInstance()->setBoolForKey(text(env, key), value == JNI_TRUE);
}

JNIEXPORT void JNICALL Java_com_twinstalks_hosttest_GameDriver_setSound(JNIEnv*, jclass, jboolean on) {
    SoundManager::sharedSoundManager()->setSoundEnable(on == JNI_TRUE);
}

JNIEXPORT jobjectArray JNICALL Java_com_twinstalks_hosttest_GameDriver_storeKeys(JNIEnv* env, jclass) {
    const std::vector<std::string> keys = Store::getInstance()->keys();
    // Keys cross as byte arrays and not as Java strings, so their bytes arrive exactly as stored,
    // even where they are not valid text.
    jclass bytesClass = env->FindClass("[B");
    if (JniTransport::clearException(env) || !bytesClass) return nullptr;
    jobjectArray all = env->NewObjectArray(static_cast<jsize>(keys.size()), bytesClass, nullptr);
    env->DeleteLocalRef(bytesClass);
    if (JniTransport::clearException(env) || !all) return nullptr;
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string& key = keys[i];
        jbyteArray bytes = env->NewByteArray(static_cast<jsize>(key.size()));
        if (JniTransport::clearException(env) || !bytes) break;
        env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(key.size()), reinterpret_cast<const jbyte*>(key.data()));
        // The element is set only if the copy went through; otherwise it stays null and the loop
        // goes on to the next key.
        if (!JniTransport::clearException(env)) env->SetObjectArrayElement(all, static_cast<jsize>(i), bytes);
        // DeleteLocalRef is one of the few JNI calls allowed with an exception pending, so it can
        // come before the check below.
        env->DeleteLocalRef(bytes);
        if (JniTransport::clearException(env)) break;
    }
    return all;
}

JNIEXPORT void JNICALL Java_com_twinstalks_hosttest_GameDriver_useHostClass(JNIEnv* env, jclass, jstring className) {
    JavaVM* vm = nullptr;
    if (env->GetJavaVM(&vm) != JNI_OK) return;
    // A null class name brings back the usual host class, so a test can undo an earlier change.
    const std::string name = className ? text(env, className) : JniTransport::HOST_CLASS;
    JNIConnector::getInstance()->setTransport(std::make_unique<JniTransport>(vm, name));
}

JNIEXPORT void JNICALL Java_com_twinstalks_hosttest_GameDriver_connector(JNIEnv* env, jclass, jstring operation,
                                                                         jstring argument) {
    runConnector(text(env, operation), argument ? text(env, argument) : "");
}

JNIEXPORT void JNICALL Java_com_twinstalks_hosttest_GameDriver_connectorOnNewThread(JNIEnv* env, jclass,
                                                                                    jstring operation,
                                                                                    jstring argument) {
    // Both strings are converted before the thread starts, because env and the jstring references
    // are valid only on this thread. The worker gets plain copies.
    const std::string op = text(env, operation);
    const std::string arg = argument ? text(env, argument) : "";
    std::thread worker([op, arg] { runConnector(op, arg); });
    // Waiting here means the operation has finished when Java gets control back.
    worker.join();
}

JNIEXPORT void JNICALL Java_com_twinstalks_hosttest_GameDriver_setBestScore(JNIEnv*, jclass, jint score) {
    Store::getInstance()->setIntegerForKey(GameData::KEY_HIGH_SCORE, score);
    // The score is written first, so GameData is reset with the new value already in the store.
    GameData::getInstance()->resetData();
}

JNIEXPORT jintArray JNICALL Java_com_twinstalks_hosttest_GameDriver_safeInsets(JNIEnv* env, jclass) {
    const engine::Insets insets = engine::SafeArea::getInstance()->getInsets();
    // The order is left, top, right, bottom, and the Java side has to read the four values in that
    // order.
    const jint values[] = {static_cast<jint>(insets.left), static_cast<jint>(insets.top),
                           static_cast<jint>(insets.right), static_cast<jint>(insets.bottom)};
    jintArray array = env->NewIntArray(4);
    // If the array could not be made, null is returned with the exception still pending, so it is
    // thrown in Java.
    if (array) env->SetIntArrayRegion(array, 0, 4, values);
    return array;
}

}  // extern "C"
