#include "engine/scene/NumberParser.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

namespace engine {

namespace {

// Exact powers of ten in double: a whole number up to 2^53 times or over one of them is one
// correctly rounded operation (the classic fast path of decimal reading).
constexpr double EXACT_POWERS_OF_TEN[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int MAX_EXACT_POWER = 22;
constexpr uint64_t MAX_EXACT_INTEGER = uint64_t(1) << 53;
constexpr int MAX_SIGNIFICANT_DIGITS = 19;  // what a uint64_t always holds

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal form the loaders accept, taken apart: -?digits[.digits][(e|E)[+-]digits], at least
// one digit before the exponent; the same strings std::from_chars(general) reads whole.
struct Decimal {
    bool negative = false;
    uint64_t significand = 0;  // the first significant digits, as a whole number
    bool droppedNonZero = false;  // a non-zero digit came after those
    long long exponent = 0;       // value = significand x 10^exponent (the dropped digits aside)
};

bool readDecimal(std::string_view text, Decimal& out) {
    size_t i = 0;
    const size_t n = text.size();
    if (i < n && text[i] == '-') {
        out.negative = true;
        ++i;
    }
    int digits = 0, significant = 0;
    auto takeDigit = [&](char c, bool afterPoint) {
        ++digits;
        if (significant == 0 && c == '0') {
            if (afterPoint) --out.exponent;
            return;
        }
        if (significant < MAX_SIGNIFICANT_DIGITS) {
            out.significand = out.significand * 10 + static_cast<uint64_t>(c - '0');
            ++significant;
            if (afterPoint) --out.exponent;
        } else {
            if (c != '0') out.droppedNonZero = true;
            if (!afterPoint) ++out.exponent;
        }
    };
    while (i < n && isDigit(text[i])) takeDigit(text[i++], false);
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && isDigit(text[i])) takeDigit(text[i++], true);
    }
    if (digits == 0) return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
        if (i == n || !isDigit(text[i])) return false;
        long long exponent = 0;
        for (; i < n && isDigit(text[i]); ++i)
            if (exponent < 100000000) exponent = exponent * 10 + (text[i] - '0');  // far past any double
        out.exponent += negativeExponent ? -exponent : exponent;
    }
    return i == n;
}

// The rare number the fast path cannot take (over 19 significant digits, or far from 1): the C
// library's strtod, which rounds correctly, with the decimal point of the locale the process
// runs in put in for ours, so that the result never depends on the locale.
bool readSlowly(std::string_view text, double& out) {
    std::string copy(text);
    const char* point = std::localeconv()->decimal_point;
    if (point && point[0] && (point[0] != '.' || point[1])) {
        const size_t dot = copy.find('.');
        if (dot != std::string::npos) copy.replace(dot, 1, point);
    }
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return false;
    out = value;
    return true;
}

}  // namespace

// Strips CR and LF as well. The result is a view into `text`, empty when there is nothing but
// whitespace.
std::string_view NumberParser::trim(std::string_view text) {
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos) return {};
    size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

bool NumberParser::readDouble(std::string_view text, double& out) {
    Decimal decimal;
    if (!readDecimal(text, decimal)) return false;
    if (decimal.significand == 0) {
        out = decimal.negative ? -0.0 : 0.0;
        return true;
    }
    double value = 0;
    if (!decimal.droppedNonZero && decimal.significand <= MAX_EXACT_INTEGER &&
        decimal.exponent >= -MAX_EXACT_POWER && decimal.exponent <= MAX_EXACT_POWER) {
        const double whole = static_cast<double>(decimal.significand);
        value = decimal.exponent < 0 ? whole / EXACT_POWERS_OF_TEN[-decimal.exponent]
                                     : whole * EXACT_POWERS_OF_TEN[decimal.exponent];
    } else if (!readSlowly(text, value)) {
        return false;
    } else if (std::isinf(value) || value == 0) {
        // Too large for a double, or non-zero digits too small for anything but zero: out of
        // range, as std::from_chars has them.
        return false;
    }
    out = decimal.negative && value > 0 ? -value : value;
    return true;
}

bool NumberParser::parseFloat(std::string_view text, float& out, float limit) {
    double value = 0;
    if (!readDouble(text, value)) return false;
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
