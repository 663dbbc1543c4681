/*
 * Wraps std::from_chars so that a number counts only when the whole text was consumed. `out` is
 * written only on success, so a caller's default survives a failed read.
 */
#include "engine/scene/NumberParser.h"

#include <charconv>
#include <cmath>

namespace engine {

// Strips CR and LF as well. The result is a view into `text`, empty when there is nothing but
// whitespace.
std::string_view NumberParser::trim(std::string_view text) {
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos) return {};
    size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

bool NumberParser::parseFloat(std::string_view text, float& out, float limit) {
    if (text.empty()) return false;
    const char* first = text.data();
    const char* last = first + text.size();
    double value = 0;
    // from_chars would accept "nan" and "inf"; the digit check keeps them out before the
    // finiteness check, so "nan" never reaches arithmetic.
    char lead = text[0] == '-' ? (text.size() > 1 ? text[1] : '\0') : text[0];
    // Lets "5", "-5" and ".5" through; a leading '+' or space fails here.
    if (!(lead >= '0' && lead <= '9') && lead != '.') return false;
    auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec != std::errc() || end != last) return false;
    // Compared as double, before narrowing; a value equal to the limit passes.
    if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(limit)) return false;
    out = static_cast<float>(value);
    return true;
}

bool NumberParser::parseInteger(std::string_view text, int64_t& out) {
    if (text.empty()) return false;
    const char* first = text.data();
    const char* last = first + text.size();
    int64_t value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    // "12.5" stops at the dot, so `end != last`; a value beyond 64 bits sets `ec`.
    if (ec != std::errc() || end != last) return false;
    out = value;
    return true;
}

}  // namespace engine
