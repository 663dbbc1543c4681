// The loaders' number reader: which strings it takes, and the exact double each gives. It must
// give what std::from_chars gives (which the reader replaced, as Android's C++ library has no
// floating-point from_chars): every atlas and font value, so every replay, depends on it.
#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "engine/scene/NumberParser.h"

using engine::NumberParser;

namespace {

uint64_t bitsOf(double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

TEST(NumberParserTest, ReadsTheDecimalFormAndNothingElse) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"0", true, 0.0},
        {"-0", true, -0.0},
        {"12", true, 12.0},
        {"-3.25", true, -3.25},
        {".5", true, 0.5},
        {"5.", true, 5.0},
        {"-.5", true, -0.5},
        {"007", true, 7.0},
        {"1e3", true, 1000.0},
        {"1.5E-2", true, 0.015},
        {"2e+2", true, 200.0},
        {"0.1", true, 0.1},
        {"0.30000000000000004", true, 0.30000000000000004},
        {"123456789012345678901234567890", true, 123456789012345678901234567890.0},  // over 19 digits
        {"9007199254740993", true, 9007199254740992.0},  // 2^53 + 1 rounds to even
        {"1e-30", true, 1e-30},                           // past the exact powers
        {"4e-324", true, 4e-324},                         // the smallest denormal
        {"0e999", true, 0.0},
        {"", false, 0},
        {"-", false, 0},
        {".", false, 0},
        {"-.", false, 0},
        {"+1", false, 0},
        {" 1", false, 0},
        {"1 ", false, 0},
        {"1,5", false, 0},
        {"1e", false, 0},
        {"1e+", false, 0},
        {".e5", false, 0},
        {"--1", false, 0},
        {"1..2", false, 0},
        {"0x10", false, 0},
        {"nan", false, 0},
        {"inf", false, 0},
        {"-infinity", false, 0},
        {"1e400", false, 0},   // too large for a double
        {"1e-400", false, 0},  // too small for anything but zero
    };
    for (const Case& c : cases) {
        double value = 42;
        EXPECT_EQ(NumberParser::readDouble(c.text, value), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(bitsOf(value), bitsOf(c.value)) << '"' << c.text << "\" read as " << value;
        }
    }
}

TEST(NumberParserTest, FloatsStayFiniteAndWithinTheLimit) {
    float out = 0;
    EXPECT_TRUE(NumberParser::parseFloat("-65536", out, 65536.0f));
    EXPECT_EQ(out, -65536.0f);
    EXPECT_FALSE(NumberParser::parseFloat("65536.5", out, 65536.0f));
    EXPECT_FALSE(NumberParser::parseFloat("1e7", out));
    EXPECT_TRUE(NumberParser::parseFloat("0.1", out));
    EXPECT_EQ(out, 0.1f);
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
// std::from_chars where the C++ library has it for doubles (the desktop's): the reader must take
// the same strings and give the same bits, for values as the asset tools write them and for
// strings made of the characters of numbers at random.
TEST(NumberParserTest, GivesWhatFromCharsGives) {
    std::mt19937_64 random(20270104);
    auto fromChars = [](const std::string& text, double& value) {
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
        return ec == std::errc() && end == text.data() + text.size();
    };
    auto compare = [&](const std::string& text) {
        double expected = 0, got = 0;
        // from_chars also reads "inf" and "nan", which the loaders never take.
        const bool lead = !text.empty() && (std::isdigit(static_cast<unsigned char>(text[text[0] == '-'])) ||
                                            text[text[0] == '-'] == '.');
        const bool want = lead && fromChars(text, expected);
        const bool have = NumberParser::readDouble(text, got);
        ASSERT_EQ(have, want) << '"' << text << '"';
        if (want) {
            ASSERT_EQ(bitsOf(got), bitsOf(expected)) << '"' << text << '"';
        }
    };
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    char buffer[64];
    for (int i = 0; i < 100000; ++i) {
        // Values as written by tools: %g with 1 to 17 digits, over every magnitude a double has.
        const double magnitude = std::pow(10.0, unit(random) * 640.0 - 330.0);
        const int digits = 1 + static_cast<int>(random() % 17);
        std::snprintf(buffer, sizeof buffer, random() % 2 ? "%.*g" : "%.*e", digits,
                      (random() % 2 ? -1 : 1) * unit(random) * magnitude);
        compare(buffer);
        std::snprintf(buffer, sizeof buffer, "%.*f", static_cast<int>(random() % 8), unit(random) * 70000.0);
        compare(buffer);
        // Any mix of the characters of a number.
        static const char alphabet[] = "0123456789012345678901234567890123456789..eE+-";
        std::string text;
        for (size_t n = 1 + random() % 24; n > 0; --n) text += alphabet[random() % (sizeof alphabet - 1)];
        compare(text);
    }
    // Long strings of digits, past what the fast path takes, around halfway cases.
    for (const char* text : {"9007199254740993.0000000000000000000001", "0.1000000000000000055511151231257827",
                             "2.2250738585072011e-308", "1.7976931348623158e308", "1.7976931348623159e308",
                             "3.4028235677973366e38", "1.00000017881393432617187499", "1.000000178813934326171875"})
        compare(text);
}
#endif

// A locale with a decimal comma (a desktop player's) changes nothing.
TEST(NumberParserTest, TheLocaleChangesNothing) {
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    const char* found = nullptr;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8", "it_IT.UTF-8"})
        if ((found = std::setlocale(LC_NUMERIC, name))) break;
    if (!found) GTEST_SKIP() << "no locale with a decimal comma on this machine";
    double value = 0;
    const bool read = NumberParser::readDouble("123456789012345678901.5", value);  // the slow path
    const bool fast = NumberParser::readDouble("2.5", value) && value == 2.5;
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_TRUE(read);
    EXPECT_TRUE(fast);
}

}  // namespace
