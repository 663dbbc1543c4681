#pragma once

#include <string>

// How the host bridge reaches the host activity's static methods. The JNI transport looks each
// method up on the activity class at call time; the desktop transport answers them itself.
// Every call returns false when the host has no such method (the game then just goes on).
class HostTransport {
public:
    virtual ~HostTransport() = default;
    virtual bool callVoid(const std::string& method) = 0;                               // "()V"
    virtual bool callInt(const std::string& method, int value) = 0;                     // "(I)V"
    virtual bool callString(const std::string& method, const std::string& value) = 0;   // "(Ljava/lang/String;)V"
};
