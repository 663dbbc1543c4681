#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// Strict number reading for loader text: the whole string must be the number (no spaces, no
// trailing characters), finite and within ±`limit`. Data files are untrusted, so anything else
// is rejected rather than guessed at.
class NumberParser {
public:
    static constexpr float DEFAULT_LIMIT = 1.0e6f;

    static bool parseFloat(std::string_view text, float& out, float limit = DEFAULT_LIMIT);
    static bool parseInteger(std::string_view text, int64_t& out);
    // The double a decimal number reads as (-?digits[.digits][e[+-]digits], the whole string),
    // correctly rounded and whatever the process's locale: what std::from_chars gives where the
    // standard library has it for doubles (Android's has not). Out of range (too large, or too
    // small for anything but zero) fails.
    static bool readDouble(std::string_view text, double& out);
    // Removes spaces and tabs at both ends.
    static std::string_view trim(std::string_view text);
};

}  // namespace engine
