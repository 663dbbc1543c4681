#pragma once

#include <jni.h>

#include <functional>
#include <string>

#include "game/app/HostTransport.h"

// The host bridge over the Java native interface: every call finds the host activity class and
// the static method at call time, so a host without a method (or without the class) costs one
// failed lookup and nothing else. Java exceptions never escape: each is cleared where it arose,
// and every local reference made for a call is released before it returns. Callable from any
// thread; one the VM does not know is attached for the call.
class JniTransport : public HostTransport {
public:
    // The host activity (its native methods are exported under this name, see HostEntryPoints).
    static constexpr const char* HOST_CLASS = "com/twinstalks/game/TwinStalksActivity";

    explicit JniTransport(JavaVM* vm, std::string hostClass = HOST_CLASS);

    bool callVoid(const std::string& method) override;
    bool callInt(const std::string& method, int value) override;
    bool callString(const std::string& method, const std::string& value) override;

    const std::string& getHostClass() const { return hostClass; }

    // A Java string with the same characters as `utf8` (built from UTF-16); nullptr when the VM
    // could not make it, with the exception cleared.
    static jstring newString(JNIEnv* env, const std::string& utf8);
    // The characters of `text` as UTF-8; false (exception cleared) when they cannot be read.
    static bool toUtf8(JNIEnv* env, jstring text, std::string& out);
    // Clears a pending exception; true when there was one.
    static bool clearException(JNIEnv* env);

private:
    using Invoke = std::function<void(JNIEnv*, jclass, jmethodID)>;
    bool call(const std::string& method, const char* signature, const Invoke& invoke);

    JavaVM* vm;
    std::string hostClass;
};
