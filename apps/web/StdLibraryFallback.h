#pragma once

// Debian's emscripten ships a C++ library (libc++ 13) without two C++20 pieces the engine and
// the game use: std::bit_cast and the floating-point conversions of <charconv>. scripts/web
// includes this header in front of every source of the web build; it supplies them (the
// conversions through the C library, whose locale in the browser is always "C"), so the sources
// build unchanged. Newer libraries bring their own and skip this.
#include <bit>
#include <charconv>
#include <type_traits>

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 140000

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace std {

template <typename To, typename From>
    requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

namespace charconv_fallback {

// The fewest digits that read back as the same number, as printf's %g writes them.
template <typename F>
inline to_chars_result shortest(char* first, char* last, F value) {
    char text[48];
    int length = 0;
    for (int digits = 1; digits <= 17; ++digits) {
        length = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (static_cast<F>(std::strtod(text, nullptr)) == value) break;
    }
    // A whole number is shorter without an exponent ("400", not "4e+02"), as from_chars writes it.
    char whole[48];
    if (value == static_cast<F>(static_cast<long long>(value)) && value > -1e15 && value < 1e15) {
        const int wholeLength = std::snprintf(whole, sizeof whole, "%lld", static_cast<long long>(value));
        if (wholeLength > 0 && wholeLength <= length) {
            std::memcpy(text, whole, static_cast<size_t>(wholeLength));
            length = wholeLength;
        }
    }
    if (length <= 0 || length > last - first) return {last, errc::value_too_large};
    std::memcpy(first, text, static_cast<size_t>(length));
    return {first + length, errc()};
}

// Decimal numbers only, as from_chars reads them: no leading space or '+', no hex, inf or nan.
template <typename F>
inline from_chars_result parse(const char* first, const char* last, F& value) {
    const char* end = first;
    while (end < last && (std::strchr("0123456789.eE+-", *end) != nullptr) && *end != '\0') ++end;
    if (end == first || *first == '+') return {first, errc::invalid_argument};
    std::string text(first, end);
    char* stop = nullptr;
    errno = 0;
    const double parsed = std::strtod(text.c_str(), &stop);
    if (stop == text.c_str()) return {first, errc::invalid_argument};
    const char* ptr = first + (stop - text.c_str());
    if (errno == ERANGE) return {ptr, errc::result_out_of_range};
    value = static_cast<F>(parsed);
    return {ptr, errc()};
}

}  // namespace charconv_fallback

inline to_chars_result to_chars(char* first, char* last, float value) {
    return charconv_fallback::shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return charconv_fallback::shortest(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    return charconv_fallback::parse(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    return charconv_fallback::parse(first, last, value);
}

}  // namespace std

#endif
