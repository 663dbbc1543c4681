/*
 * Checks the conversion between UTF-8 and UTF-16 in both directions. Well-formed text must survive
 * each way unchanged, while ill-formed input must still convert, with U+FFFD standing where the
 * bad part was and the good text around it kept.
 */
#include <gtest/gtest.h>

#include "host/jni/Utf16.h"

namespace {

struct Conversion {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

// Well-formed text converts both ways unchanged.
const Conversion kWellFormed[] = {
    {"ascii", "twinstalks.mission.foxes10", u"twinstalks.mission.foxes10"},
    {"two bytes", "succ\xC3\xA8s", u"succ\u00E8s"},
    {"three bytes", "\xE6\x88\x90\xE5\xB0\xB1", u"\u6210\u5C31"},
    {"four bytes", "\xF0\x9F\x90\xBC", u"\U0001F43C"},
    {"highest", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    {"embedded nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    {"empty", "", u""},
};

TEST(Utf16Test, WellFormedTextRoundTrips) {
    for (const auto& c : kWellFormed) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf16::fromUtf8(c.utf8), c.utf16);
        EXPECT_EQ(Utf16::toUtf8(c.utf16), c.utf8);
    }
}

TEST(Utf16Test, IllFormedUtf8BecomesReplacementCharacters) {
    // A bad sequence yields one U+FFFD, not one for each byte: F4 90 80 80 is four bytes but one
    // character out. A sequence broken off by ASCII does not swallow it, so E6 88 z keeps its z.
    const Conversion cases[] = {
        {"stray continuation", "a\x80z", u"a\uFFFDz"},
        {"truncated at end", "a\xE6\x88", u"a\uFFFD"},
        {"truncated before ascii", "\xE6\x88z", u"\uFFFDz"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD"},
        {"invalid lead", "\xFF", u"\uFFFD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf16::fromUtf8(c.utf8), c.utf16);
    }
}

TEST(Utf16Test, LoneSurrogatesBecomeReplacementCharacters) {
    // Here utf16 is the input and utf8 the expected result; EF BF BD is U+FFFD in UTF-8. A pair in
    // the wrong order counts as two lone surrogates and gives two of them.
    const Conversion cases[] = {
        {"lone high", "a\xEF\xBF\xBD", std::u16string(u"a") + char16_t(0xD83D)},
        {"lone low", "\xEF\xBF\xBDz", std::u16string(1, char16_t(0xDC3C)) + u"z"},
        {"swapped pair", "\xEF\xBF\xBD\xEF\xBF\xBD", std::u16string{char16_t(0xDC3C), char16_t(0xD83D)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf16::toUtf8(c.utf16), c.utf8);
    }
}

}  // namespace
