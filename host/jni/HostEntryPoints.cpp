// What the host activity calls: the library's load hook and the activity's three native methods.
// The prototypes come from the activity's Java source (javac -h at build time), so renaming a
// native method there, or changing its arguments, breaks this file's build.
#include <jni.h>

#include <memory>
#include <string>
#include <type_traits>

#include "com_twinstalks_game_TwinStalksActivity.h"
#include "engine/core/SafeArea.h"
#include "engine/core/Stage.h"
#include "game/app/JNIConnector.h"
#include "game/play/GameScene.h"
#include "host/jni/JniTransport.h"

static_assert(std::is_same_v<decltype(&Java_com_twinstalks_game_TwinStalksActivity_onBack), void (*)(JNIEnv*, jclass)>,
              "TwinStalksActivity.onBack must be a static native method without arguments");
static_assert(std::is_same_v<decltype(&Java_com_twinstalks_game_TwinStalksActivity_onPushAchievementListener),
                             void (*)(JNIEnv*, jclass, jstring)>,
              "TwinStalksActivity.onPushAchievementListener must be a static native method taking a String");
static_assert(std::is_same_v<decltype(&Java_com_twinstalks_game_TwinStalksActivity_onSafeInsets),
                             void (*)(JNIEnv*, jclass, jint, jint, jint, jint)>,
              "TwinStalksActivity.onSafeInsets must be a static native method taking four ints");

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIConnector::getInstance()->setTransport(std::make_unique<JniTransport>(vm));
    return JNI_VERSION_1_6;
}

// The host calls the entry points on a thread of its own choosing (the back key comes on the
// UI thread), so they only queue the work for the frame loop's thread: the engine has no locks.
extern "C" JNIEXPORT void JNICALL Java_com_twinstalks_game_TwinStalksActivity_onBack(JNIEnv*, jclass) {
    engine::Stage::getInstance()->performInFrameThread([] { GameScene::dispatchBackKey(); });
}

extern "C" JNIEXPORT void JNICALL Java_com_twinstalks_game_TwinStalksActivity_onPushAchievementListener(JNIEnv* env,
                                                                                                      jclass,
                                                                                                      jstring id) {
    std::string key;
    if (!JniTransport::toUtf8(env, id, key)) return;
    engine::Stage::getInstance()->performInFrameThread(
        [key = std::move(key)] { JNIConnector::getInstance()->onPushAchievementListener(key); });
}

// The window's loop picks the insets up at its next frame (SafeArea is safe from any thread).
extern "C" JNIEXPORT void JNICALL Java_com_twinstalks_game_TwinStalksActivity_onSafeInsets(JNIEnv*, jclass, jint left,
                                                                                         jint top, jint right,
                                                                                         jint bottom) {
    engine::SafeArea::getInstance()->setInsets(
        {static_cast<float>(left), static_cast<float>(top), static_cast<float>(right), static_cast<float>(bottom)});
}
