/*
 * Turns each bridge call into a class and method lookup followed by one static Java call. The
 * three public calls differ only in the signature and the lambda they hand to call(), which
 * borrows an environment for the current thread, resolves the target, runs the lambda and reports
 * whether Java threw. Strings go through Utf16 in both directions. No class reference or method ID
 * is kept between calls.
 */
#include "host/jni/JniTransport.h"

#include "host/jni/Utf16.h"

namespace {

// The calling thread's environment for the length of one call.
class ThreadEnvironment {
public:
    // A thread the VM already knows is used as it is and stays attached afterwards. Only a
    // detached one is attached here, and a null VM or any other GetEnv state leaves get()
    // returning null.
    explicit ThreadEnvironment(JavaVM* vm) : vm(vm) {
        if (!vm) return;
        void* found = nullptr;
        const jint state = vm->GetEnv(&found, JNI_VERSION_1_6);
        if (state == JNI_OK) {
            env = static_cast<JNIEnv*>(found);
        } else if (state == JNI_EDETACHED) {
#ifdef __ANDROID__
            // Android's jni.h declares this parameter as JNIEnv**, the desktop JDK's as void**, so
            // each needs its own spelling.
            if (vm->AttachCurrentThread(&env, nullptr) == JNI_OK) attached = true;
#else
            if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK) attached = true;
#endif
            if (!attached) env = nullptr;
        }
    }
    ~ThreadEnvironment() {
        // Detaching a thread that was attached before us would pull the environment from under its
        // owner, so the flag limits this to our own attachment.
        if (attached) vm->DetachCurrentThread();
    }
    ThreadEnvironment(const ThreadEnvironment&) = delete;
    ThreadEnvironment& operator=(const ThreadEnvironment&) = delete;

    JNIEnv* get() const { return env; }

private:
    JavaVM* vm;
    JNIEnv* env = nullptr;
    bool attached = false;
};

}  // namespace

JniTransport::JniTransport(JavaVM* vm, std::string hostClass) : vm(vm), hostClass(std::move(hostClass)) {}

bool JniTransport::clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

jstring JniTransport::newString(JNIEnv* env, const std::string& utf8) {
    const std::u16string units = Utf16::fromUtf8(utf8);
    static_assert(sizeof(char16_t) == sizeof(jchar));
    // The length is passed explicitly, so a U+0000 inside the text does not cut the string short.
    jstring text = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (clearException(env)) {
        if (text) env->DeleteLocalRef(text);
        return nullptr;
    }
    return text;
}

bool JniTransport::toUtf8(JNIEnv* env, jstring text, std::string& out) {
    // A null string returns false with `out` untouched.
    if (!text) return false;
    const jsize length = env->GetStringLength(text);
    if (clearException(env)) return false;
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (clearException(env) || !chars) return false;
    // GetStringChars promises no terminating zero, so the view takes its length from
    // GetStringLength.
    out = Utf16::toUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(length)));
    env->ReleaseStringChars(text, chars);
    return true;
}

bool JniTransport::call(const std::string& method, const char* signature, const Invoke& invoke) {
    ThreadEnvironment scope(vm);
    JNIEnv* env = scope.get();
    // An exception raised before us belongs to someone else; no JNI call is allowed over it.
    if (!env || env->ExceptionCheck()) return false;

    jclass host = env->FindClass(hostClass.c_str());
    // A failed lookup leaves a Java exception pending, which has to be cleared before the next JNI
    // call.
    if (clearException(env) || !host) {
        if (host) env->DeleteLocalRef(host);
        return false;
    }
    const jmethodID id = env->GetStaticMethodID(host, method.c_str(), signature);
    if (clearException(env) || !id) {
        env->DeleteLocalRef(host);
        return false;
    }
    invoke(env, host, id);
    const bool threw = clearException(env);
    // A native thread that stays attached has no return to Java to free its local references, so
    // they would pile up without this.
    env->DeleteLocalRef(host);
    return !threw;
}

bool JniTransport::callVoid(const std::string& method) {
    return call(method, "()V", [](JNIEnv* env, jclass host, jmethodID id) { env->CallStaticVoidMethod(host, id); });
}

bool JniTransport::callInt(const std::string& method, int value) {
    return call(method, "(I)V", [value](JNIEnv* env, jclass host, jmethodID id) {
        env->CallStaticVoidMethod(host, id, static_cast<jint>(value));
    });
}

bool JniTransport::callString(const std::string& method, const std::string& value) {
    // newString clears its own exception, so call() would report success although the method was
    // not invoked. This flag carries that failure out of the lambda.
    bool made = true;
    const bool called = call(method, "(Ljava/lang/String;)V", [&](JNIEnv* env, jclass host, jmethodID id) {
        jstring text = newString(env, value);
        if (!text) {
            made = false;
            return;
        }
        env->CallStaticVoidMethod(host, id, text);
        env->DeleteLocalRef(text);
    });
    return called && made;
}
