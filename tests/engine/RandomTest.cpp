/*
 * Exercises a seeded random generator whose state is shared through static calls, so a test first
 * reseeds it and then draws.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Random.h"

using engine::Random;

namespace {

std::vector<double> draw(uint64_t seed, int count) {
    Random::seed(seed);
    std::vector<double> values;
    for (int i = 0; i < count; ++i) values.push_back(Random::next());
    return values;
}

TEST(RandomTest, SameSeedSameSequence) {
    const std::vector<double> first = draw(42, 1000);
    EXPECT_EQ(draw(42, 1000), first);
    EXPECT_NE(draw(43, 1000), first);
    // The last draw() reseeded with 43 and took 1000 values, so that seed and that count are still
    // in place.
    EXPECT_EQ(Random::getSeed(), 43u);
    EXPECT_EQ(Random::getDrawCount(), 1000u);
    Random::seed(43);
    EXPECT_EQ(Random::getDrawCount(), 0u);
}

TEST(RandomTest, ValuesStayInRangeAndSpreadEvenly) {
    for (uint64_t seed : {0ull, 1ull, 0xffffffffffffffffull}) {
        SCOPED_TRACE(seed);
        const std::vector<double> values = draw(seed, 100000);
        int buckets[10] = {};
        std::set<double> distinct;
        for (double v : values) {
            ASSERT_GE(v, 0.0);
            ASSERT_LT(v, 1.0);
            ++buckets[static_cast<int>(v * 10)];
            distinct.insert(v);
        }
        // 100000 values over 10 buckets average 10000; the standard deviation is about 95, so 600
        // leaves wide room for chance.
        for (int count : buckets) EXPECT_NEAR(count, 10000, 600);
        EXPECT_GT(distinct.size(), 99990u);
    }
}

TEST(RandomTest, GamesRollsCoverTheirWholeRange) {
    // The game's percentage roll: int(99 * U), 0 to 98.
    Random::seed(7);
    std::set<int> rolls;
    // Over 20000 rolls a value should come up about 202 times, so a missing one points at the
    // range.
    for (int i = 0; i < 20000; ++i) rolls.insert(static_cast<int>(99 * Random::next()));
    EXPECT_EQ(rolls.size(), 99u);
    EXPECT_EQ(*rolls.begin(), 0);
    EXPECT_EQ(*rolls.rbegin(), 98);
}

}  // namespace
