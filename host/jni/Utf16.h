#pragma once

#include <string>
#include <string_view>

// Text crosses the Java boundary as UTF-16: Java's own "modified UTF-8" differs from real UTF-8
// for U+0000 and for every character outside the Basic Multilingual Plane, so the bridge never
// hands UTF-8 bytes to the VM. Ill-formed input becomes U+FFFD rather than failing.
class Utf16 {
public:
    // Bad bytes, overlong forms, encoded surrogates and values past U+10FFFF each give U+FFFD.
    static std::u16string fromUtf8(std::string_view text);
    // A surrogate without its partner gives U+FFFD.
    static std::string toUtf8(std::u16string_view text);
};
